#include "core/BCSampleLoops.h"

#include <cmath>
#include <cstdint>
#include <cstring>


namespace BCSampleLoops
{
namespace
{
// Without its sign bit a float's bit pattern orders magnitudes as integers do, and every NaN lies
// above infinity. An integer maximum vectorises where a float one (which must mind NaNs) does not.
std::int32_t magnitudeBits(float sample) noexcept
{
    std::int32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    return bits & 0x7fffffff;
}

float fromBits(std::int32_t bits) noexcept
{
    float magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    return magnitude;
}
} // namespace

BC_WIDE_VECTORS float peak(const float* samples, int numSamples) noexcept
{
    std::int32_t largest = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto bits = magnitudeBits(samples[i]);
        largest = bits > largest ? bits : largest;
    }
    return fromBits(largest);
}

float peak(const juce::AudioBuffer<float>& buffer, int channel, int numSamples) noexcept
{
    if (channel >= buffer.getNumChannels() || buffer.hasBeenCleared())
        return 0.0f;
    return peak(buffer.getReadPointer(channel), juce::jmin(numSamples, buffer.getNumSamples()));
}

BC_WIDE_VECTORS void pan(float* left, float* right, const float* pans, int numSamples, float& leftPeak,
                         float& rightPeak) noexcept
{
    auto leftLargest = magnitudeBits(leftPeak);
    auto rightLargest = magnitudeBits(rightPeak);

    // (p + |p|) / 2 is p above zero and 0 below, exactly, and unlike a comparison it leaves the loop
    // free to vectorise. The side that is not attenuated is scaled by 1, which leaves it as it was.
    for (int i = 0; i < numSamples; ++i)
    {
        const float p = pans[i];
        const float size = std::abs(p);
        const float l = left[i] * (1.0f - 0.5f * (p + size));
        const float r = right[i] * (1.0f + 0.5f * (p - size));
        left[i] = l;
        right[i] = r;

        const auto lBits = magnitudeBits(l);
        const auto rBits = magnitudeBits(r);
        leftLargest = lBits > leftLargest ? lBits : leftLargest;
        rightLargest = rBits > rightLargest ? rBits : rightLargest;
    }

    leftPeak = fromBits(leftLargest);
    rightPeak = fromBits(rightLargest);
}
} // namespace BCSampleLoops
