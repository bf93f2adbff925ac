/*
 * Tests when and how the model objects tell their listeners about changes. In the first test,
 * every listener callback tries each audio lock from a second thread, proving no listener runs
 * while one is held. A typed test changes each notifying object repeatedly on a worker thread. It
 * then checks that the message thread delivers each kind once, with the final value, and runs the
 * curve view's repaint only there. The last test reads every object's snapshot after its setters.
 * Lock access goes through BCModelTestAccess and BCCurveTestAccess, which expose members no public
 * operation reaches.
 */
#include "BCModelTestAccess.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Whether another thread, as the audio thread would, can take the lock right now.
bool freeForAnotherThread(const juce::CriticalSection& lock)
{
    // The attempt must come from another thread: a juce::CriticalSection is re-entrant, so the
    // current thread would get it even while holding it.
    bool taken = false;
    std::thread other(
        [&]
        {
            taken = lock.tryEnter();
            if (taken)
                lock.exit();
        });
    // Joining before reading taken makes the other thread's write visible here.
    other.join();
    return taken;
}

// Listens to every object whose lock the audio thread takes and notes, in each callback, whether
// that lock was free and whether the callback counted as a delivery.
struct LockProbe : BCPlayhead::Listener,
                   BCPanner::Listener,
                   BCDryWet::Listener,
                   BCSequencer::Listener,
                   BCCurve::Listener
{
    // Each connect result is added to connections, which the probe keeps for as long as it exists.
    explicit LockProbe(BCProcessor& p) : processor(p), m(p.manager)
    {
        connections += m.playhead.listeners.connect(this);
        connections += m.panner.listeners.connect(this);
        connections += m.dryWet.listeners.connect(this);
        connections += m.sequencer.listeners.connect(this);
        connections += m.curve.listeners.connect(this);
    }

    // allFree and insideDelivery only ever go from true to false, so one bad callback stays
    // visible after the loop. The test resets calls before each change.
    void check()
    {
        ++calls;
        insideDelivery = insideDelivery && BCDelivery::inProgress();
        // The processor's callback lock plus the locks of the panner, dry/wet, sequencer and
        // curve, each tried from another thread.
        const juce::CriticalSection* locks[] = {
            &processor.getCallbackLock(), &BCModelTestAccess::lock(m.panner),
            &BCModelTestAccess::lock(m.dryWet), &BCModelTestAccess::lock(m.sequencer),
            &BCCurveTestAccess::lock(m.curve)};
        for (const auto* lock : locks)
            allFree = allFree && freeForAnotherThread(*lock);
    }

    // Every callback of every interface runs the same probe, so whichever notification a change
    // produces gets checked.
    void tempoChanged(double) override { check(); }
    void transportChanged(bool) override { check(); }
    void syncToHostChanged(bool) override { check(); }
    void loopLengthChanged(BCLoopLength) override { check(); }
    void loopRangeChanged(juce::Range<double> const&) override { check(); }
    void smoothChanged(float) override { check(); }
    void thresholdChanged(float) override { check(); }
    void reversethresholdActiveChanged(bool) override { check(); }
    void dryWetChanged(float) override { check(); }
    void byPassActiveChanged(bool) override { check(); }
    void acrossStateChanged(bool) override { check(); }
    void gridQuantizationChanged(BCGridQuantization) override { check(); }
    void gridQuantizationActiveChanged(bool) override { check(); }
    void infintiyActiveChanged(bool) override { check(); }
    void infinityStepsChanged(unsigned char) override { check(); }
    void valuesRangeChanged(juce::Range<float>) override { check(); }
    void linkRangeChanged(bool) override { check(); }
    void lockActiveChanged(bool) override { check(); }
    void resetLockChanged() override { check(); }
    void selectedCurveChanged(BCCurve::Point::Type) override { check(); }
    void complexityChanged(BCComplexity) override { check(); }
    void fixedRangePositionChanged(float) override { check(); }
    void triggerCurveShapeChanged(BCShapes) override { check(); }

    BCProcessor& processor;
    BCManager& m;
    int calls = 0;
    bool allFree = true;
    bool insideDelivery = true;
    BCConnections connections;
};
} // namespace

// A listener may be slow or call back into the model: it never runs inside a lock that the audio
// callback takes, whichever setter or operation told it, and however the caller held the lock.
TEST(BCNotifier, ListenersRunAfterEveryAudioLockIsReleased)
{
    BCProcessor processor;
    auto& m = processor.manager;
    LockProbe probe(processor);

    // Each entry pairs a name, shown through SCOPED_TRACE on failure, with one change to make.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"tempo", [&] { m.playhead.setBpm(97.0); }},
        {"transport", [&] { m.playhead.setPlaying(true); }},
        {"sync", [&] { m.playhead.setSyncToHost(!m.playhead.snapshot().syncToHost, true); }},
        {"loop length", [&] { m.playhead.setLoopLength(2); }},
        {"loop range",
         [&] {
             m.playhead.setLoopRange({2.0, 30.0});
         }},
        {"smoothing", [&] { m.panner.setSmooth(0.7f); }},
        {"threshold", [&] { m.panner.setThreshold(0.3f); }},
        {"reverse", [&] { m.panner.setReverseThresholdActive(true); }},
        {"dry/wet", [&] { m.dryWet.setDryWet(0.4f); }},
        {"bypass", [&] { m.dryWet.setByPassActive(false); }},
        {"across", [&] { m.dryWet.setAcrossActive(true); }},
        {"grid", [&] { m.sequencer.setGridQuantization(3); }},
        {"snap", [&] { m.sequencer.setGridQuantizationActive(false); }},
        {"endless", [&] { m.sequencer.setInfinityActive(true); }},
        {"passes", [&] { m.sequencer.setInfinitySteps(9); }},
        {"value range",
         [&] {
             m.curve.setValuesRange({0.2f, 0.6f});
         }},
        {"fixed range", [&] { m.curve.setFixedRangePosition(0.5f); }},
        {"link", [&] { m.curve.setLinkRangeValuesActive(true); }},
        {"lock", [&] { m.curve.setLockActive(true); }},
        {"reset lock", [&] { m.curve.resetLock(); }},
        {"curve type", [&] { m.curve.setSelectedCurve(2); }},
        {"complexity", [&] { m.curve.setComplexity(2); }},
        {"shape", [&] { m.curve.setCurveShape(BCShapes::rectangle); }},
        {"dice", [&] { m.curve.generateRandomCurve(); }},
        {"toggle under the object's own change",
         [&]
         {
             // The change() result is held while the setter runs: the case where the caller is
             // already inside the object's own change.
             const auto changing = m.dryWet.change();
             m.dryWet.setByPassActive(!m.dryWet.snapshot().byPassActive);
         }},
        {"range command under the curve's change",
         [&]
         {
             const auto changing = m.curve.change();
             m.curve.setValuesRange({m.curve.settings().valuesRange.getStart(), 0.9f});
         }},
        {"state load", [&] { m.state.loadState(); }},
    };

    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE(name);
        probe.calls = 0;
        change();
        // Counted right after the change with no message pump: on the message thread, listeners
        // are told before the setter returns.
        EXPECT_GT(probe.calls, 0) << "told at once on the message thread";
    }
    // Checked once after all changes; allFree can only fall, so any failing change shows here.
    EXPECT_TRUE(probe.allFree) << "a listener ran while an audio lock was held";
    EXPECT_TRUE(probe.insideDelivery);
    // Once every change has returned, no delivery may still be marked in progress.
    EXPECT_FALSE(BCDelivery::inProgress());
}

// ---- changes made off the message thread -------------------------------------------------------

namespace
{
using testhelpers::Texts;

// One model object that notifies: how another thread (the audio thread, host automation, a learned
// command) changes the same things of it more than once, what its listeners must hear of that (each
// kind once, with the value found at delivery), and how often the curve view's repaint runs.
struct PlayheadChanges
{
    static constexpr const char* name = "Playhead";
    static BCPlayhead& model(BCManager& m) { return m.playhead; }
    static void change(BCManager& m)
    {
        for (double bpm : {100.0, 110.0, 130.0})
            m.playhead.setBpm(bpm);
        m.playhead.setPlaying(true);
        m.playhead.setPlaying(false);
        m.playhead.setLoopLength(1);
        m.playhead.setLoopLength(6);
    }
    // Only the last value of each kind is heard: setPlaying(true) then false is heard as false
    // alone. The expected order is the delivery order, which differs from the order of the
    // setters.
    static Texts heard() { return {"transportChanged false", "tempoChanged 130", "loopLengthChanged 6"}; }
    // How many times the curve view's repaint callback should run in one delivery; only the curve
    // expects one.
    static constexpr int repaints = 0;
};

struct PannerChanges
{
    static constexpr const char* name = "Panner";
    static BCPanner& model(BCManager& m) { return m.panner; }
    static void change(BCManager& m)
    {
        m.panner.setSmooth(0.2f);
        m.panner.setSmooth(0.6f);
        m.panner.setThreshold(0.4f);
        m.panner.setThreshold(0.7f);
    }
    static Texts heard() { return {"smoothChanged 0.6", "thresholdChanged 0.7"}; }
    static constexpr int repaints = 0;
};

struct DryWetChanges
{
    static constexpr const char* name = "DryWet";
    static BCDryWet& model(BCManager& m) { return m.dryWet; }
    static void change(BCManager& m)
    {
        for (float v : {0.1f, 0.2f, 0.3f})
            m.dryWet.setDryWet(v);
        m.dryWet.setByPassActive(false);
        m.dryWet.setByPassActive(true);
    }
    static Texts heard() { return {"dryWetChanged 0.3", "byPassActiveChanged true"}; }
    static constexpr int repaints = 0;
};

struct SequencerChanges
{
    static constexpr const char* name = "Sequencer";
    static BCSequencer& model(BCManager& m) { return m.sequencer; }
    static void change(BCManager& m)
    {
        m.sequencer.setGridQuantization(3);
        m.sequencer.setGridQuantization(5);
        m.sequencer.setInfinitySteps(9);
        m.sequencer.setInfinitySteps(12);
    }
    static Texts heard() { return {"gridQuantizationChanged 5", "infinityStepsChanged 12"}; }
    static constexpr int repaints = 0;
};

struct CurveChanges
{
    static constexpr const char* name = "Curve";
    static BCCurve& model(BCManager& m) { return m.curve; }
    static void change(BCManager& m)
    {
        m.curve.setValuesRange({0.1f, 0.9f});
        m.curve.setValuesRange({0.3f, 0.6f});
        m.curve.generateRandomCurve();
        m.curve.generateRandomCurve();
    }
    static Texts heard()
    {
        // Two range sets and two random curves give three texts and one repaint: the repeated
        // changes merge into a single delivery.
        return {"valuesRangeChanged 0.3 0.6", "fixedRangePositionChanged -1", "triggerCurveShapeChanged 3"};
    }
    static constexpr int repaints = 1;
};

struct MidiOutChanges
{
    static constexpr const char* name = "MidiOut";
    static BCMidiOut& model(BCManager& m) { return m.midiOut; }
    static void change(BCManager& m)
    {
        m.midiOut.setMidiChannelOut(3);
        m.midiOut.setMidiChannelOut(5);
        m.midiOut.setCCOut(20);
        m.midiOut.setCCOut(30);
    }
    static Texts heard() { return {"midiChannelOutChanged 5", "ccOutChanged 30"}; }
    static constexpr int repaints = 0;
};

struct MidiLearnChanges
{
    static constexpr const char* name = "MidiLearn";
    static BCMidiLearn& model(BCManager& m) { return m.midiLearn; }
    static void change(BCManager& m)
    {
        m.midiLearn.setActive(true);
        m.midiLearn.setActive(false);
        m.midiLearn.removeMapping(5);
        m.midiLearn.removeMapping(5);
    }
    // Active set true then false is heard only as false, and removing mapping 5 twice gives one
    // text.
    static Texts heard() { return {"midiLearnActiveChanged false", "removeMappingChanged 5"}; }
    static constexpr int repaints = 0;
};

struct ChangesName
{
    // Names each typed instance after its Changes type's name field in test output; the index is
    // not used.
    template <typename Changes>
    static std::string GetName(int)
    {
        return Changes::name;
    }
};

template <typename Changes>
struct BCNotifierOffTheMessageThread : testing::Test
{
    BCProcessor processor;
    BCManager& m = processor.manager;
    // The Recorder listens only to the object under test, so other objects' notifications never
    // enter the log.
    testhelpers::Recorder log{Changes::model(m)};
};

using EveryModelThatNotifies = testing::Types<PlayheadChanges, PannerChanges, DryWetChanges, SequencerChanges,
                                              CurveChanges, MidiOutChanges, MidiLearnChanges>;
TYPED_TEST_SUITE(BCNotifierOffTheMessageThread, EveryModelThatNotifies, ChangesName);
} // namespace

// Another thread only marks what changed: the message thread tells each change once, with the
// value found then, and nothing reaches a listener before it comes round.
TYPED_TEST(BCNotifierOffTheMessageThread, ChangesAreToldOnceWithTheValueAtDelivery)
{
    auto& m = this->m;
    auto& log = this->log;

    int repaints = 0;
    const auto messageThread = juce::Thread::getCurrentThreadId();
    bool repaintedElsewhere = false;
    // The callback notes its thread, so a repaint run on the worker thread is caught as well as
    // counted.
    m.curve.setRepaintCallback(
        [&]
        {
            ++repaints;
            repaintedElsewhere = repaintedElsewhere || juce::Thread::getCurrentThreadId() != messageThread;
        });

    // The changes are made off the message thread. Right afterwards, nothing has reached the log
    // or the repaint counter.
    testhelpers::runOnWorkerThread([&m] { TypeParam::change(m); });
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(repaints, 0);

    // Lets the message thread deliver what the worker marked.
    testhelpers::deliverPending(this->processor);
    EXPECT_EQ(log.events, TypeParam::heard());
    EXPECT_EQ(repaints, TypeParam::repaints);
    EXPECT_FALSE(repaintedElsewhere) << "the view's callback runs on the message thread";

    // Once: nothing is left for the next round.
    log.clear();
    // A second delivery with nothing new must add no texts and no repaints.
    testhelpers::deliverPending(this->processor);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(repaints, TypeParam::repaints);

    // Cleared before the test returns, because the callback captures locals by reference.
    m.curve.setRepaintCallback({});
}

// What a view shows, read at one moment through the one reader of each object.
TEST(BCNotifier, SnapshotsReadWhatTheSettersSet)
{
    BCProcessor processor;
    auto& m = processor.manager;

    m.playhead.setSyncToHost(false, false);
    m.playhead.setBpm(133.0);
    m.playhead.setPlaying(true);
    m.playhead.setLoopLength(2);
    m.playhead.setLoopRange({4.0, 20.0});
    m.panner.setSmooth(0.6f);
    m.panner.setThreshold(0.4f);
    m.panner.setReverseThresholdActive(true);
    m.dryWet.setDryWet(0.25f);
    m.dryWet.setByPassActive(false);
    m.sequencer.setGridQuantization(5);
    m.sequencer.setInfinityActive(true);
    m.sequencer.setInfinitySteps(7);
    m.curve.setLockActive(true);
    m.curve.setComplexity(2);
    // The point only makes the snapshot's point list non-empty.
    m.curve.addPoint(0.5f, 0.25f, 2, true, true);
    m.midiOut.setOutActive(true);
    m.midiOut.setMidiChannelOut(5);
    m.midiLearn.armLearning(3);
    m.midiLearn.learnController(20);
    m.setCurrenExtraPanel(BCExtraPanel::settings);

    const auto playhead = m.playhead.snapshot();
    EXPECT_FALSE(playhead.syncToHost);
    EXPECT_EQ(playhead.bpm, 133.0);
    EXPECT_TRUE(playhead.playing);
    EXPECT_EQ(playhead.loopLength, 2);
    EXPECT_EQ(playhead.loopRange, juce::Range<double>(4.0, 20.0));

    const auto panner = m.panner.snapshot();
    EXPECT_EQ(panner.smooth, 0.6f);
    EXPECT_EQ(panner.threshold, 0.4f);
    EXPECT_TRUE(panner.reverseThresholdActive);

    const auto dryWet = m.dryWet.snapshot();
    EXPECT_EQ(dryWet.dryWetAmount, 0.25f);
    EXPECT_FALSE(dryWet.byPassActive);

    const auto sequencer = m.sequencer.snapshot();
    EXPECT_EQ(sequencer.gridQuantization, 5);
    EXPECT_TRUE(sequencer.infinityActive);
    EXPECT_EQ(sequencer.infinitySteps, 7);

    const auto curve = m.curve.snapshot();
    EXPECT_TRUE(curve.lockActive);
    EXPECT_EQ(curve.complexity, 2);
    ASSERT_FALSE(curve.points.empty());
    // Two snapshots taken one after the other agree on the point count.
    EXPECT_EQ(curve.points.size(), m.curve.snapshot().points.size());

    const auto out = m.midiOut.snapshot();
    EXPECT_TRUE(out.outActive);
    EXPECT_EQ(out.midiChannelOut, 5);

    EXPECT_EQ(m.midiLearn.snapshot().mappings[3], 20);
    EXPECT_EQ(m.snapshot().currentExtraPanel, BCExtraPanel::settings);
    // Lets any posted messages run while the processor still exists.
    testhelpers::pumpMessages();
}
