#include "core/BCMessageGate.h"
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace ids = BCTreeIdentifiers;

namespace
{
// Runs the message loop until everything posted before now has been handled.
void handlePosted()
{
    auto handled = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([handled] { *handled = true; });
    ASSERT_TRUE(testhelpers::pumpUntil([&] { return handled->load(); }));
}

// Runs `job` on a worker while the message thread waits for that worker, as a host's message thread
// may; true when the worker finished in time. A worker that did not is then let through by running
// the message loop, so that a deadlock shows as a failure rather than as a hang.
bool finishesWhileTheMessageThreadWaits(const std::function<void()>& job)
{
    juce::WaitableEvent finished;
    std::thread worker(
        [&]
        {
            job();
            finished.signal();
        });
    const bool inTime = finished.wait(30000);
    if (!inTime)
        testhelpers::pumpUntil([&] { return finished.wait(0); }, 120000);
    worker.join();
    return inTime;
}

struct Heard
{
    virtual ~Heard() = default;
    virtual void heard() = 0;
};
} // namespace

TEST(BCMessageGate, CallbacksWaitForTheOpeningAndEndAtTheClosing)
{
    auto gate = std::make_shared<BCMessageGate>();
    int updates = 0, ticks = 0, notifications = 0;
    BCGatedUpdater updater(gate, [&] { ++updates; });
    BCGatedTimer timer(gate, [&] { ++ticks; });
    BCListenerList<Heard> list(gate);
    struct Counter : Heard
    {
        explicit Counter(int& n) : count(n) {}
        void heard() override { ++count; }
        int& count;
    } counter(notifications);
    const auto connection = list.connect(&counter);

    // While the owner is being built, nothing runs: it all waits for the opening, each once.
    updater.trigger();
    updater.trigger();
    list.post([](Heard& h) { h.heard(); });
    timer.start(1);
    testhelpers::pumpMessages(30);
    handlePosted();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(ticks, 0);

    gate->open();
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return updates == 1 && notifications == 1 && ticks > 0; }));
    handlePosted();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(notifications, 1);

    updater.trigger();
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return updates == 2; }));

    // An updater that goes before its update runs is never called.
    {
        int gone = 0;
        BCGatedUpdater shortLived(gate, [&] { ++gone; });
        shortLived.trigger();
    }
    handlePosted();

    // What is still on its way when the gate closes never runs.
    updater.trigger();
    list.post([](Heard& h) { h.heard(); });
    gate->close();
    const int ticksAtClosing = ticks;
    testhelpers::pumpMessages(30);
    handlePosted();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(ticks, ticksAtClosing);
}

TEST(BCMessageGate, AHostThreadBuildsAndDestroysTheProcessorWhileTheMessageThreadWaitsForIt)
{
    std::unique_ptr<BCProcessor> processor;
    ASSERT_TRUE(finishesWhileTheMessageThreadWaits([&] { processor = std::make_unique<BCProcessor>(); }))
        << "building the processor waited for the message thread";

    // A change made while it was being built (the endless steps taking their parameter's value) is
    // told once it is built: a listener that connects right after hears it.
    auto& sequencer = processor->manager.sequencer;
    testhelpers::Recorder recorder(sequencer);
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return recorder.count("infinityStepsChanged") > 0; }));
    handlePosted();
    EXPECT_EQ(recorder.of("infinityStepsChanged"),
              testhelpers::Texts{testhelpers::Recorder::text(sequencer.snapshot().infinitySteps)});

    processor->manager.dryWet.setDryWet(0.5f);
    EXPECT_TRUE(finishesWhileTheMessageThreadWaits([&] { processor.reset(); }))
        << "destroying the processor waited for the message thread";
}

// Hosts build, drive and destroy processors on their own threads while the message thread runs:
// run under the sanitizers, nothing of a processor runs on the message thread half built or gone.
TEST(BCMessageGate, ProcessorsLiveAndDieOnHostThreadsWhileTheMessageThreadRuns)
{
    juce::MemoryBlock saved;
    {
        BCProcessor source;
        testhelpers::applySettings(source, testhelpers::awayFromDefaults, testhelpers::awayFromDefaultsPoints);
        source.getStateInformation(saved);
    }

    for (int round = 0; round < 24; ++round)
    {
        std::atomic<bool> done{false};
        std::thread host(
            [&]
            {
                auto processor = std::make_unique<BCProcessor>();
                auto& p = *processor;
                p.prepareToPlay(44100.0, 256);

                std::atomic<bool> stop{false};
                std::thread audio(
                    [&]
                    {
                        juce::AudioBuffer<float> buffer(2, 256);
                        juce::MidiBuffer midi;
                        for (int i = 0; !stop; ++i)
                        {
                            testhelpers::setParameter(p, ids::thresholdSliderAtt, (float)(i % 90));
                            testhelpers::setParameter(p, ids::dryWetAtt, (float)(i % 10) / 10.0f);
                            buffer.clear();
                            testhelpers::runBlock(p, buffer, midi);
                            std::this_thread::yield();
                        }
                    });

                for (int i = 0; i < 20; ++i)
                {
                    p.manager.midiOut.setCCOut((unsigned char)(i + 1));
                    p.manager.curve.setValuesRange({0.1f, 0.9f - (float)i / 100.0f});
                    if (i % 5 == 0)
                        testhelpers::restore(p, saved);
                    juce::MemoryBlock got;
                    p.getStateInformation(got);
                }

                stop = true;
                audio.join();
                processor.reset();
                done = true;
            });

        const bool finished = testhelpers::pumpUntil([&] { return done.load(); }, 120000);
        host.join();
        ASSERT_TRUE(finished) << "round " << round;
    }
}

// JUCE's periodic write of the parameters into the tree now ticks through the gate: a value a host
// sets from its thread reaches the tree by itself, as one step of the undo history.
TEST(BCMessageGate, ParameterValuesReachTheTreeThroughTheUndoHistory)
{
    BCProcessor processor;
    const auto stored = [&]
    { return (float)processor.parameters.state.getChildWithProperty("id", ids::thresholdSliderAtt)["value"]; };
    const float before = stored();
    ASSERT_NE(before, 0.25f);

    processor.undoManager.beginNewTransaction();
    std::thread host([&] { testhelpers::setParameter(processor, ids::thresholdSliderAtt, 0.25f); });
    host.join();
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return stored() == 0.25f; }));

    processor.undoManager.beginNewTransaction();
    EXPECT_TRUE(processor.undoManager.undo());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(testhelpers::parameterValue(processor, ids::thresholdSliderAtt), before);
}

// A host automates every parameter on its audio thread, as JUCE's VST3 wrapper does: the
// notifications only mark themselves pending there (nothing is posted, so nothing locks the
// message queue, allocates or wakes the message thread), and the message thread delivers each once.
TEST(BCMessageGate, ChangesOffTheMessageThreadPostNothingAndAreDeliveredOnce)
{
    BCProcessor processor;
    testhelpers::pumpMessages(30);
    testhelpers::Recorder recorder(processor.manager.dryWet, processor.manager.panner);

    long posts = -1;
    std::thread audio(
        [&]
        {
            const long before = BCMessageGate::postsFromThisThread();
            for (const float value : {0.2f, 0.8f, 0.3f})
                for (auto* parameter : processor.getParameters())
                {
                    parameter->setValue(value);
                    parameter->sendValueChangedMessageToListeners(value);
                }
            processor.manager.dryWet.setDryWet(0.4f);
            processor.manager.state.saveState();
            posts = BCMessageGate::postsFromThisThread() - before;
        });
    audio.join();
    EXPECT_EQ(posts, 0);

    EXPECT_TRUE(testhelpers::pumpUntil([&] { return recorder.count("dryWetChanged") > 0; }));
    testhelpers::pumpMessages(3 * BCPendingCollector::intervalMilliseconds);
    EXPECT_EQ(recorder.of("dryWetChanged"), testhelpers::Texts{testhelpers::Recorder::text(0.4f)});
    EXPECT_EQ(recorder.count("smoothChanged"), 1);
    // The model's own change went back into its parameter.
    EXPECT_TRUE(testhelpers::pumpUntil(
        [&] { return testhelpers::parameterValue(processor, ids::dryWetAtt) == 0.4f; }));
}
