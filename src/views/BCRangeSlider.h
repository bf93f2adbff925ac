/*
 * Declares the loop-range slider on BCTwoValueSlider, with its own listener interface and the
 * step, minimum span and grab value that the shared drag code reads through the overrides.
 */
#pragma once

#include "BCTwoValueSlider.h"

// The horizontal two-thumb slider of the loop range: its span moves in steps of the grid.
class BCRangeSlider : public BCTwoValueSlider
{
public:
    // Only the drag start has a default; a listener must handle value changes, double-clicks and
    // drag ends.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void rangeSliderDragStarted(BCRangeSlider*) {}
        virtual void rangeSliderValueChanged(BCRangeSlider*) = 0;
        virtual void rangeSliderDoubleClicked(BCRangeSlider*) = 0;
        virtual void rangeSliderDragEnd(BCRangeSlider*) = 0;
    };

    BCRangeSlider();

    // The value under the mouse when the span was grabbed, written and read by the shared drag
    // code through setGrabValue and getGrabValue.
    double grabValue = 0.0;
    // valueAt returns 0 unless this is positive.
    double step = 1.0;
    double minimumSpan = 1.0;
    // Called from last to first; the array holds raw pointers and deletes none.
    juce::Array<Listener*> listeners;

private:
    bool nearThumb(juce::Point<int> mouse) override;
    double valueAt(juce::Point<int> mouse) override;
    double getMinimumSpan() const override { return minimumSpan; }
    double getGrabValue() const override { return grabValue; }
    void setGrabValue(double v) override { grabValue = v; }
    juce::MouseCursor::StandardCursorType thumbCursor() const override
    {
        return juce::MouseCursor::LeftRightResizeCursor;
    }

    void notifyDragStarted() override;
    void notifyValueChanged() override;
    void notifyDoubleClicked() override;
    void notifyDragEnd() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCRangeSlider)
};
