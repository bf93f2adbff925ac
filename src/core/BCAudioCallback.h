#pragma once

#include "BCLearnedCommands.h"
#include "BCPassCounter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class BCManager;
class BCPlayhead;
class BCProcessor;

// The steps of the audio callback, in the order it runs them: peaks in, the host's transport, the
// learned commands, the pan along the curve, the pan position out as MIDI, the dry/wet mix, peaks
// out.
class BCAudioCallback
{
public:
    explicit BCAudioCallback(BCProcessor& processor);

    void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages);

private:
    void measurePeaks(const juce::AudioBuffer<float>& buffer, std::atomic<float> (&peaks)[2]) const;
    void followHost();
    void pan(int numSamples);
    void countEndlessPasses(juce::int64 reading, juce::int64 loopSamples, float width);
    void sendPanPosition(juce::MidiBuffer& midi, int numSamples);
    void mixDryWet(juce::AudioBuffer<float>& buffer, int numSamples);

    BCProcessor& processor;
    BCManager& manager;
    BCPlayhead* const playhead;
    juce::AudioBuffer<float>& wetCopy;
    BCLearnedCommands learnedCommands;
    BCPassCounter endlessPasses;
};
