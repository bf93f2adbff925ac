#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The mouse handling both range sliders share: drag a thumb, or grab the span between the thumbs
// and move it whole, keeping the thumbs a minimum span apart. The sliders paint nothing
// themselves; their looks do.
class BCTwoValueSlider : public juce::Slider
{
public:
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    bool rangeDragging = false;
    bool thumbDragging = false;
    bool dragStartSent = false;

protected:
    explicit BCTwoValueSlider(juce::Slider::SliderStyle style);

    // Whether the mouse is near either thumb.
    virtual bool nearThumb(juce::Point<int> mouse) = 0;
    // The value under the mouse, as the span drag moves by it.
    virtual double valueAt(juce::Point<int> mouse) = 0;
    virtual double getMinimumSpan() const = 0;
    // Whether a press on a thumb moves the whole span.
    virtual bool movesWholeSpan() const { return false; }
    virtual double getGrabValue() const = 0;
    virtual void setGrabValue(double v) = 0;
    virtual juce::MouseCursor::StandardCursorType thumbCursor() const = 0;

    virtual void notifyDragStarted() = 0;
    virtual void notifyValueChanged() = 0;
    virtual void notifyDoubleClicked() = 0;
    virtual void notifyDragEnd() = 0;

    // Calls every listener from the last added to the first; one may remove itself meanwhile.
    template <typename Listener, typename F>
    static void callListeners(juce::Array<Listener*>& listeners, F&& f)
    {
        for (int i = listeners.size(); --i >= 0;)
        {
            f(*listeners.getUnchecked(i));
            i = juce::jmin(i, listeners.size());
        }
    }

private:
    void sendDragStartOnce();
    void dragThumb(const juce::MouseEvent& e);
    void dragSpan(const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCTwoValueSlider)
};
