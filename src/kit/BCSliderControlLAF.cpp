/*
 * Draws a bar slider from the slider's own size rather than the area JUCE passes. The value is
 * written as a percentage, right-aligned in the upper part. A thin track sits below the middle,
 * filled white from the left up to JUCE's thumb position. The grab cursor is set while the mouse
 * is over the slider or dragging it.
 */
#include "kit/BCSliderControlLAF.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCLook.h"

void BCSliderControlLAF::drawLinearSlider(juce::Graphics& g, int x, int, int width, int, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    using BCLayout::percentOf;
    const float w = (float)slider.getWidth(), h = (float)slider.getHeight();

    // JUCE's thumb position, spread one pixel past each end so the bar reaches both edges.
    const int p = width != x ? juce::jmax(0, (int)juce::jmap(sliderPos, (float)x, (float)width,
                                                             (float)(x - 1), (float)(width + 1)))
                             : 0;

    g.setColour(BCColours::whiteText);
    g.setFont(BCLayout::interfaceFont(percentOf(h, 30.7f)));
    // The value is shown times 100 and rounded, so 0.257 reads 26%.
    g.drawText(juce::String(juce::roundToInt(slider.getValue() * 100.0)) + "%",
               juce::Rectangle<float>(0.0f, 0.0f, 0.997f * w, 0.555f * h), juce::Justification::centredRight,
               false);

    const int th = percentOf(slider.getHeight(), 9.6f);
    // The track is 9.6 % of the height, centred and then pushed down by 15.5 % of it, below the
    // text.
    const int ty = (slider.getHeight() - th) / 2 + percentOf(slider.getHeight(), 15.5f);
    const float corner = percentOf((float)th, 50.0f);
    {
        juce::Graphics::ScopedSaveState saved(g);
        juce::Path track;
        track.addRoundedRectangle(0.0f, (float)ty, w, (float)th, corner);
        g.reduceClipRegion(track);
        g.setColour(BCColours::activeButton);
        g.fillPath(track);
        g.setColour(BCColours::whiteText);
        g.fillRoundedRectangle(0.0f, (float)ty, (float)p, (float)th, corner);
    }

    if (slider.isMouseOverOrDragging())
        slider.setMouseCursor(BCLook::grabCursor);
}
