/*
 * Checks that the processor's host parameters and its BCManager model stay in step in both
 * directions, and across threads. HostLog listens to the processor and records each host
 * notification, counting separately those made on the message thread. The fixture builds a fresh
 * BCProcessor for each test. Host automation must reach the model at once, inside the setting
 * call, even with no message loop running. A change made in the model returns to its parameter
 * once, later, on the message thread, and must never echo back or overwrite newer automation.
 */
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace ids = BCTreeIdentifiers;

namespace
{
// What the host hears of parameter changes, and from which thread.
struct HostLog : juce::AudioProcessorListener
{
    // JUCE may call this on whichever thread changed the parameter, so the map is only touched
    // under the mutex.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++changes[index];
        // The model writes its own changes back to the parameters on the message thread. A nonzero
        // count after pure automation therefore means something was echoed back.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++fromMessageThread;
    }
    // Required override; whole-processor changes are not counted.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    // An index never notified reads as 0, because operator[] inserts it. That includes -1 from
    // indexOf.
    int count(int index)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return changes[index];
    }

    std::mutex mutex;
    std::map<int, int> changes;
    int fromMessageThread = 0;
};

struct BCParameterSyncTest : testing::Test
{
    // Registered before any test code runs, so every notification is recorded. It is removed in
    // the destructor body, which runs before host is destroyed.
    BCParameterSyncTest() { processor.addListener(&host); }
    ~BCParameterSyncTest() override { processor.removeListener(&host); }

    // Looks the parameter up by its ID and returns -1 when no parameter has that ID.
    int indexOf(const juce::String& id)
    {
        for (auto* p : processor.getParameters())
            if (dynamic_cast<juce::RangedAudioParameter*>(p)->paramID == id)
                return p->getParameterIndex();
        return -1;
    }

    BCProcessor processor;
    // Declared after processor, so it is bound only once the processor exists.
    BCManager& m = processor.manager;
    HostLog host;
};

// One automation write and the model state it must produce. Rows share one processor and are
// applied in table order, so each row sees the effects of the rows before it.
struct LinkRow
{
    const char* id;
    // A stepped index is written one higher than the model keeps it. For example, grid 12 gives
    // model index 11, and loop length 9 gives 8.
    float parameterValue;
    // Checked on the test thread after the writer thread has been joined.
    std::function<bool(BCManager&)> modelHolds;
};

// Each parameter a widget's handler passes to the model, with the conversion the handler makes.
const LinkRow links[] = {
    {"dryWetAtt", 0.42f, [](BCManager& m) { return m.dryWet.snapshot().dryWetAmount == 0.42f; }},
    {"smoothAtt", 0.7f, [](BCManager& m) { return m.panner.snapshot().smooth == 0.7f; }},
    {"byPassAtt", 0.0f, [](BCManager& m) { return !m.dryWet.snapshot().byPassActive; }},
    {"keyLockAtt", 1.0f, [](BCManager& m) { return m.curve.settings().lockActive; }},
    {"InfinityButtonAtt", 1.0f, [](BCManager& m) { return m.sequencer.snapshot().infinityActive; }},
    {"InfinityCounterAtt", 17.0f, [](BCManager& m) { return m.sequencer.snapshot().infinitySteps == 17; }},
    {"gridQunatizationAtt", 12.0f,
     [](BCManager& m) { return m.sequencer.snapshot().gridQuantization == 11; }},
    {"gridQunatizationAtt", 1.0f, [](BCManager& m) { return m.sequencer.snapshot().gridQuantization == 0; }},
    {"loopLengthAtt", 9.0f, [](BCManager& m) { return m.playhead.snapshot().loopLength == 8; }},
    {"loopLengthAtt", 1.0f, [](BCManager& m) { return m.playhead.snapshot().loopLength == 0; }},
    {"snapToGridButtonAtt", 0.0f,
     [](BCManager& m) { return !m.sequencer.snapshot().gridQuantizationActive; }},
    {"thresholdSliderAtt", 0.25f, [](BCManager& m) { return m.panner.snapshot().threshold == 0.25f; }},
    {"thresholdReverseButtonAtt", 1.0f,
     [](BCManager& m) { return m.panner.snapshot().reverseThresholdActive; }},
    {"linkRangeButtonAtt", 1.0f, [](BCManager& m) { return m.curve.settings().linkRangeActive; }},
    {"complexModeAtt", 0.0f, [](BCManager& m) { return m.curve.settings().complexity == 0; }},
    {"complexModeAtt", 2.0f, [](BCManager& m) { return m.curve.settings().complexity == 2; }},
    {"editorToolsAtt", 2.0f, [](BCManager& m) { return m.curve.settings().selectedCurve == 2; }},
    {"editorToolsAtt", 0.0f, [](BCManager& m) { return m.curve.settings().selectedCurve == 0; }},
};
} // namespace

// A fresh processor's model must already hold the parameters' values, not its own defaults.
TEST_F(BCParameterSyncTest, ModelStartsFromTheParameters)
{
    // The endless mode's own default is 4 passes; the parameter says 1.
    EXPECT_EQ(m.sequencer.snapshot().infinitySteps, 1);
    // This is an index, so under the table's offset the parameter holds one more.
    EXPECT_EQ(m.sequencer.snapshot().gridQuantization, 7);
    EXPECT_EQ(m.playhead.snapshot().loopLength, 4);
    EXPECT_TRUE(m.dryWet.snapshot().byPassActive);
}

// Each write runs on a new thread that is joined before the check. The model must therefore be
// updated during the parameter write itself, not by a later message.
TEST_F(BCParameterSyncTest, AutomationReachesTheModelAtOnceWithoutAnEditor)
{
    for (const auto& row : links)
    {
        SCOPED_TRACE(row.id);
        // On another thread, as a host automates during playback; no message loop runs.
        std::thread audio([&] { testhelpers::setParameter(processor, row.id, row.parameterValue); });
        audio.join();
        // join orders the writer's stores before this read.
        EXPECT_TRUE(row.modelHolds(m));
    }

    // Nothing of it is written back.
    testhelpers::pumpMessages(100);
    // Only notifications made on the message thread count as echoes; the automation itself was
    // notified on the writer threads.
    EXPECT_EQ(host.fromMessageThread, 0);
}

// The model is changed directly on another thread, and the parameters must follow later on the
// message thread.
TEST_F(BCParameterSyncTest, ModelChangesMadeElsewhereReachTheParametersOnce)
{
    // As learned MIDI commands change the model on the audio thread.
    std::thread audio(
        [&]
        {
            // These setters are called with no message loop running, so their write-back can only
            // be queued here.
            m.dryWet.setDryWet(0.6f);
            m.dryWet.setByPassActive(false);
            m.panner.setSmooth(0.2f);
            m.panner.setThreshold(0.5f);
            m.panner.setReverseThresholdActive(true);
            m.curve.setLockActive(true);
            m.curve.setLinkRangeValuesActive(true);
            m.sequencer.setInfinityActive(true);
            m.sequencer.setInfinitySteps(33);
            // Index 2 should appear as parameter 3. Loop length 1 below should appear as 2, while
            // 33 steps stay 33.
            m.sequencer.setGridQuantization(2);
            m.sequencer.setGridQuantizationActive(false);
            m.playhead.setLoopLength(1);
            m.curve.setComplexity(2);
            m.curve.setSelectedCurve(0);
        });
    audio.join();

    const std::pair<const char*, float> expected[] = {{"dryWetAtt", 0.6f},
                                                      {"byPassAtt", 0.0f},
                                                      {"smoothAtt", 0.2f},
                                                      {"thresholdSliderAtt", 0.5f},
                                                      {"thresholdReverseButtonAtt", 1.0f},
                                                      {"keyLockAtt", 1.0f},
                                                      {"linkRangeButtonAtt", 1.0f},
                                                      {"InfinityButtonAtt", 1.0f},
                                                      {"InfinityCounterAtt", 33.0f},
                                                      {"gridQunatizationAtt", 3.0f},
                                                      {"snapToGridButtonAtt", 0.0f},
                                                      {"loopLengthAtt", 2.0f},
                                                      {"complexModeAtt", 2.0f},
                                                      {"editorToolsAtt", 0.0f}};

    // The write-back is asynchronous, so pump until every parameter matches.
    EXPECT_TRUE(testhelpers::pumpUntil(
        [&]
        {
            for (const auto& [id, value] : expected)
                if (testhelpers::parameterValue(processor, id) != value)
                    return false;
            return true;
        }));
    // This extra pumping gives any duplicate or echoed notification time to arrive before the
    // counts are checked.
    testhelpers::pumpMessages(100);

    for (const auto& [id, value] : expected)
        EXPECT_EQ(host.count(indexOf(id)), 1) << id << ": told to the host once, no echo";
    // The model keeps the value it set; the write-back did not alter it.
    EXPECT_EQ(m.dryWet.snapshot().dryWetAmount, 0.6f);
    EXPECT_EQ(m.playhead.snapshot().loopLength, 1);
}

// Automation floods two parameters while the message thread keeps pumping. A queued write-back
// must never put an older model value over newer automation.
TEST_F(BCParameterSyncTest, AutomationRacingTheWriteBackIsNeverOverwritten)
{
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            // There are 2001 iterations and the last is i = 2000. That gives dry/wet 2000/2000 =
            // 1.0 and loop length 1 + 2000 % 9 = 3, which is model index 2.
            for (int i = 0; i <= 2000; ++i)
            {
                testhelpers::setParameter(processor, ids::dryWetAtt, (float)i / 2000.0f);
                testhelpers::setParameter(processor, ids::loopLengthAtt, (float)(1 + i % 9));
                // Yielding now and then lets the message thread's pumping interleave with the
                // writes.
                if (i % 50 == 0)
                    std::this_thread::yield();
            }
            done = true;
        });

    // Pumping in 1 ms slices gives pending write-backs as many chances as possible to run in the
    // middle of the race.
    while (!done)
        testhelpers::pumpMessages(1);
    audio.join();
    testhelpers::pumpMessages(100);

    // Any message-thread notification means a write-back reached a parameter that only automation
    // should have set.
    EXPECT_EQ(host.fromMessageThread, 0) << "an older model value went back to the host";
    EXPECT_EQ(m.dryWet.snapshot().dryWetAmount, 1.0f);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::dryWetAtt), 1.0f);
    // 2000 % 9 = 2, the index for the last written value 3.
    EXPECT_EQ(m.playhead.snapshot().loopLength, 2000 % 9);
}

// A grid chosen by the host's automation or a learned command moves the loop range onto its cells
// with no editor open; a restored session and a preset keep the range they hold, on the grid or off.
TEST_F(BCParameterSyncTest, AChosenGridMovesTheLoopRangeAndALoadKeepsTheStoredOne)
{
    const auto grid = [](BCProcessor& p) { return p.manager.sequencer.snapshot().gridQuantization; };
    const auto loop = [](BCProcessor& p) { return p.manager.playhead.snapshot().loopRange; };
    // The range lies on 1/16 cells but not on the 16-wide 1/4 cells.
    const juce::Range<double> offTheQuarters{4.0, 20.0};

    // Prepared so that runBlock can process the learned MIDI command.
    processor.prepareToPlay(44100.0, 256);
    // Maps the quantization control to controller 20, which the MIDI message below sends.
    m.midiLearn.setMapping(BCMidiLearn::getIndexForId(BCGlobal::quantizationID), 20);

    // Each chooses the 1/4 grid (index 3, cells of 16) on another thread, as a host's audio thread.
    const std::pair<const char*, std::function<void()>> choices[] = {
        {"host automation", [&] { testhelpers::setParameter(processor, ids::gridQuantizationAtt, 4.0f); }},
        {"learned command",
         [&]
         {
             juce::AudioBuffer<float> buffer(2, 256);
             juce::MidiBuffer midi;
             // Channel 1, controller 20, value 35, which this test expects to select grid index 3.
             midi.addEvent(juce::MidiMessage::controllerEvent(1, 20, 35), 0);
             testhelpers::runBlock(processor, buffer, midi);
         }},
    };
    for (const auto& [how, choose] : choices)
    {
        SCOPED_TRACE(how);
        // Each choice starts from the 1/16 grid (index 7) and the off-quarter range, so both are
        // checked from the same place.
        testhelpers::setParameter(processor, ids::gridQuantizationAtt, 8.0f);
        m.playhead.setLoopRange(offTheQuarters);
        ASSERT_EQ(loop(processor), offTheQuarters) << "on the 1/16 grid already";

        testhelpers::runOnWorkerThread(choose);
        EXPECT_EQ(grid(processor), 3);
        // Choosing the grid moved the range onto the 16-wide cells at once, with no editor open.
        EXPECT_EQ(loop(processor), juce::Range<double>(0.0, 16.0));
        // Whatever this choice queued is run now, so it cannot act during the next choice.
        testhelpers::deliverPending(processor);
    }

    // Saved off the grid, as a state or preset of an older version or an edit on a finer grid left it.
    m.playhead.setLoopRange(offTheQuarters);
    // The grid is still at index 3 from the last choice while the range sits off its cells. The
    // session and preset slot 0 both capture this.
    const auto session = testhelpers::stateBlock(testhelpers::savedTree(processor));
    m.state.savePreset("Off the grid", 0);

    for (const bool fromHostThread : {false, true})
    {
        SCOPED_TRACE(fromHostThread ? "session restored on a host thread" : "session restored");
        BCProcessor restored;
        // A fresh processor starts at index 7, so a grid of 3 afterwards must come from the
        // restore.
        ASSERT_EQ(grid(restored), 7);
        if (fromHostThread)
            testhelpers::runOnWorkerThread([&] { testhelpers::restore(restored, session); });
        else
            testhelpers::restore(restored, session);
        testhelpers::deliverPending(restored);
        testhelpers::pumpMessages(50);
        EXPECT_EQ(grid(restored), 3);
        // A load sets the grid without moving the stored range.
        EXPECT_EQ(loop(restored), offTheQuarters);
    }

    SCOPED_TRACE("preset");
    // The grid and range are changed away from the preset's values first, so the load has to bring
    // both back.
    testhelpers::setParameter(processor, ids::gridQuantizationAtt, 8.0f);
    m.playhead.setLoopRange({0.0, 64.0});
    m.state.loadPreset(0);
    testhelpers::deliverPending(processor);
    testhelpers::pumpMessages(50);
    EXPECT_EQ(grid(processor), 3);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::gridQuantizationAtt), 4.0f);
    // Had the loaded grid moved the range, 4 to 20 would have become 0 to 16.
    EXPECT_EQ(loop(processor), offTheQuarters);
}

// Undoing the tree change must reach the model as well as the parameter.
TEST_F(BCParameterSyncTest, UndoOfAParameterChangeReachesTheModel)
{
    processor.undoManager.beginNewTransaction();
    testhelpers::setParameter(processor, ids::thresholdSliderAtt, 0.2f);
    testhelpers::savedTree(processor); // writes the value into the tree, joining the transaction
    EXPECT_EQ(m.panner.snapshot().threshold, 0.2f);

    ASSERT_TRUE(processor.undoManager.undo());
    // 1.0 is the threshold a fresh processor holds before the change.
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::thresholdSliderAtt), 1.0f);
    EXPECT_EQ(m.panner.snapshot().threshold, 1.0f);
}

// The model is changed and saved at once, with no pumping, so the parameters still hold their old
// values at save time.
TEST_F(BCParameterSyncTest, SavedStateHoldsAModelChangeNotYetWrittenBack)
{
    m.dryWet.setDryWet(0.35f);
    m.sequencer.setGridQuantization(10);

    const auto tree = testhelpers::savedTree(processor);
    BCProcessor restored;
    testhelpers::restore(restored, testhelpers::stateBlock(tree));
    EXPECT_EQ(restored.manager.dryWet.snapshot().dryWetAmount, 0.35f);
    EXPECT_EQ(restored.manager.sequencer.snapshot().gridQuantization, 10);
    // Grid index 10 is stored as parameter 11.
    EXPECT_EQ(testhelpers::parameterValue(restored, ids::gridQuantizationAtt), 11.0f);
}

// A session saved with the step tool and complex dice comes back with both in effect, before any
// editor opens: new points and the dice use what the buttons will show. The host may restore on
// its own thread.
TEST_F(BCParameterSyncTest, RestoredSessionUsesTheCurveToolAndComplexityItStored)
{
    testhelpers::setParameter(processor, ids::editorToolsAtt, 2.0f);
    testhelpers::setParameter(processor, ids::complexModeAtt, 2.0f);
    juce::MemoryBlock block;
    // The two parameters are set directly, so the block holds tool 2 and complexity 2.
    processor.getStateInformation(block);

    for (const bool fromHostThread : {false, true})
    {
        SCOPED_TRACE(fromHostThread);
        BCProcessor restored;
        if (fromHostThread)
            testhelpers::runOnWorkerThread([&] { testhelpers::restore(restored, block); });
        else
            testhelpers::restore(restored, block);

        auto& curve = restored.manager.curve;
        EXPECT_EQ(curve.settings().selectedCurve, 2);
        EXPECT_EQ(curve.settings().complexity, 2);

        // Snapping off, so that the grid does not cap the count.
        restored.manager.sequencer.setGridQuantizationActive(false);
        // With complexity 2 and snapping off, 30 points are expected, each of type 2 from the step
        // tool.
        curve.generateRandomCurve();
        const auto points = testhelpers::pointsOf(curve);
        EXPECT_EQ(points.size(), 30u);
        for (const auto& [pos, val, type, lock] : points)
            EXPECT_EQ(type, 2);
        // Runs whatever the restore queued before the restored processor goes out of scope.
        testhelpers::pumpMessages(50);
    }
}

// Stored values out of the parameters' range are limited to it, and one that is no number keeps the
// default; the model holds what the parameter holds.
TEST_F(BCParameterSyncTest, StoredCurveToolAndComplexityOutOfRangeAreLimited)
{
    struct Row
    {
        const char* stored;
        float expected;
    };
    // Both parameters clamp to 0..2 and round to a step. So 7 and 1e40 give 2, -3 gives 0, 2.4
    // gives 2, and 0.6 gives 1, while nan keeps the default 1.
    const Row rows[] = {{"7", 2.0f},   {"-3", 0.0f},  {"1e40", 2.0f},
                        {"nan", 1.0f}, {"2.4", 2.0f}, {"0.6", 1.0f}};

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        auto tree = testhelpers::savedTree(processor);
        // The same stored text is written into both parameters' saved values.
        for (auto child : tree)
            if (child.hasType("PARAM") && (child["id"].toString() == ids::editorToolsAtt ||
                                           child["id"].toString() == ids::complexModeAtt))
                child.setProperty("value", juce::String(row.stored), nullptr);

        BCProcessor restored;
        testhelpers::restore(restored, testhelpers::stateBlock(tree));
        EXPECT_EQ(testhelpers::parameterValue(restored, ids::editorToolsAtt), row.expected);
        EXPECT_EQ(testhelpers::parameterValue(restored, ids::complexModeAtt), row.expected);
        EXPECT_EQ(restored.manager.curve.settings().selectedCurve, (int)row.expected);
        EXPECT_EQ(restored.manager.curve.settings().complexity, (int)row.expected);
        // Besides the values, the restored processor must still run normally.
        testhelpers::expectWorkingProcessor(restored);
    }
}
