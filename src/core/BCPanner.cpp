#include "BCPanner.h"

#include "BCManager.h"

#include <cmath>

BCPanner::BCPanner(BCManager& owner) : manager(&owner), playhead(&owner.playhead)
{
    // A full chunk, not half of one, until the smoothing first changes.
    panRamp.reset(chunkLength(smooth));
}

int BCPanner::chunkLength(float smoothing) noexcept
{
    if (std::isnan(smoothing))
        smoothing = 0.0f;

    smoothing = juce::jlimit(0.0f, 1.0f, smoothing);
    return (int)(184.0f * smoothing + 16.0f);
}

int BCPanner::rampSteps(float smoothing) noexcept
{
    return (int)std::floor((double)chunkLength(smoothing) * 0.5);
}

void BCPanner::setSmooth(float newSmooth)
{
    // Stored files and MIDI bring this in: keep the last good value for NaN.
    if (std::isnan(newSmooth))
        return;

    newSmooth = juce::jlimit(0.0f, 1.0f, newSmooth);

    const juce::ScopedLock sl(lock);
    if (newSmooth == smooth)
        return;

    smooth = newSmooth;
    panRamp.reset(rampSteps(smooth));
    listeners.call([this](Listener& l) { l.smoothChanged(readLocked(lock, smooth)); });
}

void BCPanner::setThreshold(float newThreshold)
{
    if (std::isnan(newThreshold))
        return;

    newThreshold = juce::jlimit(0.0f, 1.0f, newThreshold);

    const juce::ScopedLock sl(lock);
    if (newThreshold == threshold)
        return;

    threshold = newThreshold;
    listeners.call([this](Listener& l) { l.thresholdChanged(readLocked(lock, threshold)); });
}

void BCPanner::setReverseThresholdActive(bool active)
{
    const juce::ScopedLock sl(lock);
    if (active == reverseThresholdActive)
        return;

    reverseThresholdActive = active;
    listeners.call([this](Listener& l)
                   { l.reversethresholdActiveChanged(readLocked(lock, reverseThresholdActive)); });
}

void BCPanner::setNumChannels(int channels)
{
    const juce::ScopedLock sl(lock);
    numChannels = (juce::uint8)juce::jlimit(0, 255, channels);
}
