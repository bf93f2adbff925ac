#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What both range sliders share: drag a thumb, or grab the span between the thumbs and move it
// whole, keeping the thumbs a minimum span apart, and the listeners told of it. The sliders paint
// nothing themselves; their looks do.
class BCTwoValueSlider : public juce::Slider
{
public:
    // Called from the last added listener to the first; one may remove itself meanwhile.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void rangeSliderDragStarted(BCTwoValueSlider*) {}
        virtual void rangeSliderValueChanged(BCTwoValueSlider*) = 0;
        virtual void rangeSliderDoubleClicked(BCTwoValueSlider*) = 0;
        virtual void rangeSliderDragEnd(BCTwoValueSlider*) = 0;
    };

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    bool rangeDragging = false;
    bool thumbDragging = false;
    bool dragStartSent = false;
    // Where the span was grabbed, in values.
    double grabValue = 0.0;
    juce::Array<Listener*> listeners;

protected:
    explicit BCTwoValueSlider(juce::Slider::SliderStyle style);

    // The value under the mouse, as the span drag moves by it.
    virtual double valueAt(juce::Point<int> mouse) = 0;
    virtual double getMinimumSpan() const = 0;
    // Whether a press on a thumb moves the whole span.
    virtual bool movesWholeSpan() const { return false; }

private:
    // Whether the mouse is near either thumb: within the slider's thickness of it, along its length.
    bool nearThumb(juce::Point<int> mouse);
    void notify(void (Listener::*call)(BCTwoValueSlider*));
    void sendDragStartOnce();
    void dragThumb(const juce::MouseEvent& e);
    void dragSpan(const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCTwoValueSlider)
};
