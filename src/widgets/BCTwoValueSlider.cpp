/*
 * Adds span dragging to a two-value slider. A press near a thumb drags that thumb through
 * juce::Slider. A press between the thumbs, or any thumb press when movesWholeSpan says so, moves
 * both values by the mouse's change in value. mouseDown chooses the mode and mouseDrag acts on it.
 * The flags reset only in mouseUp. The drag start is sent to listeners once per drag, before the
 * first change.
 */
#include "widgets/BCTwoValueSlider.h"

#include "kit/BCLook.h"

BCTwoValueSlider::BCTwoValueSlider(juce::Slider::SliderStyle style)
    : juce::Slider(style, juce::Slider::NoTextBox)
{
}

bool BCTwoValueSlider::nearThumb(juce::Point<int> mouse)
{
    // The distance is measured along the slider's length, and a thumb counts as near when that
    // distance is less than the slider's thickness.
    const double w = getWidth(), h = getHeight();
    for (const double value : {getMinValue(), getMaxValue()})
    {
        // The vertical slider has its maximum at the top.
        const double distance = isVertical() ? h - valueToProportionOfLength(value) * h - mouse.y
                                             : valueToProportionOfLength(value) * w - mouse.x;
        if (std::abs(distance) < (isVertical() ? w : h))
            return true;
    }
    return false;
}

void BCTwoValueSlider::notify(void (Listener::*call)(BCTwoValueSlider*))
{
    // Goes from last to first. After each call, i is clamped to the list's size, so a listener
    // that removes itself does not make the loop skip or overrun. With three listeners, if the one
    // at 2 removes itself, the size becomes 2, i stays 2, and the next call goes to listener 1.
    for (int i = listeners.size(); --i >= 0;)
    {
        (listeners.getUnchecked(i)->*call)(this);
        i = juce::jmin(i, listeners.size());
    }
}

void BCTwoValueSlider::mouseMove(const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    const auto thumbCursor =
        isVertical() ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::LeftRightResizeCursor;
    // The resize cursor shows over a thumb and the grab cursor over the rest of the slider.
    setMouseCursor(nearThumb(e.getPosition()) ? thumbCursor : BCLook::grabCursor);
    juce::Slider::mouseMove(e);
}

void BCTwoValueSlider::mouseExit(const juce::MouseEvent&)
{
    // Restores the default cursor so the resize or grab cursor does not stay after the mouse
    // leaves.
    setMouseCursor(juce::MouseCursor());
}

void BCTwoValueSlider::mouseDown(const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;

    if (nearThumb(e.getPosition()))
    {
        thumbDragging = true;
        dragStartSent = false;
        // juce::Slider picks which thumb is dragged. Only this branch passes the press on, which
        // is why mouseUp passes the release on only after a thumb press.
        juce::Slider::mouseDown(e);
        if (movesWholeSpan())
            grabValue = valueAt(e.getPosition());
        return;
    }

    const double v = valueAt(e.getPosition());
    // A press outside the span and away from both thumbs starts nothing, and later drags are
    // ignored.
    if (getMinValue() <= v && v <= getMaxValue())
    {
        rangeDragging = true;
        dragStartSent = false;
        grabValue = v;
    }
}

void BCTwoValueSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;

    if (thumbDragging && !movesWholeSpan())
        dragThumb(e);
    else if (rangeDragging || thumbDragging)
        dragSpan(e);
}

void BCTwoValueSlider::sendDragStartOnce()
{
    if (!dragStartSent)
    {
        dragStartSent = true;
        notify(&Listener::rangeSliderDragStarted);
    }
}

void BCTwoValueSlider::dragThumb(const juce::MouseEvent& e)
{
    sendDragStartOnce();
    juce::Slider::mouseDrag(e);

    const double s = getMinimumSpan();
    const double rs = getMinimum(), re = getMaximum();
    // If the drag squeezed the thumbs closer than the minimum span, max is pushed up from min and
    // both are clamped into range. With a range of 0 to 1, s = 0.05, min at 0.98 and max at 1.0:
    // max = jlimit(0.05, 1, 1.03) = 1.0, then min = jlimit(0, 0.95, 0.98) = 0.95.
    if (getMaxValue() - getMinValue() <= s)
    {
        setMaxValue(juce::jlimit(rs + s, re, getMinValue() + s), juce::dontSendNotification);
        setMinValue(juce::jlimit(rs, re - s, getMinValue()), juce::dontSendNotification);
    }
    notify(&Listener::rangeSliderValueChanged);
}

void BCTwoValueSlider::dragSpan(const juce::MouseEvent& e)
{
    const double re = getMaximum();
    double lo = getMinValue(), hi = getMaxValue();
    // A span that already covers the whole range has nowhere to move, so no drag start is sent.
    if (lo == 0.0 && hi >= re)
        return;

    const double v = valueAt(e.getPosition());
    const double delta = v - grabValue;
    const double width = hi - lo;
    lo += delta;
    hi += delta;
    // Clamping at either end keeps the width. For lo 0.2, hi 0.5 and a delta of -0.3, lo becomes 0
    // and hi becomes 0.3.
    if (lo < 0.0)
    {
        lo = 0.0;
        hi = width;
    }
    else if (hi >= re)
    {
        hi = re;
        lo = re - width;
    }
    else
    {
        lo = juce::jmax(0.0, lo);
    }

    sendDragStartOnce();
    setMinAndMaxValues(lo, hi, juce::dontSendNotification);
    // The next drag moves by the change since this event, not since the press.
    grabValue = v;
    notify(&Listener::rangeSliderValueChanged);
}

void BCTwoValueSlider::mouseUp(const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;

    if (thumbDragging)
        juce::Slider::mouseUp(e);
    rangeDragging = thumbDragging = false;
    // This is sent on every enabled release, including a press that never started a drag.
    notify(&Listener::rangeSliderDragEnd);
}

void BCTwoValueSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    if (!isEnabled())
        return;
    notify(&Listener::rangeSliderDoubleClicked);
}
