#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text field for names in any script. Each run of what is typed or pasted takes the font that
// has its glyphs: the name font where the interface font has them, its fallback (BCFontFallback)
// where not.
class BCNameEditor : public juce::TextEditor
{
public:
    explicit BCNameEditor(const juce::String& editorName = {});

    // The interface font at the size to show; the fallback takes its size. The text there is takes
    // it too.
    void setNameFont(const juce::Font&);
    const juce::Font& getNameFont() const noexcept { return nameFont; }

    // Gives text put in with setText the fonts of its runs, keeping the selection and making no
    // undo step.
    void refont();

    void insertTextAtCaret(const juce::String& text) override;

private:
    juce::Font nameFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCNameEditor)
};
