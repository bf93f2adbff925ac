#include "widgets/BCNameEditor.h"

#include "kit/BCFonts.h"

BCNameEditor::BCNameEditor(const juce::String& editorName)
    : juce::TextEditor(editorName)
    , nameFont(BCFonts::fonts().font)
{
}

void BCNameEditor::setNameFont(const juce::Font& font)
{
    nameFont = font;
    setFont(nameFont);
    refont();
}

void BCNameEditor::insertTextAtCaret(const juce::String& text)
{
    // Typing inserts one character at a time, so each takes its own font. The font goes with the
    // text into the undo steps, so undo and redo bring it back as well.
    const auto runs = BCFonts::fonts().fallback.runs(text, nameFont);
    if (runs.size() <= 1)
    {
        setFont(runs.empty() ? nameFont : runs.front().font);
        juce::TextEditor::insertTextAtCaret(text);
    }
    else
    {
        for (const auto& run : runs)
        {
            setFont(run.font);
            juce::TextEditor::insertTextAtCaret(run.text);
        }
    }
    setFont(nameFont);
}

void BCNameEditor::refont()
{
    const auto text = getText();
    const auto runs = BCFonts::fonts().fallback.runs(text, nameFont);
    if (runs.size() <= 1)
    {
        applyFontToAllText(runs.empty() ? nameFont : runs.front().font, false);
        return;
    }

    // A juce::TextEditor sets fonts on stretches of text only as it inserts them. Inserted while read
    // only, they leave no undo step behind: undo would otherwise take the text apart again.
    const auto selected = getHighlightedRegion();
    const auto caretAt = getCaretPosition();
    const bool wasReadOnly = isReadOnly();
    setText({}, false);
    setReadOnly(true);
    for (const auto& run : runs)
    {
        setFont(run.font);
        juce::TextEditor::insertTextAtCaret(run.text);
    }
    setReadOnly(wasReadOnly);
    setFont(nameFont);

    if (selected.isEmpty())
        setCaretPosition(caretAt);
    else
        setHighlightedRegion(selected);
}
