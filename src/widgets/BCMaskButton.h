#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An invisible button under the open overlay that closes the overlay when clicked.
class BCMaskButton : public juce::Button
{
public:
    BCMaskButton() : juce::Button({}) { setWantsKeyboardFocus(false); }

    void paintButton(juce::Graphics&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMaskButton)
};
