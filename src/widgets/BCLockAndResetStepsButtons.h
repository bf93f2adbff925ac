#pragma once

#include "core/BCCurve.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCDrawableButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The lock switch, which keeps new and moved points from being thrown away, and the button that
// unlocks every point again, side by side in one pill.
class BCLockAndResetStepsButtons : public juce::Component, private BCCurve::Listener
{
public:
    explicit BCLockAndResetStepsButtons(BCManager& manager);
    ~BCLockAndResetStepsButtons() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    BCLockButtonLAF lockButtonLAF;
    // Its host parameter carries the switch to the model.
    std::unique_ptr<BCDrawableButton> lockButton;
    std::unique_ptr<BCDrawableButton> resetButton;
    BCManager& manager;

private:
    void lockActiveChanged(bool on) override;

    BCConnection curveConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCLockAndResetStepsButtons)
};
