#pragma once

#include "core/BCProcessor.h"

#include <cmath>

// What the audio callback's benchmark plays, shared with the test that holds the pan loop to its
// earlier results: a stereo 48 kHz signal through a busy curve, on the effect's own clock.
namespace BenchScene
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

// A second of stereo music stand-in: two detuned sines with a little noise.
inline juce::AudioBuffer<float> makeInput(int numSamples)
{
    juce::AudioBuffer<float> input(numChannels, numSamples);
    juce::Random random(7);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = (float)i / (float)sampleRate;
        input.setSample(0, i, 0.4f * std::sin(2.0f * 3.14159265f * 220.0f * t) + 0.01f * random.nextFloat());
        input.setSample(1, i, 0.3f * std::sin(2.0f * 3.14159265f * 331.0f * t) + 0.01f * random.nextFloat());
    }
    return input;
}

// The effect as a user sets it up: a busy 30-point S-curve, running on its own clock, playing;
// MIDI output on all sixteen channels when `midiOut` is true.
inline void setUp(BCProcessor& processor, int blockSize, float smoothing, bool midiOut)
{
    processor.prepareToPlay(sampleRate, blockSize);
    auto& m = processor.manager;
    m.playhead.setSyncToHost(false, false);
    m.playhead.setPlaying(true);
    m.panner.setSmooth(smoothing);
    m.midiOut.setOutActive(midiOut);

    auto& curve = m.curve;
    curve.removeUnlockedPoints(false);
    for (int i = 0; i < 30; ++i)
        curve.addPoint((float)i / 30.0f, i % 2 == 0 ? 0.1f : 0.9f, 1, false, false);
}
} // namespace BenchScene
