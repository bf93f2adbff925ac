#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The threshold slider: a thin rounded track with a round white thumb.
class BCThresholdSliderLAF : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
};
