/*
 * Tests of the MIDI-learn model, each on a freshly built processor: `teach` arms a command and
 * feeds it a controller, as the learn flow does, and the snapshot's table holds one controller
 * number per command, with 255 for none. Notifications reach the recorder through the message
 * loop, so `delivered` pumps the loop before it reads them and then clears the log. The tests
 * check that each controller number belongs to at most one command, that out-of-range commands,
 * controllers and channels change nothing, and that the state tree is written only when something
 * changed.
 */
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Member order matters: `learn` refers into `processor` and `log` is bound to `learn`, so each
// must be declared after the one it uses.
struct BCMidiLearnTest : testing::Test
{
    // Both values are cast to unsigned char, so numbers such as 128 or 200 reach the model
    // unchanged, and the model is left to reject them.
    void teach(int command, int cc)
    {
        learn.armLearning((unsigned char)command);
        learn.learnController((unsigned char)cc);
    }

    // The snapshot's table is copied into a vector so that a failed comparison prints the whole
    // table.
    std::vector<int> mappings() const
    {
        const auto now = learn.snapshot().mappings;
        return {now.begin(), now.end()};
    }

    // What the state tree holds for a command, or for the input channel.
    int stored(const juce::String& name) const
    {
        // -1 stands for a missing property, which 255 cannot do, because 255 is what the tree
        // stores for an unassigned command.
        const auto child = processor.parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent);
        return child.hasProperty(name) ? (int)child[juce::Identifier(name)] : -1;
    }

    // Each call returns only what arrived since the previous call, so a test can discard setup
    // notifications by calling it once.
    std::vector<std::string> delivered()
    {
        testhelpers::pumpMessages();
        auto events = log.events;
        log.clear();
        return events;
    }

    BCProcessor processor;
    BCMidiLearn& learn = processor.manager.midiLearn;
    testhelpers::Recorder log{learn};
};
} // namespace

TEST_F(BCMidiLearnTest, StartsWithNothingLearned)
{
    // 42 commands, each starting unassigned.
    EXPECT_EQ(mappings(), std::vector<int>(42, 255));
    EXPECT_EQ(learn.snapshot().mappingComponent, 255);
    EXPECT_FALSE(learn.snapshot().active);
    EXPECT_EQ(learn.snapshot().midiInputChannel, 0);
}

TEST_F(BCMidiLearnTest, OneControllerNumberDrivesOneCommand)
{
    // Each case sets up `before` directly, teaches one controller and expects the `after` table
    // and the events in order. In the second case CC20 belongs to command 7, so teaching it to
    // command 3 first reports the removal from 7 and then the new mapping, "20 3".
    struct Case
    {
        std::map<int, int> before; // command -> cc
        int command, cc;
        std::map<int, int> after;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {{}, 3, 20, {{3, 20}}, {"mappedComponentChanged 20 3"}},
        {{{7, 20}}, 3, 20, {{3, 20}}, {"removeMappingChanged 7", "mappedComponentChanged 20 3"}},
        {{{3, 20}}, 3, 20, {{3, 20}}, {"mappedComponentChanged 20 3"}},
        {{{3, 20}}, 3, 21, {{3, 21}}, {"mappedComponentChanged 21 3"}},
        {{{0, 0}, {41, 127}}, 41, 0, {{41, 0}}, {"removeMappingChanged 0", "mappedComponentChanged 0 41"}},
        {{{5, 64}, {6, 65}},
         23,
         64,
         {{6, 65}, {23, 64}},
         {"removeMappingChanged 5", "mappedComponentChanged 64 23"}},
        {{{5, 64}}, 5, 255, {}, {"removeMappingChanged 5"}}, // 255 unassigns
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "teach " << c.cc << " to " << c.command);
        // Resets the table between cases; the `delivered` call after the setup discards the
        // reset's notifications and the setup's, so only the teach's events are compared.
        learn.removeAllMappings();
        for (auto [command, cc] : c.before)
            learn.setMapping((unsigned char)command, (unsigned char)cc);
        delivered();

        teach(c.command, c.cc);

        // Unlisted commands are expected to stay at 255.
        std::vector<int> expected(42, 255);
        for (auto [command, cc] : c.after)
            expected[(size_t)command] = cc;
        EXPECT_EQ(mappings(), expected);
        // Learning a controller leaves the armed command armed.
        EXPECT_EQ(learn.snapshot().mappingComponent, c.command) << "stays under learn";
        EXPECT_EQ(delivered(), c.events);
    }
}

TEST_F(BCMidiLearnTest, NoControllerNumberIsEverHeldTwice)
{
    // A fixed seed makes a failure repeat at the same step number.
    juce::Random random(42);
    for (int i = 0; i < 2000; ++i)
    {
        teach(random.nextInt(42), random.nextInt(128));

        // 255 is skipped because every unassigned command shares it; any real controller number
        // may be counted only once.
        std::vector<int> seen(128, 0);
        for (int cc : learn.snapshot().mappings)
        {
            if (cc != 255)
            {
                ASSERT_EQ(++seen[(size_t)cc], 1) << "controller " << cc << " after step " << i;
            }
        }
    }
    delivered();
}

TEST_F(BCMidiLearnTest, ClearingOneOrAll)
{
    teach(4, 10);
    teach(9, 11);
    delivered();

    learn.removeMapping(4);
    EXPECT_EQ(learn.snapshot().mappings[4], 255);
    EXPECT_EQ(learn.snapshot().mappings[9], 11);
    EXPECT_EQ(delivered(), std::vector<std::string>{"removeMappingChanged 4"});

    learn.removeAllMappings();
    EXPECT_EQ(mappings(), std::vector<int>(42, 255));
    std::vector<std::string> expected;
    // Clearing everything reports every one of the 42 commands, in index order, including those
    // that held nothing.
    for (int k = 0; k < 42; ++k)
        expected.push_back("removeMappingChanged " + std::to_string(k));
    EXPECT_EQ(delivered(), expected);
}

TEST_F(BCMidiLearnTest, NothingToTeachOrClearOutsideTheTable)
{
    teach(2, 30);
    delivered();
    const auto before = learn.snapshot().mappings;

    // 255 is no command, 42 is one past the last index and 100 is far beyond it; armed with any of
    // these, controllers teach nothing.
    for (int waiting : {255, 42, 100})
    {
        learn.armLearning((unsigned char)waiting);
        learn.learnController(30);
        learn.learnController(31);
    }
    // Controller numbers run from 0 to 127, so 128 and 200 are rejected.
    teach(2, 128); // no controller number
    teach(2, 200);
    learn.removeMapping(42);
    learn.removeMapping(255);

    EXPECT_EQ(learn.snapshot().mappings, before);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(BCMidiLearnTest, InputChannelStaysAMidiChannel)
{
    struct Case
    {
        int in, stored;
        bool changed;
    };
    // Each case runs from the channel the one before it left: 17 and 255 keep 16 and report no
    // change, and 0 (omni) is accepted as a change from 16.
    const Case cases[] = {{5, 5, true},    {5, 5, false},    {16, 16, true},
                          {17, 16, false}, {255, 16, false}, {0, 0, true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(learn.setMidiInputChannel((unsigned char)c.in), c.changed) << c.in;
        EXPECT_EQ(learn.snapshot().midiInputChannel, c.stored) << c.in;
    }
}

TEST_F(BCMidiLearnTest, SwitchingLearnOnOrOffLeavesNoCommandWaiting)
{
    for (bool on : {true, false})
    {
        learn.armLearning(8);
        // Switching learn on or off clears the armed command, whichever way it goes.
        learn.setActive(on);
        EXPECT_EQ(learn.snapshot().mappingComponent, BCGlobal::noMapping) << on;

        // A controller now teaches nothing.
        learn.learnController(20);
        EXPECT_EQ(learn.getMappings()[8], BCGlobal::noMapping) << on;
    }

    // Switching to the state it is in changes nothing.
    learn.setActive(true);
    learn.armLearning(8);
    learn.setActive(true);
    EXPECT_EQ(learn.snapshot().mappingComponent, 8);
}

TEST_F(BCMidiLearnTest, ChoosingAControllerInTheListTeachesItAndSaves)
{
    const juce::String dryWet = BCGlobal::drywetID, smoother = BCGlobal::smootherID;
    const auto dw = BCMidiLearn::getIndexForId(dryWet), sm = BCMidiLearn::getIndexForId(smoother);

    // Unlike `teach`, setting a mapping directly arms nothing.
    learn.setMapping(dw, 20);
    EXPECT_EQ(stored(dryWet), 20);
    EXPECT_EQ(learn.snapshot().mappingComponent, BCGlobal::noMapping) << "nothing is put under learn";
    EXPECT_EQ(delivered(), std::vector<std::string>{"mappedComponentChanged 20 " + std::to_string(dw)});

    // The controller moves to the other command, and "-" unassigns.
    learn.setMapping(sm, 20);
    EXPECT_EQ(stored(dryWet), 255);
    EXPECT_EQ(stored(smoother), 20);
    learn.setMapping(sm, BCGlobal::noMapping);
    EXPECT_EQ(stored(smoother), 255);
    delivered();

    // No such command or controller: nothing changes, nothing is saved.
    for (auto [command, cc] : {std::pair{42, 5}, std::pair{255, 5}, std::pair{(int)dw, 128}})
        learn.setMapping((unsigned char)command, (unsigned char)cc);
    EXPECT_EQ(mappings(), std::vector<int>(42, 255));
    EXPECT_TRUE(delivered().empty());
}

TEST_F(BCMidiLearnTest, ArmingPicksOneCommandOrNone)
{
    // Pairs of the armed index and the expected waiting command; anything past 41 is stored as
    // 255.
    for (auto [command, waiting] :
         {std::pair{0, 0}, std::pair{41, 41}, std::pair{42, 255}, std::pair{200, 255}})
    {
        learn.armLearning((unsigned char)command);
        EXPECT_EQ(learn.snapshot().mappingComponent, waiting) << command;
    }
    EXPECT_TRUE(delivered().empty()) << "the overlay shows the pick itself";
}

TEST_F(BCMidiLearnTest, ChoosingTheInputChannelSavesOnlyAChange)
{
    EXPECT_TRUE(learn.setMidiInputChannel(4));
    EXPECT_EQ(stored(BCTreeIdentifiers::midiInputChannel.toString()), 4);

    // A marker shows whether the same channel again writes anything.
    processor.parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent)
        .setProperty(BCTreeIdentifiers::midiInputChannel, 99, nullptr);
    // The same channel again reports false, and the marker 99 surviving shows that nothing was
    // written.
    EXPECT_FALSE(learn.setMidiInputChannel(4));
    EXPECT_EQ(stored(BCTreeIdentifiers::midiInputChannel.toString()), 99);
}
