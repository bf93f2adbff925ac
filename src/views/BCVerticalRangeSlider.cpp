/*
 * Fills in the vertical range slider's hooks for the shared two-thumb handling, with the maximum
 * at the top: finding the thumbs by y, turning a mouse y into a value, and passing events to its
 * listeners.
 */
#include "BCVerticalRangeSlider.h"

BCVerticalRangeSlider::BCVerticalRangeSlider() : BCTwoValueSlider(juce::Slider::TwoValueVertical) {}

bool BCVerticalRangeSlider::nearThumb(juce::Point<int> mouse)
{
    const double w = getWidth(), h = getHeight();
    // Proportions count from the bottom, so the thumb's y is flipped; the width is the catch
    // distance: w=20, h=200 and proportion 0.25 put a thumb at y=150, caught from 131 to 169.
    for (const double value : {getMinValue(), getMaxValue()})
        if (std::abs(h - valueToProportionOfLength(value) * h - mouse.y) < w)
            return true;
    return false;
}

double BCVerticalRangeSlider::valueAt(juce::Point<int> mouse)
{
    const int h = getHeight();
    // Zero height would divide by zero, so the value is 0.
    if (h <= 0)
        return 0.0;
    const float proportion = juce::jlimit(0.0f, 1.0f, (float)mouse.y / (float)h);
    // Worked in float; with a 0 to 1 range, y=0 gives 1 and y=h gives 0.
    return 1.0f - (float)proportionOfLengthToValue(proportion);
}

void BCVerticalRangeSlider::notifyDragStarted()
{
    callListeners(listeners, [this](Listener& l) { l.verticalRangeSliderDragStarted(this); });
}

void BCVerticalRangeSlider::notifyValueChanged()
{
    callListeners(listeners, [this](Listener& l) { l.verticalRangeSliderValueChanged(this); });
}

void BCVerticalRangeSlider::notifyDoubleClicked()
{
    callListeners(listeners, [this](Listener& l) { l.verticalRangeSliderDoubleClicked(this); });
}

void BCVerticalRangeSlider::notifyDragEnd()
{
    callListeners(listeners, [this](Listener& l) { l.verticalRangeSliderDragEnd(this); });
}
