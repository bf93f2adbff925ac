#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The control panel's bar sliders: the value in percent above a thin rounded track that fills
// white up to the value.
class BCSliderControlLAF : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
};
