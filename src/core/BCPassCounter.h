#pragma once

#include <juce_core/juce_core.h>

// Counts the passes through the loop range that the playback completes in endless mode. The
// playback's place is kept as an absolute sample position, so each pass is counted once, at the
// first reading at or past its end, however long the chunks are and however narrow the range.
// Runs on the audio thread only.
class BCPassCounter
{
public:
    // Called once per block before its readings with the block's start position; `counting` is
    // false while the transport stands or endless mode is off. Counting starts afresh at `start`
    // when it was off or when the playback jumped (a host relocating, the transport restarting).
    void beginBlock(juce::int64 start, bool counting) noexcept;

    // The passes completed between the last reading and one at `position` (a sample position,
    // not wrapped into the loop). A loop of `loopSamples` holds floor(1 / width) whole passes
    // through a range `width` of the curve wide; a pass cut short by the loop's end counts
    // nothing. A reading at or before the last one counts nothing either.
    int advanceTo(juce::int64 position, juce::int64 loopSamples, float width) noexcept;

    // The most a reading moves on from the last while the playback runs on: a chunk of the
    // longest smoothing. Further than this, the playback jumped.
    static constexpr juce::int64 maxStep = 200;

private:
    // Passes completed from the start of loop 0 up to `position`.
    static juce::int64 passesUpTo(juce::int64 position, juce::int64 loopSamples, float width) noexcept;

    juce::int64 last = 0;
    bool following = false;
};
