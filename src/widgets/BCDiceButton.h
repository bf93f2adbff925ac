#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// The dice that throws a random curve, with a ring of ticks that follows the output level: the
// right half of the ring the right channel, the left half the left one.
class BCDiceButton : public juce::Button, private juce::Timer
{
public:
    explicit BCDiceButton(BCManager& manager);
    ~BCDiceButton() override;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;

    BCManager& manager;
    int tickCount = 120;
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCDiceButton)
};
