#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The running pan ramp: JUCE's linear smoothed value, which can also run a chunk of samples of a
// stereo pair at once.
class BCPanRamp : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
public:
    // Pans `numSamples` samples of a stereo pair as `numSamples` calls of getNextValue would: each
    // value p attenuates the far side by 1 - |p| (the left for p > 0, the right otherwise) and
    // leaves the other side as it is. Returns the last value. The values are counted from where
    // the ramp stands rather than summed step by step, so that the loop vectorises; they differ
    // from the summed ones by a few roundings at most, and the ramp still ends on its target.
    float pan(float* left, float* right, int numSamples) noexcept;
};
