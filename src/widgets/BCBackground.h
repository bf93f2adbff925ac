#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's backdrop: a rounded panel with a soft shadow on the window colour.
class BCBackground : public juce::Component
{
public:
    BCBackground();

    void paint(juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCBackground)
};
