#pragma once

#include "widgets/BCTwoValueSlider.h"

// The horizontal two-thumb slider of the loop range: its span moves in steps of the grid.
class BCRangeSlider : public BCTwoValueSlider
{
public:
    BCRangeSlider();

    double step = 1.0;
    double minimumSpan = 1.0;

private:
    double valueAt(juce::Point<int> mouse) override;
    double getMinimumSpan() const override { return minimumSpan; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCRangeSlider)
};
