#pragma once

#include "core/BCLearnedCommands.h"
#include "core/BCPassCounter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class BCManager;
class BCPlayhead;
class BCProcessor;

// The steps of the audio callback, in the order it runs them: peaks in, the host's transport, the
// learned commands, the pan along the curve and the dry/wet mix, the pan position out as MIDI, peaks
// out.
class BCAudioCallback
{
public:
    explicit BCAudioCallback(BCProcessor& processor);

    void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages);

private:
    // Returns the second channel's peak (0 without one).
    float measurePeaks(const juce::AudioBuffer<float>& buffer, std::atomic<float> (&peaks)[2]) const;
    // The second peak is kept only for a processor with a second output channel to show it on.
    void storePeaks(std::atomic<float> (&peaks)[2], float first, float second) const;
    // Takes in what the host tells of its position for this block, synchronised or not, so that
    // its clock runs on while the effect runs on its own.
    void readHostPosition();
    void followHost();
    struct PairPeaks
    {
        float left = 0.0f, right = 0.0f;
    };

    // Pans the first two channels of a buffer of `numSamples` samples. Returns whether it did, with
    // the peaks of the two panned channels; a buffer it cannot pan is left as it is.
    bool pan(juce::AudioBuffer<float>& wet, int numSamples, float level, PairPeaks& peaks);
    // Counts the passes that a reading at `reading` completes; when they call for a new curve,
    // `beforeNewCurve` runs first.
    template <typename BeforeNewCurve>
    void countEndlessPasses(juce::int64 reading, juce::int64 loopSamples, float width,
                            BeforeNewCurve&& beforeNewCurve);
    void sendPanPosition(juce::MidiBuffer& midi, int numSamples);

    // The wet gain ramps from the last block's to this one's; the dry signal takes the rest.
    struct WetGains
    {
        float from, to;
    };

    WetGains takeDryWet();
    void mixDryWet(juce::AudioBuffer<float>& buffer, int numSamples, WetGains wet);

    BCProcessor& processor;
    BCManager& manager;
    BCPlayhead* const playhead;
    juce::AudioBuffer<float>& wetCopy;
    BCLearnedCommands learnedCommands;
    BCPassCounter endlessPasses;

    // The host's position as it last told it, and the samples played since. A host may tell it only
    // when it changes (an LV2 host on a change of transport or tempo, JUCE's LV2 wrapper reporting
    // nothing for the blocks between): a block told nothing plays on from it. Until the host tells,
    // JUCE's defaults: stopped at 0, 120 bpm.
    struct ToldPosition
    {
        juce::AudioPlayHead::PositionInfo info;
        juce::int64 samplesSince = 0;
        // Samples at another rate place nothing.
        double sampleRate = 0.0;
    };
    ToldPosition hostPosition;
};
