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

    bool keyPressed(const juce::KeyPress&) override;
    void performPopupMenuAction(int menuItemId) override;

private:
    juce::Font fieldFont() const;
    // Gives the field's font to all of its text and to what comes next. JUCE's undo and redo bring
    // text back in the font it had when it was typed or deleted, and the field's history is JUCE's
    // own: so this also runs after each key or menu choice, which may have stepped through it. A
    // short name is laid out again at once.
    void keepFieldFont();

    juce::Font nameFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCNameEditor)
};
