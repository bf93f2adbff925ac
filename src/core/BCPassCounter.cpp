#include "core/BCPassCounter.h"

#include <cmath>

void BCPassCounter::beginBlock(juce::int64 start, bool counting) noexcept
{
    if (!counting)
    {
        following = false;
        return;
    }

    // Running on, the last reading lies within a chunk of the new block's start.
    if (!following || last < start - maxStep || last > start + maxStep)
    {
        last = start;
        following = true;
    }
}

int BCPassCounter::advanceTo(juce::int64 position, juce::int64 loopSamples, float width) noexcept
{
    if (!following || position <= last)
        return 0;

    const auto passes = passesUpTo(position, loopSamples, width) - passesUpTo(last, loopSamples, width);
    last = position;
    return (int)juce::jlimit<juce::int64>(0, std::numeric_limits<int>::max(), passes);
}

juce::int64 BCPassCounter::passesUpTo(juce::int64 position, juce::int64 loopSamples, float width) noexcept
{
    // Loop number and place in the loop, rounded down also before zero (a host's count-in).
    auto loop = position / loopSamples;
    auto phase = position % loopSamples;
    if (phase < 0)
    {
        phase += loopSamples;
        --loop;
    }

    // The place on the range as the pan loop finds it; the pass ends where that wraps round.
    // Monotonic in the phase and at most the whole passes of a loop, so that the count never
    // goes back, not even where the loop ends with a pass cut short.
    const int wholePasses = juce::jmax(1, (int)std::floor(1.0f / width));
    const auto passesInLoop =
        juce::jlimit(0, wholePasses, (int)std::floor(((float)phase / (float)loopSamples) / width));
    return loop * wholePasses + passesInLoop;
}
