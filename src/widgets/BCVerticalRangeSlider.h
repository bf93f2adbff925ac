#pragma once

#include "widgets/BCTwoValueSlider.h"

// The vertical two-thumb slider of the curve's value range, maximum at the top. While linked,
// any drag moves the whole span.
class BCVerticalRangeSlider : public BCTwoValueSlider
{
public:
    BCVerticalRangeSlider();

    static constexpr double minimumSpan = 0.05;

    bool linked = false;

private:
    double valueAt(juce::Point<int> mouse) override;
    double getMinimumSpan() const override { return minimumSpan; }
    bool movesWholeSpan() const override { return linked; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCVerticalRangeSlider)
};
