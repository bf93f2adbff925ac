#pragma once

#include "core/BCSequencer.h"
#include "kit/BCDrawableButton.h"
#include "kit/BCInfinitySliderLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// Endless mode: its switch, and the number of loop passes between two random curves with arrows
// to step it.
class BCInfinityComponent : public juce::Component, private BCSequencer::Listener
{
public:
    explicit BCInfinityComponent(BCManager& manager);
    ~BCInfinityComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    static constexpr int minimumSteps = 1;
    static constexpr int maximumSteps = 64;

    BCInfinitySliderLAF infinitySliderLAF;
    // Their host parameters carry the switch and the count to the model.
    std::unique_ptr<BCDrawableButton> infinityButton;
    std::unique_ptr<juce::Slider> stepsSlider;
    BCManager& manager;
    std::unique_ptr<BCDrawableButton> nextButton;
    std::unique_ptr<BCDrawableButton> previousButton;

private:
    void infintiyActiveChanged(bool on) override;
    void infinityStepsChanged(unsigned char steps) override;

    // One step of the count through the slider, so that its parameter takes it to the model once.
    void stepBy(int delta);

    BCConnection sequencerConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCInfinityComponent)
};
