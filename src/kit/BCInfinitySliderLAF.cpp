/*
 * Draws the endless-mode steps slider as a disc with its value in white. The text editor used
 * while typing is drawn by the same two helpers with nearly the same proportions, so the typed
 * number appears where the shown one was. The editor's own text colours are set to transparent, so
 * only the copy drawn here is seen.
 */
#include "kit/BCInfinitySliderLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

namespace
{
void drawDisc(juce::Graphics& g, float w, float h)
{
    // The diameter is 64 percent of the height, and the radius of half the height keeps the disc
    // round. For w 100 and h 50: d is 32, x is (100 - 32) / 2 - 4.2 = 29.8, and y is 9.
    const float d = BCLayout::percentOf(h, 64.0f);
    g.setColour(BCColours::activeButton);
    g.fillRoundedRectangle((w - d) / 2.0f - BCLayout::percentOf(w, 4.2f), (h - d) / 2.0f, d, d,
                           BCLayout::percentOf(h, 50.0f));
}

// The text area: the bounds shifted, each edge rounded to a whole pixel.
juce::Rectangle<int> shifted(juce::Rectangle<int> bounds, float dx, float dy)
{
    const auto r = bounds.toFloat().translated(dx, dy);
    // Rounding each edge, rather than the position and the size, puts both the right and bottom
    // edges on their nearest pixels.
    return juce::Rectangle<int>::leftTopRightBottom(juce::roundToInt(r.getX()), juce::roundToInt(r.getY()),
                                                    juce::roundToInt(r.getRight()),
                                                    juce::roundToInt(r.getBottom()));
}

void drawNumber(juce::Graphics& g, const juce::String& text, const juce::Font& font,
                juce::Rectangle<int> area)
{
    g.setColour(BCColours::whiteText);
    g.setFont(font);
    g.drawFittedText(text, area, juce::Justification::centred, 1);
}
} // namespace

void BCInfinitySliderLAF::drawLinearSlider(juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    const int w = slider.getWidth(), h = slider.getHeight();
    drawDisc(g, (float)w, (float)h);
    // The value is shown with no decimals. The text area is shifted left by 2 percent of the width
    // and down by 4 percent of the height.
    drawNumber(g, juce::String(slider.getValue(), 0),
               BCLayout::interfaceFont(BCLayout::percentOf((float)h, 35.6f)),
               shifted(slider.getLocalBounds(), BCLayout::percentOf((float)w, -2.0f),
                       BCLayout::percentOf((float)h, 4.0f)));
}

void BCInfinitySliderLAF::drawLabel(juce::Graphics&, juce::Label& label)
{
    // Draws nothing, so the slider's value label stays invisible. Clearing its editing outline
    // colour keeps a frame off the editor while a number is typed.
    label.setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
}

void BCInfinitySliderLAF::fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                                   juce::TextEditor& editor)
{
    const float w = (float)width, h = (float)height;
    drawDisc(g, w, h);

    // The editor's own text is made invisible and drawn here instead. Each setter is called only
    // for a change, since each repaints the editor.
    const auto font = BCLayout::interfaceFont(BCLayout::percentOf(h, 35.6f));
    if (editor.getFont() != font)
        editor.applyFontToAllText(font);
    for (const int id : {juce::TextEditor::textColourId, juce::TextEditor::highlightedTextColourId,
                         juce::TextEditor::shadowColourId})
        if (editor.findColour(id) != juce::Colours::transparentBlack)
            editor.setColour(id, juce::Colours::transparentBlack);
    editor.setJustification(juce::Justification::centred);

    // Same leftward shift as the slider's number, but half a percent of the height lower.
    drawNumber(g, editor.getText(), font,
               shifted(editor.getLocalBounds(), -0.02f * w, (float)((double)h * 4.5 * 0.01)));
}
