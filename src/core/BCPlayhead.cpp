/*
 * Derives sample lengths of a 4/4 bar, its quarter, each loop length and the 64-bar curve from
 * tempo and sample rate, and maps a sample position through the loop range to a place on the
 * curve. The setters shown change fields under the processor's callback lock and raise a kind bit;
 * deliver then hands the listeners one snapshot, calling the callback of each raised kind. Loop
 * ranges are in bars of the curve, kept within 0..64 and snapped to grid steps.
 */
#include "core/BCPlayhead.h"

#include "core/BCManager.h"
#include "core/BCPluginType.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <cmath>
#include <limits>

namespace
{
// A 4/4 bar in samples; the host's time signature is not used.
double barSamples(double bpm, double sampleRate)
{
    // Four quarters of 60 seconds each: 120 bpm at 44100 Hz gives 2 seconds, 88200 samples.
    return 240.0 / bpm * sampleRate;
}

juce::int64 limitPosition(double samples)
{
    const auto limit = (double)BCPlayhead::positionLimit;
    // NaN becomes 0 and the value is clamped before the cast, so the conversion never overflows
    // int64.
    return std::isnan(samples) ? 0 : (juce::int64)juce::jlimit(-limit, limit, samples);
}
} // namespace

BCPlayhead::BCPlayhead(BCProcessor& owner)
    : processor(&owner)
    , listeners(owner.gate)
    , notifier([this](BCNotifier::Bits bits) { deliver(bits); }, BCNotifier::Delivery::atOnce, owner.gate)
{
    // A standalone build has no host to follow.
    switchOffSyncInStandalone();
    // The editor may read the tables before the first prepareToPlay.
    updateTables();
}

bool BCPlayhead::tablesFit(double newBpm, double newSampleRate)
{
    // At 120 bpm and 44100 Hz the shortest loop, a sixteenth of a bar, is 5512.5 samples and the
    // longest, 16 bars, 1411200, both inside the limits.
    const auto bar = barSamples(newBpm, newSampleRate);
    // Written so that NaN fails every test.
    return newBpm > 0.0 && newSampleRate > 0.0 && bar * loopLengthBars[0] >= 1.0 &&
           bar * loopLengthBars[BCLoopLengths::count - 1] <= (double)std::numeric_limits<int>::max();
}

juce::Range<double> BCPlayhead::limitLoopRange(juce::Range<double> range)
{
    constexpr double top = 64.0, minWidth = 1.0;

    auto start = range.getStart(), end = range.getEnd();
    // A NaN start falls back to 0 and a NaN end to 64, the whole curve.
    start = std::isnan(start) ? 0.0 : juce::jlimit(0.0, top, start);
    end = std::isnan(end) ? top : juce::jlimit(0.0, top, end);
    end = juce::jmax(start, end);

    // A range narrower than one bar is widened upward, or shifted down at the top: 63.8..63.9
    // becomes 63..64.
    if (end - start < minWidth)
    {
        end = juce::jmin(start + minWidth, top);
        start = end - minWidth;
    }

    return {start, end};
}

BCPlayhead::ReadWindow BCPlayhead::readWindow() const noexcept
{
    const auto range = loopRange;
    const auto barFloor = (double)samplesPerBarFloor;
    // Bars times samples per bar over the curve's samples: 0..16 with an 88200-sample bar gives 16
    // * 88200 / (64 * 88200) = 0.25. The products pass through float before the division.
    const auto width = (float)((double)(float)((range.getEnd() - range.getStart()) * barFloor) / curveSamples);
    const auto offset = (float)((double)(float)(range.getStart() * barFloor) / curveSamples);

    // Catches a curve length of zero before the tables are set, where the division gives infinity
    // or NaN.
    if (!(width > 0.0f && std::isfinite(width) && std::isfinite(offset)))
        return {};

    return {width, offset};
}

juce::int64 BCPlayhead::loopSamples() const noexcept
{
    // The index is clamped to the last entry, and a length under one sample counts as one, so
    // callers never take a modulo by zero.
    const auto samples = loopLengthSamples[juce::jmin((int)loopLength.load(), BCLoopLengths::count - 1)];
    return samples >= 1.0 ? (juce::int64)juce::jmin(samples, (double)std::numeric_limits<int>::max()) : 1;
}

juce::int64 BCPlayhead::wrapPosition(juce::int64 position, juce::int64 length) noexcept
{
    // The remainder keeps the sign of the position: -3 in a loop of 10 gives -3, moved to 7.
    const auto phase = position % length;
    return phase < 0 ? phase + length : phase;
}

float BCPlayhead::curvePosition(juce::int64 phase, juce::int64 length, ReadWindow window) noexcept
{
    // Inside the first pass fmod would return its argument as it is: it is left out there.
    const float place = (float)phase / (float)length;
    // With width 0.25 and offset 0.5, place 0.1 reads 0.6 and place 0.75 wraps to 0, reading 0.5
    // again.
    return (place < window.width ? place : std::fmod(place, window.width)) + window.offset;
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
    // The curve spans 64 bars; readWindow uses the floored bar length.
    curveSamples = 64.0 * samplesPerBar;
    samplesPerBarFloor = (juce::int64)std::floor(samplesPerBar);
}

void BCPlayhead::setSampleRate(double newSampleRate)
{
    // The host calls this from its own thread while the interface may read a snapshot.
    const juce::ScopedLock sl(processor->getCallbackLock());
    // A rate that does not fit is dropped, but the tables are still recomputed from the values
    // kept.
    if (tablesFit(bpm, newSampleRate))
        sampleRate = newSampleRate;

    updateTables();
}

BCNotifier::Change BCPlayhead::change()
{
    // The lock is held while the returned change lives. It is a juce::CriticalSection and so
    // re-entrant, which lets snapLoopRangeTo call setLoopRange inside its own change.
    return BCNotifier::Change(notifier, processor->getCallbackLock());
}

BCPlayhead::Snapshot BCPlayhead::snapshot() const
{
    const juce::ScopedLock sl(processor->getCallbackLock());
    return {syncToHost, playing, bpm.load(), loopLength.load(), loopRange, position, sampleRate};
}

void BCPlayhead::deliver(BCNotifier::Bits bits)
{
    BCNotifier::tell(
        listeners, bits, snapshot(),
        {{syncKind, [](Listener& l, const Snapshot& s) { l.syncToHostChanged(s.syncToHost); }},
         {transportKind, [](Listener& l, const Snapshot& s) { l.transportChanged(s.playing); }},
         {tempoKind, [](Listener& l, const Snapshot& s) { l.tempoChanged(s.bpm); }},
         {loopLengthKind, [](Listener& l, const Snapshot& s) { l.loopLengthChanged(s.loopLength); }},
         {loopRangeKind, [](Listener& l, const Snapshot& s) { l.loopRangeChanged(s.loopRange); }}});
}

void BCPlayhead::setLoopRange(juce::Range<double> const& range, bool)
{
    const auto changing = change();
    // No comparison with the old range: an equal range notifies too.
    loopRange = limitLoopRange(range);
    updateTables();
    notifier.raise(loopRangeKind);
}

void BCPlayhead::setBpm(double newBpm, bool)
{
    // Tested before locking, which the atomic bpm allows.
    if (newBpm == bpm || !tablesFit(newBpm, sampleRate))
        return;

    const auto changing = change();

    // Keeps the place in the loop; while synchronised the host sets the position next block.
    if (!syncToHost)
        position = limitPosition(std::floor((double)(float)position * bpm / newBpm));

    bpm = newBpm;
    updateBarTables();
    notifier.raise(tempoKind);
}

void BCPlayhead::setPlaying(bool shouldPlay, bool)
{
    const auto changing = change();
    // Starting and stopping both return the position to 0.
    position = 0;
    playing = shouldPlay;
    updateBarTables();
    notifier.raise(transportKind);
}

void BCPlayhead::setLoopLength(BCLoopLength length, bool)
{
    // Indexes loopLengthSamples on the audio thread.
    length = juce::jmin(length, (BCLoopLength)(BCLoopLengths::count - 1));

    // Compared before locking too: an equal value never waits for the audio block.
    if (length != loopLength)
        notifier.assign(processor->getCallbackLock(), loopLength, length, loopLengthKind);
}

void BCPlayhead::setSyncToHost(bool sync, bool notify)
{
    if (sync == syncToHost)
        return;

    const auto changing = change();
    syncToHost = sync;

    // With notify false the flag changes without telling the listeners.
    if (notify)
        notifier.raise(syncKind);
}

void BCPlayhead::editLoopRange(juce::Range<double> const& range)
{
    auto& state = processor->manager.state;
    state.beginNewTransaction();
    setLoopRange(range);
    state.saveState();
}

double BCPlayhead::loopStep(BCGridQuantization grid)
{
    // In floating point: the triplet grids' cells do not divide the curve evenly.
    return 64.0 / (double)BCGlobal::gridCells(grid);
}

juce::Range<double> BCPlayhead::snapLoopRange(juce::Range<double> range, double step)
{
    constexpr double top = 64.0;
    // A non-finite end snaps to 0.
    const auto snap = [step](double v)
    { return std::isfinite(v) ? juce::jlimit(0.0, top, step * std::round(v / step)) : 0.0; };

    double start = snap(range.getStart());
    double end = juce::jmax(start, snap(range.getEnd()));
    // With step 4, 62..63 snaps to 64..64 and is widened down to 60..64.
    if (end - start < step)
    {
        end = juce::jmin(top, start + step);
        start = juce::jmax(0.0, end - step);
    }
    return {start, end};
}

void BCPlayhead::snapLoopRangeTo(BCGridQuantization grid)
{
    // Read and written in one change: an edit of the range in between is not lost.
    const auto changing = change();
    setLoopRange(snapLoopRange(loopRange, loopStep(grid)));
}

std::optional<float> BCPlayhead::tryReadCurvePosition() const
{
    // Only tries the lock: when the audio block holds it, the caller gets nothing instead of
    // waiting.
    const juce::ScopedTryLock tryLock(processor->getCallbackLock());
    if (!tryLock.isLocked())
        return std::nullopt;

    if (!playing)
        return std::numeric_limits<float>::quiet_NaN();

    const auto length = loopSamples();
    return curvePosition(wrapPosition(position, length), length, readWindow());
}

void BCPlayhead::loadState(juce::ValueTree& state)
{
    auto range = BCGlobal::loopRangeDefault;
    // A missing property converts to 0, which keeps the default range.
    const double storedMax = state.getProperty(BCTreeIdentifiers::loopRangeMax);

    if (storedMax != 0.0)
    {
        const double storedMin = state.getProperty(BCTreeIdentifiers::loopRangeMin);
        // A maximum below the minimum is raised to it; limitLoopRange then widens the range.
        range = {storedMin, juce::jmax(storedMax, storedMin)};
    }

    range = limitLoopRange(range);

    // The audio thread must never see half of an old and half of a new range.
    const auto changing = change();
    loopRange = range;
    switchOffSyncInStandalone();
    notifier.raise(loopRangeKind);
}

void BCPlayhead::switchOffSyncInStandalone()
{
    // The lock is taken only when sync has to be turned off.
    if (BCPluginType::isStandalone() && syncToHost)
    {
        const juce::ScopedLock sl(processor->getCallbackLock());
        syncToHost = false;
    }
}
