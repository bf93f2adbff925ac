#pragma once

#include "core/BCCurve.h"
#include "widgets/BCRadioButtonStrip.h"

class BCManager;

// The segment type that new points get: linear, S-curve or step.
class BCEditorToolsButtons : public BCRadioButtonStrip, private BCCurve::Listener
{
public:
    explicit BCEditorToolsButtons(BCManager& manager);

    BCManager& manager;

private:
    void selectedCurveChanged(BCCurve::Point::Type type) override { light((int)type); }

    BCConnection curveConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCEditorToolsButtons)
};
