#include "core/BCParameterTree.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
// The least processor a tree can be built for.
struct BareProcessor final : juce::AudioProcessor
{
    const juce::String getName() const override { return "bare"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};

// A parameter whose default value, which the tree reads first while it takes the parameter in, comes
// only once the test lets it: the tree's building stands still there meanwhile.
struct HeldParameter final : juce::AudioParameterFloat
{
    HeldParameter(juce::WaitableEvent& reachedEvent, juce::WaitableEvent& releaseEvent)
        : juce::AudioParameterFloat(juce::ParameterID{"held", 1}, "Held", 0.0f, 1.0f, defaultValue)
        , reached(reachedEvent)
        , release(releaseEvent)
    {
    }

    float getDefaultValue() const override
    {
        if (!read.exchange(true))
        {
            reached.signal();
            release.wait();
        }
        return convertTo0to1(defaultValue);
    }

    static constexpr float defaultValue = 0.5f;

    juce::WaitableEvent& reached;
    juce::WaitableEvent& release;
    mutable std::atomic<bool> read{false};
};

struct TickCounter final : juce::Timer
{
    ~TickCounter() override { stopTimer(); }
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};

// JUCE's tree starts its timer at this rate before it takes any parameter in.
constexpr int juceTreeTicksPerSecond = 10;
constexpr float plainDefault = 0.75f;
} // namespace

// A host builds the processor on its own thread while the message thread runs, and building may
// take longer than the first tick of JUCE's timer in the tree. Nothing of the tree runs on the
// message thread meanwhile: a tick of JUCE's would walk the parameters while they are being added,
// and would take their first values away from the entries the tree then makes for them. Until the
// processor is built, the tree's own write of the values does not run either.
TEST(BCParameterTree, NothingOfATreeBeingBuiltRunsOnTheMessageThread)
{
    BareProcessor processor;
    auto gate = std::make_shared<BCMessageGate>();
    juce::WaitableEvent reached, release;
    std::unique_ptr<BCParameterTree> tree;

    std::thread host(
        [&]
        {
            BCParameterTree::Parameters parameters;
            for (const auto* id : {"a", "b", "c"})
                parameters.push_back(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{id, 1}, id,
                                                                                 0.0f, 1.0f, plainDefault));
            parameters.push_back(std::make_unique<HeldParameter>(reached, release));
            tree = std::make_unique<BCParameterTree>(processor, nullptr, "PARAMETERS", std::move(parameters),
                                                     gate);
        });

    const bool held = reached.wait(30000);
    // Started after JUCE's timer, at its rate: by the time this one has ticked, JUCE's would have.
    TickCounter later;
    later.startTimerHz(juceTreeTicksPerSecond);
    const bool ticked = held && testhelpers::pumpUntil([&] { return later.ticks >= 2; });
    release.signal();
    host.join();
    ASSERT_TRUE(held);
    ASSERT_TRUE(ticked);

    ASSERT_EQ(tree->state.getNumChildren(), 4);
    for (const auto& entry : tree->state)
    {
        SCOPED_TRACE(entry.toXmlString().toStdString());
        EXPECT_TRUE(entry.hasProperty("value"));
        EXPECT_EQ((float)entry["value"], entry["id"] == "held" ? HeldParameter::defaultValue : plainDefault);
    }

    // Built, but not yet opened: a value set now reaches the tree only once the gate opens.
    tree->getParameter("a")->setValueNotifyingHost(0.25f);
    testhelpers::pumpMessages(3 * 1000 / juceTreeTicksPerSecond);
    const auto stored = [&] { return (float)tree->state.getChildWithProperty("id", "a")["value"]; };
    EXPECT_EQ(stored(), plainDefault);
    gate->open();
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return stored() == 0.25f; }));
}
