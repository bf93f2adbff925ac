#pragma once

#include "core/BCDryWet.h"
#include "core/BCPanner.h"
#include "core/BCPlayhead.h"
#include "core/BCSequencer.h"
#include "kit/BCButtonLAF.h"
#include "kit/BCComboBoxLAF.h"
#include "kit/BCSliderControlLAF.h"
#include "widgets/BCByPassComponent.h"
#include "widgets/BCComplexityComponent.h"
#include "widgets/BCDiceButton.h"
#include "widgets/BCEditorToolsButtons.h"
#include "widgets/BCInfinityComponent.h"
#include "widgets/BCLockAndResetStepsButtons.h"
#include "widgets/BCShapeButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class BCLearnTargets;
class BCManager;

// The strip of engine controls under the header: dice, RESET, dry/wet, smoothing, loop length,
// grid and snapping, lock, curve tools, bypass and across, endless mode, complexity and the stock
// shapes.
//
// A control bound to a host parameter reaches the model only through that parameter, which the
// processor passes on (also while no editor is open); its own handler applies nothing, so a user
// action changes the model once. Every model change is mirrored into the controls without
// notification, so nothing is sent back.
class BCControlPanel : public juce::Component,
                       private juce::Button::Listener,
                       private BCDryWet::Listener,
                       private BCPanner::Listener,
                       private BCSequencer::Listener,
                       private BCCurve::Listener,
                       private BCPlayhead::Listener
{
public:
    // Registers its controls of the MIDI-learnable commands in `learnTargets`.
    BCControlPanel(BCManager& manager, BCLearnTargets& learnTargets);
    ~BCControlPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // Binds the twelve host parameters of the strip to their controls. Each control takes its
    // parameter's value at once.
    void attachParameters(juce::AudioProcessorValueTreeState& parameters);

    BCManager& manager;

    BCSliderControlLAF sliderLAF;
    BCButtonLAF buttonLAF;
    BCComboBoxLAF comboBoxLAF;

    std::unique_ptr<BCDiceButton> diceButton;
    // Bound to its host parameter only: nothing in the model follows it.
    std::unique_ptr<juce::Slider> tensionSlider;
    std::unique_ptr<juce::Label> tensionCaption;
    std::unique_ptr<juce::Slider> smoothSlider;
    std::unique_ptr<juce::Slider> dryWetSlider;
    std::unique_ptr<BCLockAndResetStepsButtons> lockAndResetButtons;
    std::unique_ptr<juce::Component> lockTarget, lockResetTarget;
    std::unique_ptr<juce::TextButton> resetButton;
    std::unique_ptr<juce::ComboBox> loopLengthCombo;
    std::unique_ptr<juce::Label> speedCaption;
    std::unique_ptr<juce::ComboBox> gridCombo;
    std::unique_ptr<BCEditorToolsButtons> editorToolsButtons;
    std::unique_ptr<BCShapeButtons> shapeButtons;
    std::unique_ptr<juce::Component> sineTarget, rectangleTarget, sawtoothTarget;
    std::unique_ptr<BCByPassComponent> byPassComponent;
    std::unique_ptr<juce::Component> byPassTarget, acrossTarget;
    std::unique_ptr<juce::Label> byPassCaption;
    std::unique_ptr<BCInfinityComponent> infinityComponent;
    std::unique_ptr<juce::Component> infinityCounterTarget, infinityToggleTarget;
    std::unique_ptr<juce::TextButton> snapToGridButton;
    std::unique_ptr<BCComplexityComponent> complexityComponent;

private:
    void addSlider(std::unique_ptr<juce::Slider>& slot, float maximum, float defaultValue);
    void addLabel(std::unique_ptr<juce::Label>& slot, const juce::String& text);
    void updateByPassCaption();

    void buttonClicked(juce::Button*) override;

    void dryWetChanged(float) override;
    void byPassActiveChanged(bool) override;
    void acrossStateChanged(bool) override;
    void smoothChanged(float) override;
    void loopLengthChanged(BCLoopLength) override;
    void gridQuantizationChanged(BCGridQuantization) override;
    void gridQuantizationActiveChanged(bool) override;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    // Last, so that they let go of the controls before the controls go.
    BCConnections connections;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<ComboBoxAttachment>> comboBoxAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCControlPanel)
};
