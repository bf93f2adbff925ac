/*
 * Holds the pan smoothing, threshold and reverse switch under one lock. Setters drop NaN, clamp to
 * 0..1 and go through the notifier. Listeners are told at once on the message thread, and at its
 * next turn from other threads.
 */
#include "core/BCPanner.h"

#include "core/BCManager.h"

#include <cmath>

BCPanner::BCPanner(BCManager& owner)
    : manager(&owner)
    , playhead(&owner.playhead)
    , listeners(owner.gate)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::atOnce, owner.gate)
{
    // A full chunk, not half of one, until the smoothing first changes.
    panRamp.reset(chunkLength(smooth));
}

// Maps smoothing 0..1 linearly onto minChunkLength..minChunkLength+184 samples, truncating, and
// treats NaN as 0. Smoothing 0.5 gives minChunkLength+92.
int BCPanner::chunkLength(float smoothing) noexcept
{
    if (std::isnan(smoothing))
        smoothing = 0.0f;

    smoothing = juce::jlimit(0.0f, 1.0f, smoothing);
    return (int)(184.0f * smoothing + (float)minChunkLength);
}

int BCPanner::rampSteps(float smoothing) noexcept
{
    // Half a chunk, rounded down: a 101-sample chunk gives 50 ramp steps.
    return (int)std::floor((double)chunkLength(smoothing) * 0.5);
}

void BCPanner::setSmooth(float newSmooth)
{
    // Stored files and MIDI bring this in: keep the last good value for NaN.
    if (std::isnan(newSmooth))
        return;

    newSmooth = juce::jlimit(0.0f, 1.0f, newSmooth);

    const auto changing = change();
    // The ramp is reset only when assign reports a change, so an equal value leaves a running ramp
    // untouched.
    if (notifier.assign(lock, smooth, newSmooth, smoothKind))
        panRamp.reset(rampSteps(smooth));
}

void BCPanner::setThreshold(float newThreshold)
{
    if (std::isnan(newThreshold))
        return;

    newThreshold = juce::jlimit(0.0f, 1.0f, newThreshold);

    notifier.assign(lock, threshold, newThreshold, thresholdKind);
}

void BCPanner::setReverseThresholdActive(bool active)
{
    notifier.assign(lock, reverseThresholdActive, active, reverseKind);
}

void BCPanner::setNumChannels(int channels)
{
    const juce::ScopedLock sl(lock);
    // Neither stored nor notified through the notifier, only clamped to fit a byte: 300 becomes
    // 255.
    numChannels = (juce::uint8)juce::jlimit(0, 255, channels);
}

BCPanner::Snapshot BCPanner::snapshot() const
{
    const juce::ScopedLock sl(lock);
    return {smooth, threshold, reverseThresholdActive, lastPan};
}

void BCPanner::deliver(BCNotifier::Bits bits)
{
    BCNotifier::tell(
        listeners, bits, snapshot(),
        {{smoothKind, [](Listener& l, const Snapshot& s) { l.smoothChanged(s.smooth); }},
         {thresholdKind, [](Listener& l, const Snapshot& s) { l.thresholdChanged(s.threshold); }},
         {reverseKind,
          [](Listener& l, const Snapshot& s) { l.reversethresholdActiveChanged(s.reverseThresholdActive); }}});
}
