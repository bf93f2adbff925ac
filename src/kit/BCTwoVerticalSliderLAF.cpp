/*
 * Draws the range slider as a vertical column with the span between its two values filled white.
 * The values are placed from the slider's own height, not from JUCE's positions.
 */
#include "kit/BCTwoVerticalSliderLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

void BCTwoVerticalSliderLAF::drawLinearSlider(juce::Graphics& g, int, int, int, int, float, float, float,
                                              juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float w = (float)slider.getWidth(), h = juce::jmax(0.0f, (float)slider.getHeight());
    // On a 100-wide slider the column is 8 wide and starts at 57.5, right of the centre.
    const float tx = percentOf(w, 46.0f) + percentOf(w, 11.5f);
    const float tw = juce::jmax(0.0f, w - 2.0f * percentOf(w, 46.0f));
    const float corner = percentOf(tw, 50.0f);

    g.setColour(BCColours::activeButton);
    g.fillRoundedRectangle(tx, 0.0f, tw, h, corner);

    // A range without length has no place for the values.
    const double length = slider.getMaximum() - slider.getMinimum();
    if (!(length > 0.0))
        return;

    // A value of 0 maps to the bottom and the range's length to the top. A span with no height, or
    // a minimum above the maximum, leaves only the column.
    const auto y = [&](double v) { return (float)(h - v * h / length); };
    const float yMin = y(slider.getMinValue()), yMax = y(slider.getMaxValue());
    if (!(yMin - yMax > 0.0f))
        return;

    g.setColour(BCColours::whiteText);
    g.fillRoundedRectangle(tx, juce::jmin(yMin, yMax), tw, yMin - yMax, corner);
}
