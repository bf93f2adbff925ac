#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// On x86 with GCC the functions marked with this are built twice, for AVX2 and for the plain
// instruction set, and the processor's own picks one when the program loads. Elsewhere they are
// built once; so are they under the sanitizers, whose instrumented choosing code would run before
// their runtime is up.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
 #define BC_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
 #define BC_WIDE_VECTORS
#endif

// The audio callback's loops over whole rows of samples. Called on the audio thread: no allocation.
namespace BCSampleLoops
{
// The largest magnitude among `numSamples` samples, 0 for none. A NaN among them gives NaN, wherever
// it stands, so that the gate centres on it.
float peak(const float* samples, int numSamples) noexcept;

// The peak of one channel of a buffer; 0 for a channel it lacks or a buffer marked clear.
float peak(const juce::AudioBuffer<float>& buffer, int channel, int numSamples) noexcept;

// Pans each pair of samples by its pan p: the left is scaled by 1 - p for p > 0, the right by 1 + p
// for p < 0, the other side left as it is. Measures the panned samples on the way: `leftPeak` and
// `rightPeak` become the larger of what they held (0 to start with) and the panned samples' peaks.
void pan(float* left, float* right, const float* pans, int numSamples, float& leftPeak,
         float& rightPeak) noexcept;
} // namespace BCSampleLoops
