#pragma once

#include "core/BCCurve.h"
#include "core/BCPanner.h"
#include "core/BCPlayhead.h"
#include "core/BCSequencer.h"
#include "kit/BCHeaderButtonLAF.h"
#include "kit/BCLateralTextButtonLAF.h"
#include "kit/BCStepRangeSliderLAF.h"
#include "kit/BCThresholdSliderLAF.h"
#include "kit/BCTwoVerticalSliderLAF.h"
#include "strips/BCPannerView.h"
#include "widgets/BCBubbleComponent.h"
#include "widgets/BCMeter.h"
#include "widgets/BCPlayheadView.h"
#include "widgets/BCRangeSlider.h"
#include "widgets/BCVerticalRangeSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class BCLearnTargets;
class BCManager;

// The area around the curve editor: the loop range above it, the value range and the four fixed
// ranges on its right, the input threshold with its level meter and read-out on its left, and the
// playhead line over it.
//
// Range edits go to the model's edit operations, one undo step each and stored at once, as the
// curve editor's gestures are.
// The threshold and its reverse switch reach the model only through their host parameters; their
// own handlers apply nothing. Every model change is mirrored into the widgets without
// notification, so nothing is sent back.
class BCSequencerPanel : public juce::Component,
                         private BCPanner::Listener,
                         private juce::Slider::Listener,
                         private BCTwoValueSlider::Listener,
                         private BCPlayhead::Listener,
                         private BCCurve::Listener,
                         private BCSequencer::Listener
{
public:
    // Registers its controls of the MIDI-learnable commands in `learnTargets`.
    BCSequencerPanel(BCManager& manager, BCLearnTargets& learnTargets);
    ~BCSequencerPanel() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void resized() override;

    // Binds the threshold slider and the reverse switch to their host parameters; each takes its
    // parameter's value at once.
    void attachParameters(juce::AudioProcessorValueTreeState& parameters);

    // The MIDI output overlay takes the curve's place while it is open.
    void setCurveVisible(bool shouldBeVisible);

    static constexpr std::array<float, 4> fixedRangeValues{1.0f, 0.75f, 0.5f, 0.25f};

    BCManager& manager;

    BCStepRangeSliderLAF stepRangeSliderLAF;
    BCTwoVerticalSliderLAF twoVerticalSliderLAF;
    BCThresholdSliderLAF thresholdSliderLAF;
    BCLateralTextButtonLAF lateralTextButtonLAF;
    BCHeaderButtonLAF reverseButtonLAF;

    std::unique_ptr<BCPannerView> pannerView;
    std::unique_ptr<BCPlayheadView> playheadView;
    std::unique_ptr<BCRangeSlider> loopRangeSlider;
    std::unique_ptr<juce::Component> loopStartTarget, loopEndTarget;
    std::unique_ptr<BCVerticalRangeSlider> valueRangeSlider;
    std::unique_ptr<juce::Component> valueMaxTarget, valueMinTarget;
    std::unique_ptr<juce::Slider> thresholdSlider;
    std::unique_ptr<juce::TextButton> reverseButton;
    std::unique_ptr<BCBubbleComponent> bubble;
    std::unique_ptr<BCMeter> meter;
    std::array<std::unique_ptr<juce::TextButton>, 4> fixedRangeButtons;

private:
    // The loop slider moves in whole cells of the grid.
    void setLoopStep(BCGridQuantization grid);
    juce::Range<double> loopSliderRange() const;
    juce::Range<float> valueSliderRange() const;
    void fixedRangeClicked(size_t i);
    void showFixedRange(float position);

    void sliderValueChanged(juce::Slider*) override;

    void rangeSliderValueChanged(BCTwoValueSlider*) override;
    void rangeSliderDoubleClicked(BCTwoValueSlider*) override;
    void rangeSliderDragEnd(BCTwoValueSlider*) override;

    void thresholdChanged(float) override;
    void reversethresholdActiveChanged(bool) override;
    void loopRangeChanged(juce::Range<double> const&) override;
    void valuesRangeChanged(juce::Range<float>) override;
    void linkRangeChanged(bool) override;
    void fixedRangePositionChanged(float) override;
    void gridQuantizationChanged(BCGridQuantization) override;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Last, so that they let go of the widgets before the widgets go.
    std::unique_ptr<SliderAttachment> thresholdAttachment;
    std::unique_ptr<ButtonAttachment> reverseAttachment;
    BCConnections connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCSequencerPanel)
};
