#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Two-value sliders whose range starts at 0 (the loop range): a thin track, white between the
// two values.
class BCStepRangeSliderLAF : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
};
