/*
 * Maps the mouse's height on the vertical range slider to a value for span dragging. The result is
 * flipped, so that for a range of 0 to 1 the top gives 1.
 */
#include "widgets/BCVerticalRangeSlider.h"

BCVerticalRangeSlider::BCVerticalRangeSlider() : BCTwoValueSlider(juce::Slider::TwoValueVertical)
{
}

double BCVerticalRangeSlider::valueAt(juce::Point<int> mouse)
{
    const int h = getHeight();
    // Guards the division below against a slider with no height yet.
    if (h <= 0)
        return 0.0;
    // In floats, as the span has always moved.
    const float proportion = juce::jlimit(0.0f, 1.0f, (float)mouse.y / (float)h);
    return 1.0f - (float)proportionOfLengthToValue(proportion);
}
