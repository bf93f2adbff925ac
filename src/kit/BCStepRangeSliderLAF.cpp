/*
 * Draws a two-value slider from its own size: a thin track, then the span between the two values
 * in white.
 */
#include "kit/BCStepRangeSliderLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

void BCStepRangeSliderLAF::drawLinearSlider(juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float w = (float)slider.getWidth(), h = (float)slider.getHeight();
    const float a = BCLayout::percentOf(h, 46.4f), b = BCLayout::percentOf(h, 10.4f);
    const float th = juce::jmax(0.0f, h - 2.0f * a);
    // With a height of 100 the track is 7.2 tall and starts at 36, above the middle.
    const float ty = a - b;
    const float corner = BCLayout::percentOf(th, 50.0f);

    g.setColour(BCColours::activeButton);
    g.fillRoundedRectangle(0.0f, ty, juce::jmax(0.0f, w), th, corner);

    const double length = slider.getMaximum() - slider.getMinimum();
    if (!(length > 0.0))
        return;
    // Each value is placed at its share of the range's length times the width: on 160 pixels with
    // a range of 0 to 16, values 4 and 8 span 40 to 80.
    const auto xmin = (float)(slider.getMinValue() / length * w);
    const auto xmax = (float)(slider.getMaxValue() / length * w);
    g.setColour(BCColours::whiteText);
    g.fillRoundedRectangle(juce::jmin(xmin, xmax), ty, juce::jmax(0.0f, xmax - xmin), th, corner);
}
