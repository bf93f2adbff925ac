/*
 * Draws and edits a label whose text may need glyphs from the fallback font. `paint` leaves the
 * drawing to `juce::Label` while the label is being edited or the interface font covers the text.
 * Otherwise it paints the background, the text runs and the outline itself.
 * `createEditorComponent` builds a `BCNameEditor` with the label's font and colours, and
 * `setNameFont` keeps an open editor's font in step with the label's.
 */
#include "widgets/BCNameLabel.h"

#include "kit/BCFonts.h"
#include "widgets/BCNameEditor.h"

void BCNameLabel::setNameFont(const juce::Font& newFont)
{
    setFont(newFont);
    // When no edit is open, or the editor is of another type, only the label's font changes.
    if (auto* nameEditor = dynamic_cast<BCNameEditor*>(getCurrentTextEditor()))
        nameEditor->setNameFont(getLookAndFeel().getLabelFont(*this));
}

void BCNameLabel::paint(juce::Graphics& g)
{
    auto& fallback = BCFonts::fonts().fallback;
    if (isBeingEdited() || !fallback.needsFallback(getText()))
    {
        juce::Label::paint(g);
        return;
    }

    // What JUCE's look draws for a label of one line, with the text in its runs.
    auto& look = getLookAndFeel();
    // A disabled label draws its text and outline at half alpha.
    const float alpha = isEnabled() ? 1.0f : 0.5f;
    g.fillAll(findColour(backgroundColourId));
    g.setColour(findColour(textColourId).withMultipliedAlpha(alpha));
    const auto area = look.getLabelBorderSize(*this).subtractedFrom(getLocalBounds());
    fallback.drawText(g, getText().trim(), look.getLabelFont(*this), area.toFloat(), getJustificationType(),
                      true);
    g.setColour(findColour(outlineColourId).withMultipliedAlpha(alpha));
    g.drawRect(getLocalBounds());
}

juce::TextEditor* BCNameLabel::createEditorComponent()
{
    // As juce::Label makes its editor, but one that gives each run of the name its font.
    auto* nameEditor = new BCNameEditor(getName());
    nameEditor->setNameFont(getLookAndFeel().getLabelFont(*this));
    copyAllExplicitColoursTo(*nameEditor);

    const auto copyIfSpecified = [this, nameEditor](int colourId, int editorColourId)
    {
        // A colour is copied only when it is set on the label or its look; otherwise the editor
        // keeps its own.
        if (isColourSpecified(colourId) || getLookAndFeel().isColourSpecified(colourId))
            nameEditor->setColour(editorColourId, findColour(colourId));
    };
    copyIfSpecified(textWhenEditingColourId, juce::TextEditor::textColourId);
    copyIfSpecified(backgroundWhenEditingColourId, juce::TextEditor::backgroundColourId);
    copyIfSpecified(outlineWhenEditingColourId, juce::TextEditor::focusedOutlineColourId);
    return nameEditor;
}
