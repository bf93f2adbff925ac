#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The running pan ramp: JUCE's linear smoothed value, which also gives the pans of a run of chunks
// at once. A long ramp's values are a chain of additions, one per sample, as getNextValue makes
// them, sum for sum; a short one's are computed straight from its start. Written into a row first,
// they leave the samples to one loop that vectorises, with no branch and no member write per
// sample.
class BCPanRamp : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
public:
    // As JUCE's, keeping the step it takes, which the chunks need.
    void setTargetValue(float newValue) noexcept;

    // As JUCE's, keeping the number of steps a ramp takes.
    void reset(int numSteps) noexcept
    {
        SmoothedValue::reset(numSteps);
        stepsPerRamp = numSteps;
    }

    // Writes the pans of `numSamples` samples (at most maxSamples) cut into chunks of `chunkLength`,
    // the last of which may be shorter. At the start of chunk c the ramp heads for targets[c] and
    // then steps once a sample. A chunk in which the ramp stands still holds its target, a gain
    // within a millionth of silence made silence. Returns the last value of the last chunk in
    // which the ramp moved; `lastPan` when it moved in none.
    float rampChunks(float* pans, int numSamples, int chunkLength, const float* targets,
                     float lastPan) noexcept;

    // The most samples one call ramps: a row of pans that fits on the stack.
    static constexpr int maxSamples = 1024;

    // A ramp of at most this many steps inside a chunk takes each value as start + n * step, not
    // as a chain of sums. The chain's roundings add up to at most half a unit in the last place a
    // step (2^-25 for pans below 1); the direct value rounds twice, by less than 2^-23 + 2^-25; and
    // a gain 1 - |pan| made from either rounds by 2^-24 at most. So pans, and the gains made from
    // them, stay within `directTolerance` (about 7e-7) of the chain's.
    static constexpr int directSteps = 16;
    static constexpr float directTolerance = directSteps * 0x1p-25f + 0x1p-22f;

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

    // The ramp's pans for whole chunks while it stands still at the start of each and every ramp
    // is short and lands inside its chunk, as at the least smoothing. Returns how many chunks it
    // wrote: all of them, or none when a ramp would not land or is still running.
    int rampLandingChunks(float* pans, int numChunks, int chunkLength, const float* targets,
                          float& lastPan) noexcept;

    float rampStep = 0.0f;
    int stepsPerRamp = 0;
};
