/*
 * Draws the threshold slider as a narrow vertical track, centred in the width, with a round white
 * thumb at JUCE's thumb position.
 */
#include "kit/BCThresholdSliderLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

void BCThresholdSliderLAF::drawLinearSlider(juce::Graphics& g, int, int, int, int, float sliderPos, float,
                                            float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float w = (float)slider.getWidth(), h = (float)slider.getHeight();
    const float tx = percentOf(w, 45.0f);
    const float tw = juce::jmax(0.0f, w - 2.0f * tx);
    const float ty = percentOf(h, 2.2f);
    const float th = juce::jmax(0.0f, h - 2.0f * ty);

    g.setColour(BCColours::activeButton);
    g.fillRoundedRectangle(tx, ty, tw, th, percentOf(tw, 50.0f));

    if (!std::isfinite(sliderPos))
        return;

    // The thumb is 2.1 times the track's width: a 40-wide slider has a 4-wide track at x 18 and a
    // thumb 8.4 across, centred on x 20.
    const float d = 2.1f * tw;
    g.setColour(BCColours::whiteText);
    g.fillEllipse(tx + tw * 0.5f - d * 0.5f, sliderPos - d * 0.5f, d, d);
}
