#pragma once

#include "core/BCCurve.h"
#include "widgets/BCRadioButtonStrip.h"

class BCManager;

// How many points the dice throws: subtle, normal or complex.
class BCComplexityComponent : public BCRadioButtonStrip, private BCCurve::Listener
{
public:
    explicit BCComplexityComponent(BCManager& manager);

    BCManager& manager;

private:
    void complexityChanged(BCComplexity c) override { light((int)c); }

    BCConnection curveConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCComplexityComponent)
};
