#pragma once

#include "kit/BCDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The effect's on/off switch and the momentary across button, which inverts the switch while held.
class BCByPassComponent : public juce::Component
{
public:
    explicit BCByPassComponent(BCManager& manager);

    void paint(juce::Graphics&) override;
    void resized() override;

    // On means the effect is on. Its host parameter carries it to the model; the control panel
    // mirrors the model into it.
    std::unique_ptr<BCDrawableButton> switchButton;
    std::unique_ptr<BCDrawableButton> acrossButton;
    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCByPassComponent)
};
