#pragma once

#include "core/BCManager.h"
#include "core/BCSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

// Keeps the model and the host parameters that the editor's widgets hand to it in step, also while
// no editor is open.
//
// A parameter change (host automation on the audio thread, a restored session, undo, an attached
// widget) reaches the model at once, on the thread that made it, through the setter the widget's
// handler would call. A change of the model made any other way (a preset, a learned MIDI command, a
// control without an attachment) is written back into its parameter on the message thread. A write
// is skipped whenever the model already holds the parameter's value or the value the parameter last
// gave it, or while a parameter write is under way, so a change never echoes back, and automation
// racing with the write-back is never overwritten by an older model value.
//
// The linked settings of BCSettings are kept in step; the other parameters are left alone.
class BCParameterSync : private BCDryWet::Listener,
                        private BCPanner::Listener,
                        private BCSequencer::Listener,
                        private BCCurve::Listener,
                        private BCPlayhead::Listener
{
public:
    BCParameterSync(juce::AudioProcessorValueTreeState& parameters, BCManager& manager);
    ~BCParameterSync();

    // Writes each model value that its parameter does not hold yet into the parameter. Message
    // thread only; model notifications schedule it.
    void updateParameters();

private:
    struct Link : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged(const juce::String&, float newValue) override;

        Link(BCManager& m, const BCSettings::Setting& s) : manager(m), setting(s) {}

        BCManager& manager;
        const BCSettings::Setting& setting;
        juce::String id;
        juce::RangedAudioParameter* parameter = nullptr;
        std::atomic<float>* value = nullptr; // the parameter's current value, in its own range
        std::atomic<float> lastFromParameter{0.0f};
        // Set while the model's own value is being written back: the model holds it already, and
        // a setter that acts on every call (the endless count restarts its passes) must not run
        // a second time.
        std::atomic<bool> writingBack{false};
        // Parameter writes begun and ended: equal and unchanged across a look at the model, they
        // show that no parameter write overlapped it.
        std::atomic<juce::uint32> started{0}, finished{0};
    };

    void link(const BCSettings::Setting& setting);

    void dryWetChanged(float) override { updater.trigger(); }
    void byPassActiveChanged(bool) override { updater.trigger(); }
    void smoothChanged(float) override { updater.trigger(); }
    void thresholdChanged(float) override { updater.trigger(); }
    void reversethresholdActiveChanged(bool) override { updater.trigger(); }
    void gridQuantizationChanged(BCGridQuantization) override { updater.trigger(); }
    void gridQuantizationActiveChanged(bool) override { updater.trigger(); }
    void infintiyActiveChanged(bool) override { updater.trigger(); }
    void infinityStepsChanged(unsigned char) override { updater.trigger(); }
    void linkRangeChanged(bool) override { updater.trigger(); }
    void lockActiveChanged(bool) override { updater.trigger(); }
    void selectedCurveChanged(BCCurve::Point::Type) override { updater.trigger(); }
    void complexityChanged(BCComplexity) override { updater.trigger(); }
    void loopLengthChanged(BCLoopLength) override { updater.trigger(); }

    juce::AudioProcessorValueTreeState& parameters;
    BCManager& manager;
    std::vector<std::unique_ptr<Link>> links;
    BCGatedUpdater updater;
    BCConnections connections;

    JUCE_DECLARE_NON_COPYABLE(BCParameterSync)
};
