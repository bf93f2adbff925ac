#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The running pan ramp: JUCE's linear smoothed value, which also gives the pans of a run of chunks
// at once. The ramp's values are a chain of additions, one per sample, as getNextValue makes them,
// sum for sum; written into a row first, they leave the samples to one loop that vectorises, with
// no branch and no member write per sample.
class BCPanRamp : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
public:
    // As JUCE's, keeping the step it takes, which the chunks need.
    void setTargetValue(float newValue) noexcept;

    // Writes the pans of `numSamples` samples (at most maxSamples) cut into chunks of `chunkLength`,
    // the last of which may be shorter. At the start of chunk c the ramp heads for targets[c] and
    // then steps once a sample. A chunk in which the ramp stands still holds its target, a gain
    // within a millionth of silence made silence. Returns the last value of the last chunk in
    // which the ramp moved; `lastPan` when it moved in none.
    float rampChunks(float* pans, int numSamples, int chunkLength, const float* targets,
                     float lastPan) noexcept;

    // The most samples one call ramps: a row of pans that fits on the stack.
    static constexpr int maxSamples = 1024;

private:
    // A ramp that lands inside its chunk: `steps` values, each the last plus `step`, from `value`.
    struct Chain
    {
        float* values;
        float value, step;
        int steps;
    };

    static constexpr int maxChains = 64;
    static constexpr int lanes = 8;
    static void runChains(const Chain* chains, int numChains) noexcept;

    float rampStep = 0.0f;
};
