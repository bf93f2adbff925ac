/*
 * Declares the value-range slider on BCTwoValueSlider: its own listener interface, a fixed minimum
 * span, a grab value kept as float, and the linked flag that movesWholeSpan returns.
 */
#pragma once

#include "BCTwoValueSlider.h"

// The vertical two-thumb slider of the curve's value range, maximum at the top. While linked,
// any drag moves the whole span.
class BCVerticalRangeSlider : public BCTwoValueSlider
{
public:
    // Only the drag start has a default; a listener must handle value changes, double-clicks and
    // drag ends.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void verticalRangeSliderDragStarted(BCVerticalRangeSlider*) {}
        virtual void verticalRangeSliderValueChanged(BCVerticalRangeSlider*) = 0;
        virtual void verticalRangeSliderDoubleClicked(BCVerticalRangeSlider*) = 0;
        virtual void verticalRangeSliderDragEnd(BCVerticalRangeSlider*) = 0;
    };

    BCVerticalRangeSlider();

    // The shared drag code keeps the thumbs at least this far apart, reading it through
    // getMinimumSpan.
    static constexpr double minimumSpan = 0.05;

    // The value under the mouse when the span was grabbed; setGrabValue narrows the double the
    // drag code passes to float.
    float grabValue = 0.0f;
    bool linked = false;
    // Called from last to first; the array holds raw pointers and deletes none.
    juce::Array<Listener*> listeners;

private:
    bool nearThumb(juce::Point<int> mouse) override;
    double valueAt(juce::Point<int> mouse) override;
    double getMinimumSpan() const override { return minimumSpan; }
    bool movesWholeSpan() const override { return linked; }
    double getGrabValue() const override { return grabValue; }
    void setGrabValue(double v) override { grabValue = (float)v; }
    juce::MouseCursor::StandardCursorType thumbCursor() const override
    {
        return juce::MouseCursor::UpDownResizeCursor;
    }

    void notifyDragStarted() override;
    void notifyValueChanged() override;
    void notifyDoubleClicked() override;
    void notifyDragEnd() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCVerticalRangeSlider)
};
