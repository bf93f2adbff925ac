/*
 * Builds the endless-mode controls from one sequencer snapshot: a toggle for the mode, a vertical
 * bar slider for the count from 1 to 64, and two arrow buttons that step the count by one through
 * the slider. Model changes come back through the sequencer listener and are set silently so they
 * are not sent back; resized places previous, toggle, count and next from left to right by
 * percentages.
 */
#include "widgets/BCInfinityComponent.h"

#include "core/BCManager.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCLayout.h"
#include "kit/BCPaint.h"

using BCLayout::percentOf;

BCInfinityComponent::BCInfinityComponent(BCManager& owner) : manager(owner)
{
    // Both controls start from this same snapshot.
    const auto sequencer = manager.sequencer.snapshot();

    infinityButton = BCDrawableButton::withImages("infinty Button", "Infinity_Off", nullptr, "Infinity_On");
    infinityButton->setClickingTogglesState(true);
    infinityButton->setToggleState(sequencer.infinityActive, juce::dontSendNotification);
    infinityButton->imageMargin = -20;
    addAndMakeVisible(*infinityButton);

    stepsSlider = std::make_unique<juce::Slider>(juce::Slider::LinearBarVertical, juce::Slider::TextBoxBelow);
    // Whole steps only; JUCE keeps set values inside this range and on this interval.
    stepsSlider->setRange(minimumSteps, maximumSteps, 1.0);
    stepsSlider->setValue(sequencer.infinitySteps, juce::dontSendNotification);
    // A click on the bar does not make the value jump to the mouse.
    stepsSlider->setSliderSnapsToMousePosition(false);
    stepsSlider->setLookAndFeel(&infinitySliderLAF);
    addAndMakeVisible(*stepsSlider);

    nextButton = BCDrawableButton::withImages("IncButton", "RightArrow_OFF", "RightArrow_ON");
    addAndMakeVisible(*nextButton);
    nextButton->onClick = [this] { stepBy(1); };

    previousButton = BCDrawableButton::withImages("DecButton", "LeftArrow_OFF", "LeftArrow_ON");
    addAndMakeVisible(*previousButton);
    previousButton->onClick = [this] { stepBy(-1); };

    sequencerConnection = manager.sequencer.listeners.connect(this);
}

BCInfinityComponent::~BCInfinityComponent()
{
    // Detached so the slider holds no pointer to the look-and-feel while the members are
    // destroyed.
    stepsSlider->setLookAndFeel(nullptr);
}

void BCInfinityComponent::stepBy(int delta)
{
    // Out-of-range steps are dropped, not clamped: at 64 the next arrow does nothing and at 1 the
    // previous one does nothing.
    const int value = (int)stepsSlider->getValue() + delta;
    if (value >= minimumSteps && value <= maximumSteps)
        stepsSlider->setValue(value, juce::sendNotificationSync);
}

void BCInfinityComponent::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // A pill 65.8% of the width, centred both ways in the component.
    const int bw = percentOf(w, 65.8f);
    const int bh = percentOf(h, 100.0f);
    BCPaint::recessedPill(g, juce::Rectangle<int>((w - bw) / 2, (h - bh) / 2, bw, bh).toFloat());
}

void BCInfinityComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Each width is clamped to what the earlier ones left, so on a narrow component later controls
    // shrink to zero instead of overlapping; all are lifted by 4.8% of the height.
    const int y = percentOf(h, -4.8f);
    const int left = juce::jmin(w, percentOf(w, 18.0f));
    const int right = juce::jmin(w - left, percentOf(w, 18.0f));
    const int toggle = juce::jmin(w - left - right, percentOf(w, 38.8f));
    const int steps = juce::jmin(w - left - right - toggle, percentOf(w, 19.4f));

    previousButton->setBounds(0, y, left, h);
    nextButton->setBounds(w - right, y, right, h);
    infinityButton->setBounds(left, y, toggle, h);
    stepsSlider->setBounds(w - right - steps, y, steps, h);
}

void BCInfinityComponent::infintiyActiveChanged(bool on)
{
    // Silent, so a model change is not sent back to the model through the button.
    infinityButton->setToggleState(on, juce::dontSendNotification);
}

void BCInfinityComponent::infinityStepsChanged(unsigned char steps)
{
    // Silent for the same reason; the count is shown as the model gives it.
    stepsSlider->setValue((double)steps, juce::dontSendNotification);
}
