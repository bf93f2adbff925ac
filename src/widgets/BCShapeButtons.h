#pragma once

#include "core/BCCurve.h"
#include "kit/BCButtonLAF.h"
#include "kit/BCDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class BCManager;

// The three stock shapes: sine, rectangle and sawtooth. The one drawn last stays lit until the
// curve is edited.
class BCShapeButtons : public juce::Component, private juce::Button::Listener, private BCCurve::Listener
{
public:
    explicit BCShapeButtons(BCManager& manager);
    ~BCShapeButtons() override;

    void resized() override;

    BCButtonLAF buttonLAF;
    std::array<std::unique_ptr<BCDrawableButton>, 3> buttons;
    BCManager& manager;

private:
    void buttonClicked(juce::Button*) override;
    void triggerCurveShapeChanged(BCShapes shape) override;

    BCConnection curveConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCShapeButtons)
};
