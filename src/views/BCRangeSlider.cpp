/*
 * Fills in the horizontal loop-range slider's hooks for the shared two-thumb mouse handling:
 * finding the thumbs by x, turning a mouse x into a value truncated to the step, and passing drag
 * and click events to its listeners.
 */
#include "BCRangeSlider.h"

BCRangeSlider::BCRangeSlider() : BCTwoValueSlider(juce::Slider::TwoValueHorizontal) {}

// A thumb counts as near when the mouse x lies within the slider's height of that thumb's pixel
// position: h=20 and a thumb at x=100 catch mouse x from 81 to 119.
bool BCRangeSlider::nearThumb(juce::Point<int> mouse)
{
    const double w = getWidth(), h = getHeight();
    for (const double value : {getMinValue(), getMaxValue()})
        if (std::abs(valueToProportionOfLength(value) * w - mouse.x) < h)
            return true;
    return false;
}

double BCRangeSlider::valueAt(juce::Point<int> mouse)
{
    const int w = getWidth();
    // Zero width or a step that is not positive (NaN too, since the test is negated) would divide
    // badly, so the value is 0.
    if (w <= 0 || !(step > 0.0))
        return 0.0;
    // The mouse x is counted in steps before it becomes a value, and the value truncated to a step.
    const double proportion = juce::jlimit(0.0, 1.0, std::trunc((double)mouse.x / step) / (double)w);
    // With step 1, w=200 and mouse x 50, the proportion is 50/200 = 0.25, and the value there is
    // truncated to a whole step.
    return step * std::trunc(proportionOfLengthToValue(proportion));
}

void BCRangeSlider::notifyDragStarted()
{
    callListeners(listeners, [this](Listener& l) { l.rangeSliderDragStarted(this); });
}

void BCRangeSlider::notifyValueChanged()
{
    callListeners(listeners, [this](Listener& l) { l.rangeSliderValueChanged(this); });
}

void BCRangeSlider::notifyDoubleClicked()
{
    callListeners(listeners, [this](Listener& l) { l.rangeSliderDoubleClicked(this); });
}

void BCRangeSlider::notifyDragEnd()
{
    callListeners(listeners, [this](Listener& l) { l.rangeSliderDragEnd(this); });
}
