#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The running pan ramp: JUCE's linear smoothed value, which also pans whole chunks of a stereo
// pair. Each value p of the ramp attenuates the far side by 1 - |p| (the left for p > 0, the right
// otherwise) and leaves the other side as it is.
//
// Stepping the ramp is a chain of additions, one per sample, which no single loop can vectorise.
// Chunks whose ramp arrives inside them are therefore queued and stepped side by side, four at a
// time, each with its own chain; the samples are then scaled in loops that vectorise. Every value
// is the one getNextValue would give, sum for sum.
class BCPanRamp : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
public:
    // As JUCE's, keeping the step it takes, which the chunks need.
    void setTargetValue(float newValue) noexcept;

    // Pans `numSamples` samples of the pair as that many calls of getNextValue would, now or when
    // the queue is next run; returns the last value. The samples must stay in place until
    // panQueued has run.
    float pan(float* left, float* right, int numSamples) noexcept;

    // Pans the queued chunks.
    void panQueued() noexcept;

    // Longest ramp a queued chunk may hold: the longest chunk.
    static constexpr int maxQueuedSteps = 200;

private:
    struct Chunk
    {
        float* left;
        float* right;
        int numSamples;
        float start, step, end;
        int steps; // values summed up before the ramp lands on `end`
    };

    static void panConstant(float* left, float* right, int numSamples, float p) noexcept;
    static void panValues(float* left, float* right, const float* values, int numSamples) noexcept;

    float rampStep = 0.0f;
    Chunk queue[4];
    int queued = 0;
};
