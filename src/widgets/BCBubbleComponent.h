#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The bubble beside the threshold slider that shows the threshold in decibels, at the slider's
// height for that value.
class BCBubbleComponent : public juce::Component
{
public:
    BCBubbleComponent();

    void paint(juce::Graphics& g) override;

    // The text shown for a linear threshold: "-6.02 db"; -100 for silence and below.
    static juce::String text(float value);

    // The box the text sits in at the component's current size.
    juce::Rectangle<float> box() const;

    // The linear threshold shown.
    float value = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCBubbleComponent)
};
