#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value-range slider: a thin rounded column, white between the two values, without thumbs.
class BCTwoVerticalSliderLAF : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
};
