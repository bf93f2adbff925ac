#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tool and complexity buttons: a recessed pill, lit while the button is on, under the
// button's own image.
class BCDrawableButtonLAF : public juce::LookAndFeel_V4
{
public:
    void drawDrawableButton(juce::Graphics&, juce::DrawableButton&, bool highlighted, bool down) override;
};

// The lock button, the left half of the lock-and-reset pill: filled while on, nothing while off.
class BCLockButtonLAF : public juce::LookAndFeel_V4
{
public:
    void drawDrawableButton(juce::Graphics&, juce::DrawableButton&, bool highlighted, bool down) override;
};
