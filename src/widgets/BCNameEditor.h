#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text field for names in any script. Its font takes each character the interface font lacks
// from the fallback (BCFontFallback), so what is typed, pasted or set is drawn with its own glyphs
// while the field holds text of a single font.
class BCNameEditor : public juce::TextEditor
{
public:
    explicit BCNameEditor(const juce::String& editorName = {});

    // The interface font at the size to show, for the text there is and for what comes next. Only a
    // different font or size re-fonts, and that changes nothing but the font: the text, caret,
    // selection and undo history stay, and no change is announced.
    void setNameFont(const juce::Font&);
    const juce::Font& getNameFont() const noexcept { return nameFont; }

private:
    juce::Font nameFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCNameEditor)
};
