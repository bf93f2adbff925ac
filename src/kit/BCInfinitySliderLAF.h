#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The endless mode's steps slider: a disc with the number of steps on it. The slider's own value
// label stays invisible; while a number is typed, the editor shows it through the same drawing.
class BCInfinitySliderLAF : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawLabel(juce::Graphics&, juce::Label&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
};
