/*
 * Tests the transport model owned by a BCProcessor's manager: the sample tables it derives from
 * tempo and sample rate, how it rejects or clamps bad tempo, rate, loop length and loop range,
 * which setters notify or wait, and how loadState fills the loop range. Each fixture test builds a
 * fresh processor and attaches a Recorder to the playhead. It drives the playhead through its
 * public setters, then reads results from snapshot() and, for internal tables and the position,
 * through BCModelTestAccess. The standalone and loopStep tests build their own objects.
 */
#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace
{
using testhelpers::Texts;

// Non-finite inputs, fed to the setters and to setLoopRange to show that they are rejected or
// replaced.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Members initialise in declaration order, so the processor exists before the playhead reference
// binds to it and before the Recorder attaches to that playhead.
struct BCPlayheadTest : testing::Test
{
    BCProcessor processor;
    BCPlayhead& playhead = processor.manager.playhead;
    testhelpers::Recorder log{playhead};
};

// Checks every table that derives from one samples-per-bar value. A quarter is bar / 4, the nine
// loop lengths run from 1/16 bar to 16 bars, and the curve spans 64 bars. For example, a bar of
// 88200 gives 5512.5 for loop length 0 and 5644800 for the curve.
void expectTablesFor(const BCPlayhead& playhead, double bar)
{
    EXPECT_DOUBLE_EQ(BCModelTestAccess::samplesPerBar(playhead), bar);
    EXPECT_DOUBLE_EQ(BCModelTestAccess::samplesPerQuarter(playhead), bar / 4.0);
    const double bars[] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 4, 8, 16};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(BCModelTestAccess::loopLengthSamples(playhead, i), bar * bars[i])
            << "loop length " << i;
    EXPECT_DOUBLE_EQ(BCModelTestAccess::curveSamples(playhead), 64.0 * bar);
    EXPECT_EQ(BCModelTestAccess::samplesPerBarFloor(playhead), (juce::int64)std::floor(bar));
}

// A range that the callback can use is finite, lies inside the 64-step curve and is at least one
// step long.
void expectUsableRange(juce::Range<double> r)
{
    EXPECT_TRUE(std::isfinite(r.getStart()) && std::isfinite(r.getEnd()))
        << r.getStart() << " " << r.getEnd();
    EXPECT_GE(r.getStart(), 0.0);
    EXPECT_LE(r.getEnd(), 64.0);
    EXPECT_GE(r.getLength(), 1.0);
}
} // namespace

// 120 bpm is half a second per beat, so a four-beat bar at 44100 Hz is 2 s, or 88200 samples.
TEST_F(BCPlayheadTest, StartsAtOneBarOf120BpmWithTablesAlreadyFilled)
{
    EXPECT_EQ(playhead.snapshot().sampleRate, 44100.0);
    EXPECT_EQ(playhead.snapshot().position, 0);
    EXPECT_EQ(BCModelTestAccess::processor(playhead), &processor);
    EXPECT_TRUE(playhead.snapshot().syncToHost);
    EXPECT_FALSE(playhead.snapshot().playing);
    EXPECT_EQ(playhead.snapshot().bpm, 120.0);
    EXPECT_EQ(playhead.snapshot().loopLength, 4);
    EXPECT_EQ(playhead.snapshot().loopRange, juce::Range<double>(0.0, 64.0));
    EXPECT_EQ(processor.playhead, &playhead);

    // Before any prepareToPlay: 120 bpm at 44100 Hz.
    const double expected[] = {5512.5, 11025, 22050, 44100, 88200, 176400, 352800, 705600, 1411200};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(BCModelTestAccess::loopLengthSamples(playhead, i), expected[i]);
    EXPECT_EQ(BCModelTestAccess::samplesPerBar(playhead), 88200.0);
    EXPECT_EQ(BCModelTestAccess::samplesPerQuarter(playhead), 22050.0);
    EXPECT_EQ(BCModelTestAccess::curveSamples(playhead), 5644800.0);
    EXPECT_EQ(BCModelTestAccess::samplesPerBarFloor(playhead), 88200);
}

// Each bar value is sampleRate * 240 / bpm. For example, 133 bpm at 48000 Hz gives 11520000 / 133
// = 86616.54, whose floor is 86616.
TEST_F(BCPlayheadTest, TablesFollowTempoAndSampleRate)
{
    struct Case
    {
        double bpm, sampleRate, bar;
        juce::int64 barFloor;
    };
    const Case cases[] = {
        {120, 44100, 88200, 88200},           {90, 48000, 128000, 128000},
        {140, 44100, 75600, 75600},           {133, 48000, 86616.541353383, 86616},
        {174, 22050, 30413.793103448, 30413}, {97.5, 88200, 217107.69230769, 217107},
        {10, 192000, 4608000, 4608000},       {999, 8000, 1921.9219219219, 1921},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bpm << " bpm at " << c.sampleRate << " Hz");
        playhead.setBpm(c.bpm);
        playhead.setSampleRate(c.sampleRate); // what prepareToPlay does
        EXPECT_EQ(playhead.snapshot().sampleRate, c.sampleRate);
        EXPECT_NEAR(BCModelTestAccess::samplesPerBar(playhead), c.bar, 1e-6);
        EXPECT_EQ(BCModelTestAccess::samplesPerBarFloor(playhead), c.barFloor);
        // The tables are checked against the computed bar, not the rounded case value, so only
        // their ratios to it are tested.
        expectTablesFor(playhead, BCModelTestAccess::samplesPerBar(playhead));
    }
}

// The curve scale and the bar floor lag behind setBpm: after the change to 60 bpm they still hold
// the 120 bpm values. The sample-rate and transport calls then refresh them at 192000 per bar, so
// the next setBpm(120) leaves the curve at 64 × 192000. setLoopRange finally brings every table to
// 96000.
TEST_F(BCPlayheadTest, TempoAndTransportLeaveCurveScaleUntilTheNextFullUpdate)
{
    playhead.setBpm(60);
    EXPECT_EQ(BCModelTestAccess::samplesPerBar(playhead), 176400.0);
    EXPECT_EQ(BCModelTestAccess::loopLengthSamples(playhead, 0), 11025.0);
    EXPECT_EQ(BCModelTestAccess::curveSamples(playhead), 5644800.0) << "still the 120 bpm scale";
    EXPECT_EQ(BCModelTestAccess::samplesPerBarFloor(playhead), 88200);

    playhead.setSampleRate(48000);
    playhead.setPlaying(true);
    EXPECT_EQ(BCModelTestAccess::samplesPerBar(playhead), 192000.0);

    playhead.setBpm(120);
    EXPECT_EQ(BCModelTestAccess::curveSamples(playhead), 64 * 192000.0);

    playhead.setLoopRange({8, 16});
    expectTablesFor(playhead, 96000);
}

// When it is not synchronised, the position is scaled by from / to. For example, 1000 samples
// going from 120 to 90 bpm gives 1333.33, which becomes 1333. 16777217 is not exact as a float and
// becomes 16777216, which doubles to 33554432.
TEST_F(BCPlayheadTest, TempoChangeKeepsThePlaceInTheLoopWhileRunningOnItsOwn)
{
    struct Case
    {
        juce::int64 position;
        double from, to;
        bool synced;
        juce::int64 expected;
    };
    const Case cases[] = {
        {44100, 120, 60, false, 88200},
        {88200, 60, 120, false, 44100},
        {1000, 120, 90, false, 1333},                 // rounded down
        {44100, 120, 60, true, 44100},                // the host sets it
        {16777217, 120, 60, false, 33554432},         // goes through single precision first
        {3000000000LL, 120, 60, false, 6000000000LL}, // past the int range
        {-4410, 120, 60, false, -8820},               // a host's pre-roll
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position << " at " << c.from << " -> " << c.to);
        // Turning sync off before the first tempo change, and assigning the position only
        // afterwards, makes the case's own start position the one that gets rescaled.
        playhead.setSyncToHost(false, false);
        playhead.setBpm(c.from);
        BCModelTestAccess::position(playhead) = c.position;
        playhead.setSyncToHost(c.synced, false);
        playhead.setBpm(c.to);
        EXPECT_EQ(playhead.snapshot().position, c.expected);
        EXPECT_EQ(playhead.snapshot().bpm, c.to);
    }
}

// Tempo, loop length and sync notify only on a change. setPlaying resets the position to 0 and
// notifies on every call, even with an equal value. setLoopRange also notifies on every call.
TEST_F(BCPlayheadTest, SettersNotifyAsTheyCompare)
{
    playhead.setBpm(120);
    EXPECT_TRUE(log.of("tempoChanged").empty());
    playhead.setBpm(100);
    EXPECT_EQ(log.of("tempoChanged"), Texts{"100"});

    BCModelTestAccess::position(playhead) = 500;
    playhead.setPlaying(false);
    playhead.setPlaying(false);
    EXPECT_EQ(playhead.snapshot().position, 0) << "every transport call restarts";
    EXPECT_EQ(log.of("transportChanged"), (Texts{"false", "false"}));

    playhead.setLoopLength(4);
    playhead.setLoopLength(2);
    EXPECT_EQ(log.of("loopLengthChanged"), Texts{"2"});

    playhead.setSyncToHost(true, true); // already synchronised
    playhead.setSyncToHost(false, false);
    EXPECT_TRUE(log.of("syncToHostChanged").empty());
    EXPECT_FALSE(playhead.snapshot().syncToHost);
    playhead.setSyncToHost(true, true);
    EXPECT_EQ(log.of("syncToHostChanged"), Texts{"true"});

    playhead.setLoopRange({0, 64});
    playhead.setLoopRange({0, 64});
    EXPECT_EQ(log.count("loopRangeChanged"), 2) << "the range notifies on every call";
}

// A thread holds the processor's callback lock, standing in for a running audio block. Setters
// given their current values return at once, while a real change blocks until the lock is
// released.
TEST_F(BCPlayheadTest, SettersWaitForTheAudioBlockButEqualValuesDoNot)
{
    juce::WaitableEvent locked, release;
    std::thread audio(
        [&]
        {
            const juce::ScopedLock sl(processor.getCallbackLock());
            locked.signal();
            // Held until the checks below are done, however long a busy machine takes for them.
            release.wait();
        });
    // The setter threads start only once the lock is surely held; otherwise the change could
    // finish first and the check on it would mean nothing.
    EXPECT_TRUE(locked.wait(5000));

    std::atomic<bool> equalDone{false}, changed{false};
    std::thread equal(
        [&]
        {
            // Compared before locking: these return while the block runs.
            playhead.setBpm(120);
            playhead.setLoopLength(4);
            playhead.setSyncToHost(true, true);
            equalDone = true;
        });
    std::thread change(
        [&]
        {
            playhead.setLoopLength(1);
            changed = true;
        });

    // pumpUntil waits for the equal-value thread; since the change thread started at the same
    // time, it has had that long to finish, yet must not have.
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return equalDone.load(); }));
    EXPECT_FALSE(changed) << "a change waits for the audio callback lock";
    // The release comes before the joins, because the change thread cannot get the lock until then
    // and joining it first would hang.
    release.signal();
    audio.join();
    equal.join();
    change.join();
    EXPECT_TRUE(changed);
    EXPECT_EQ(playhead.snapshot().loopLength, 1);
}

// Index 8 is the last of the nine table entries, so anything above it clamps to 8. The table
// lookup stays finite for every result.
TEST_F(BCPlayheadTest, LoopLengthOutsideTheTableIsClamped)
{
    const std::pair<int, int> cases[] = {{0, 0}, {8, 8}, {9, 8}, {200, 8}, {255, 8}, {3, 3}};
    for (auto [in, out] : cases)
    {
        playhead.setLoopLength((BCLoopLength)in);
        EXPECT_EQ(playhead.snapshot().loopLength, out) << in;
        EXPECT_TRUE(
            std::isfinite(BCModelTestAccess::loopLengthSamples(playhead, playhead.snapshot().loopLength)));
    }
}

// Zero, negative, non-finite and extreme values are ignored: bpm, rate, position and tables keep
// their 120 bpm, 44100 Hz values. 1e-300 and 1e12 bpm, and 1e-3 and 1e300 Hz, count as bad.
TEST_F(BCPlayheadTest, BadTempoAndSampleRateAreIgnored)
{
    playhead.setSyncToHost(false, false);
    BCModelTestAccess::position(playhead) = 44100;

    for (double bad : {0.0, -0.0, -120.0, nanValue, inf, -inf, 1e-300, 1e12})
    {
        SCOPED_TRACE(bad);
        playhead.setBpm(bad);
        EXPECT_EQ(playhead.snapshot().bpm, 120.0);
        EXPECT_EQ(playhead.snapshot().position, 44100);
        expectTablesFor(playhead, 88200);
    }
    for (double bad : {0.0, -44100.0, nanValue, inf, -inf, 1e-3, 1e300})
    {
        SCOPED_TRACE(bad);
        playhead.setSampleRate(bad);
        EXPECT_EQ(playhead.snapshot().sampleRate, 44100.0);
        expectTablesFor(playhead, 88200);
    }
    // Pumping first lets any queued notification reach the log before the check that it is empty.
    testhelpers::pumpMessages();
    EXPECT_TRUE(log.of("tempoChanged").empty());

    // Every table entry converts to a whole number of samples the callback can divide by.
    for (double bpm : {10.0, 999.0})
        for (double rate : {8000.0, 44100.0, 384000.0})
        {
            playhead.setBpm(bpm);
            playhead.setSampleRate(rate);
            EXPECT_GE((int)BCModelTestAccess::loopLengthSamples(playhead, 0), 1);
            EXPECT_GT((int)BCModelTestAccess::loopLengthSamples(playhead, 8), 0);
            EXPECT_GE(BCModelTestAccess::samplesPerBarFloor(playhead), 1);
        }
}

// Going from 120 to 1 bpm would multiply the position by 120, which would be 60 times the limit;
// the result is clamped to positionLimit.
TEST_F(BCPlayheadTest, RescaledPositionStaysWithinItsLimit)
{
    playhead.setSyncToHost(false, false);
    BCModelTestAccess::position(playhead) = BCPlayhead::positionLimit / 2;
    playhead.setBpm(1);
    EXPECT_EQ(playhead.snapshot().position, BCPlayhead::positionLimit);

    // Room left for the callback to keep counting blocks.
    EXPECT_LT(playhead.snapshot().position, std::numeric_limits<juce::int64>::max() - (juce::int64)1e15);
}

// The loop range is counted in curve steps from 0 to 64. A range that is empty or reversed becomes
// one step from its start, an end or start past 64 gives 63..64, NaN falls back to the whole
// curve, and 10..10.5 widens to 10..11.
TEST_F(BCPlayheadTest, LoopRangeStaysInsideTheCurveAndAtLeastOneStepWide)
{
    struct Case
    {
        double start, end;
        juce::Range<double> expected;
    };
    const Case cases[] = {
        {0, 64, {0, 64}},        {10, 20, {10, 20}},
        {19, 20, {19, 20}},      {-5, 70, {0, 64}},
        {40, 40, {40, 41}},      {40, 20, {40, 41}},
        {64, 64, {63, 64}},      {63.5, 64, {63, 64}},
        {80, 90, {63, 64}},      {-9, -3, {0, 1}},
        {10, 10.5, {10, 11}},    {-inf, inf, {0, 64}},
        {nanValue, 10, {0, 64}}, {nanValue, nanValue, {0, 64}},
        {inf, inf, {63, 64}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        playhead.setLoopRange(juce::Range<double>(c.start, c.end));
        EXPECT_EQ(playhead.snapshot().loopRange, c.expected);
        expectUsableRange(playhead.snapshot().loopRange);

        // What the callback does with it: a place inside the range, never NaN.
        const double width = playhead.snapshot().loopRange.getLength() / 64.0;
        EXPECT_TRUE(std::isfinite(std::fmod(0.3, width)));
    }
}

// loadState takes loopRangeMin and loopRangeMax from the tree. A missing value or a max of 0 gives
// the whole curve, and text reads as 0; the result is then clamped as setLoopRange clamps.
TEST_F(BCPlayheadTest, LoadStateReadsTheRangeWithItsFallbacks)
{
    namespace ids = BCTreeIdentifiers;
    struct Case
    {
        juce::var min, max;
        juce::Range<double> expected;
    };
    const Case cases[] = {
        {{}, {}, {0, 64}},       // a new instance's empty state
        {8.0, 0.0, {0, 64}},     // a max of 0 means none stored
        {8.0, 24.0, {8, 24}},    //
        {40.0, 20.0, {40, 41}},  // max below min: one step wide
        {-10.0, 100.0, {0, 64}}, //
        {"abc", "xyz", {0, 64}}, // text reads as 0
        {12, 13.5, {12, 13.5}},  // ints and doubles alike
        {64.0, 64.0, {63, 64}},  //
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.min.toString() << ".." << c.max.toString());
        juce::ValueTree state(ids::noAutoParent);
        if (!c.min.isVoid())
            state.setProperty(ids::loopRangeMin, c.min, nullptr);
        if (!c.max.isVoid())
            state.setProperty(ids::loopRangeMax, c.max, nullptr);

        // Starting from 1..2 means a result of 0..64 can only come from the load. Clearing the log
        // afterwards leaves only the load's own notification.
        playhead.setLoopRange({1, 2});
        // The sentinel -1 survives the load, which shows that loadState recomputes no tables.
        BCModelTestAccess::curveSamples(playhead) = -1.0; // loading leaves the tables alone
        log.clear();

        playhead.loadState(state);
        EXPECT_EQ(playhead.snapshot().loopRange, c.expected);
        EXPECT_EQ(log.of("loopRangeChanged"), Texts{testhelpers::Recorder::text(c.expected)});
        EXPECT_EQ(BCModelTestAccess::curveSamples(playhead), -1.0);
    }
    EXPECT_TRUE(playhead.snapshot().syncToHost) << "the plug-in keeps following the host";
}

// In the standalone wrapper the playhead starts unsynced. After setSyncToHost(true, false) and a
// load it is still off, with no syncToHostChanged logged and a single loopRangeChanged from the
// load.
TEST(BCPlayheadStandalone, NeverStartsOrLoadsSynchronised)
{
    testhelpers::ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);
    BCProcessor processor;
    auto& playhead = processor.manager.playhead;
    EXPECT_FALSE(playhead.snapshot().syncToHost);

    testhelpers::Recorder log{playhead};
    playhead.setSyncToHost(true, false);
    juce::ValueTree state(BCTreeIdentifiers::noAutoParent);
    playhead.loadState(state);
    EXPECT_FALSE(playhead.snapshot().syncToHost);
    EXPECT_TRUE(log.of("syncToHostChanged").empty()) << "switched off silently";
    EXPECT_EQ(log.count("loopRangeChanged"), 1);
}

// loopStep clamps the grid index to 0..11 and divides 64 by that quantization value. Multiplying
// back to exactly 64 shows that a whole number of steps fills the curve for every entry.
TEST(BCPlayheadLoopStep, EveryGridIndexGivesAStepThatDividesTheCurve)
{
    for (const int grid : {-100, -1, 0, 1, 2, 7, 8, 11, 12, 1000})
    {
        const double step = BCPlayhead::loopStep(grid);
        const int index = juce::jlimit(0, 11, grid);
        EXPECT_EQ(step, 64.0 / BCGlobal::BCGridQuantizationValues[index]) << grid;
        EXPECT_EQ(step * BCGlobal::BCGridQuantizationValues[index], 64.0) << grid;
    }
}
