#include "BCPlayhead.h"

#include "BCPluginType.h"
#include "BCProcessor.h"
#include "BCTreeIdentifiers.h"

#include <cmath>
#include <limits>

namespace
{
// A 4/4 bar in samples; the host's time signature is not used.
double barSamples(double bpm, double sampleRate)
{
    return 240.0 / bpm * sampleRate;
}

juce::int64 limitPosition(double samples)
{
    const auto limit = (double)BCPlayhead::positionLimit;
    return std::isnan(samples) ? 0 : (juce::int64)juce::jlimit(-limit, limit, samples);
}
} // namespace

BCPlayhead::BCPlayhead(BCProcessor& owner) : processor(&owner)
{
    switchOffSyncInStandalone();
    // The editor may read the tables before the first prepareToPlay.
    updateTables();
}

bool BCPlayhead::tablesFit(double newBpm, double newSampleRate)
{
    const auto bar = barSamples(newBpm, newSampleRate);
    // Written so that NaN fails every test.
    return newBpm > 0.0 && newSampleRate > 0.0 && bar * loopLengthBars[0] >= 1.0 &&
           bar * loopLengthBars[BCLoopLengths::count - 1] <= (double)std::numeric_limits<int>::max();
}

juce::Range<double> BCPlayhead::limitLoopRange(juce::Range<double> range)
{
    constexpr double top = 64.0, minWidth = 1.0;

    auto start = range.getStart(), end = range.getEnd();
    start = std::isnan(start) ? 0.0 : juce::jlimit(0.0, top, start);
    end = std::isnan(end) ? top : juce::jlimit(0.0, top, end);
    end = juce::jmax(start, end);

    if (end - start < minWidth)
    {
        end = juce::jmin(start + minWidth, top);
        start = end - minWidth;
    }

    return {start, end};
}

void BCPlayhead::updateBarTables()
{
    const auto bar = barSamples(bpm, sampleRate);
    samplesPerBar = bar;
    samplesPerQuarter = 0.25 * bar;

    for (int i = 0; i < BCLoopLengths::count; ++i)
        loopLengthSamples[i] = bar * loopLengthBars[i];
}

void BCPlayhead::updateTables()
{
    updateBarTables();
    curveSamples = 64.0 * samplesPerBar;
    samplesPerBarFloor = (juce::int64)std::floor(samplesPerBar);
}

void BCPlayhead::setSampleRate(double newSampleRate)
{
    if (tablesFit(bpm, newSampleRate))
        sampleRate = newSampleRate;

    updateTables();
}

void BCPlayhead::setLoopRange(juce::Range<double> const& range, bool)
{
    const juce::ScopedLock sl(processor->getCallbackLock());
    loopRange = limitLoopRange(range);
    updateTables();
    listeners.call([this](Listener& l)
                   { l.loopRangeChanged(readLocked(processor->getCallbackLock(), loopRange)); });
}

void BCPlayhead::setBpm(double newBpm, bool)
{
    if (newBpm == bpm || !tablesFit(newBpm, sampleRate))
        return;

    const juce::ScopedLock sl(processor->getCallbackLock());

    // Keeps the place in the loop; while synchronised the host sets the position next block.
    if (!syncToHost)
        position = limitPosition(std::floor((double)(float)position * bpm / newBpm));

    bpm = newBpm;
    if (juce::MessageManager::existsAndIsCurrentThread())
        notifyTempo();
    else
        tempoUpdate.add();
    updateBarTables();
}

void BCPlayhead::notifyTempo()
{
    listeners.call([this](Listener& l) { l.tempoChanged(readLocked(processor->getCallbackLock(), bpm)); });
}

void BCPlayhead::setPlaying(bool shouldPlay, bool)
{
    const juce::ScopedLock sl(processor->getCallbackLock());
    position = 0;
    playing = shouldPlay;
    listeners.call([this](Listener& l)
                   { l.transportChanged(readLocked(processor->getCallbackLock(), playing)); });
    updateBarTables();
}

void BCPlayhead::setLoopLength(BCLoopLength length, bool)
{
    // Indexes loopLengthSamples on the audio thread.
    length = juce::jmin(length, (BCLoopLength)(BCLoopLengths::count - 1));

    if (length == loopLength)
        return;

    const juce::ScopedLock sl(processor->getCallbackLock());
    loopLength = length;
    listeners.call([this](Listener& l)
                   { l.loopLengthChanged(readLocked(processor->getCallbackLock(), loopLength)); });
}

void BCPlayhead::setSyncToHost(bool sync, bool notify)
{
    if (sync == syncToHost)
        return;

    const juce::ScopedLock sl(processor->getCallbackLock());
    syncToHost = sync;

    if (notify)
        listeners.call([this](Listener& l)
                       { l.syncToHostChanged(readLocked(processor->getCallbackLock(), syncToHost)); });
}

void BCPlayhead::loadState(juce::ValueTree& state)
{
    auto range = BCGlobal::loopRangeDefault;
    const double storedMax = state.getProperty(BCTreeIdentifiers::loopRangeMax);

    if (storedMax != 0.0)
    {
        const double storedMin = state.getProperty(BCTreeIdentifiers::loopRangeMin);
        range = {storedMin, juce::jmax(storedMax, storedMin)};
    }

    range = limitLoopRange(range);

    {
        // The audio thread must never see half of an old and half of a new range.
        const juce::ScopedLock sl(processor->getCallbackLock());
        loopRange = range;
    }

    switchOffSyncInStandalone();
    listeners.call([this](Listener& l)
                   { l.loopRangeChanged(readLocked(processor->getCallbackLock(), loopRange)); });
}

void BCPlayhead::switchOffSyncInStandalone()
{
    if (BCPluginType::isStandalone() && syncToHost)
    {
        const juce::ScopedLock sl(processor->getCallbackLock());
        syncToHost = false;
    }
}
