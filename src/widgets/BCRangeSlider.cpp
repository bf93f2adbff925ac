#include "widgets/BCRangeSlider.h"

BCRangeSlider::BCRangeSlider() : BCTwoValueSlider(juce::Slider::TwoValueHorizontal)
{
}

double BCRangeSlider::valueAt(juce::Point<int> mouse)
{
    const int w = getWidth();
    if (w <= 0 || !(step > 0.0))
        return 0.0;
    // The mouse x is counted in steps before it becomes a value, and the value truncated to a step.
    const double proportion = juce::jlimit(0.0, 1.0, std::trunc((double)mouse.x / step) / (double)w);
    return step * std::trunc(proportionOfLengthToValue(proportion));
}
