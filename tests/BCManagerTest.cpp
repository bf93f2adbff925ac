/*
 * Checks BCManager's panel, MIDI-learn and collapse notifications through a real BCProcessor's
 * manager. A testhelpers::Recorder logs each notification's text under its name. Panel changes are
 * logged at once with the panel's number, and only when the panel actually changes. MIDI learn is
 * on exactly while the midiLearn panel is current, and its notifications appear only after the
 * message loop is pumped. Collapse notifies on every call, and notifications still queued when the
 * processor is deleted are never delivered.
 */
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"

#include <gtest/gtest.h>

namespace
{
using testhelpers::Texts;

struct BCManagerTest : testing::Test
{
    BCProcessor processor;
    BCManager& manager = processor.manager;
    // Declared after processor, so manager refers to a constructed object when the recorder starts
    // following it.
    testhelpers::Recorder log{manager, manager.midiLearn};
};
} // namespace

TEST_F(BCManagerTest, ChoosingTheSamePanelTwiceNotifiesOnce)
{
    manager.setCurrenExtraPanel(BCExtraPanel::presets);
    manager.setCurrenExtraPanel(BCExtraPanel::presets);
    // The panel is logged as its enum number, and the repeated choice adds nothing.
    EXPECT_EQ(log.of("currentExtraPanelChanged"), Texts{"2"});
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::presets);
}

TEST_F(BCManagerTest, MidiLearnIsOnExactlyWhileItsPanelIsChosen)
{
    for (const auto leaveTo : {BCExtraPanel::none, BCExtraPanel::information, BCExtraPanel::presets,
                               BCExtraPanel::settings, BCExtraPanel::midiOut})
    {
        SCOPED_TRACE((int)leaveTo);
        log.clear();

        manager.setCurrenExtraPanel(BCExtraPanel::midiLearn);
        EXPECT_TRUE(manager.midiLearn.snapshot().active);
        // Learn changes are posted, so nothing shows until the loop is pumped.
        EXPECT_TRUE(log.of("midiLearnActiveChanged").empty()) << "learn notifications are always posted";
        testhelpers::pumpMessages();
        EXPECT_EQ(log.of("midiLearnActiveChanged"), Texts{"true"});

        manager.setCurrenExtraPanel(leaveTo);
        EXPECT_FALSE(manager.midiLearn.snapshot().active);
        testhelpers::pumpMessages();
        EXPECT_EQ(log.of("midiLearnActiveChanged"), (Texts{"true", "false"}));
    }
}

TEST_F(BCManagerTest, SwitchingBetweenOtherPanelsLeavesMidiLearnAlone)
{
    manager.setCurrenExtraPanel(BCExtraPanel::information);
    manager.setCurrenExtraPanel(BCExtraPanel::settings);
    manager.setCurrenExtraPanel(BCExtraPanel::none);
    testhelpers::pumpMessages();
    EXPECT_TRUE(log.of("midiLearnActiveChanged").empty());
    // Logged in call order as enum numbers: information 1, settings 3, none 0.
    EXPECT_EQ(log.of("currentExtraPanelChanged"), (Texts{"1", "3", "0"}));
}

TEST_F(BCManagerTest, CollapseNotifiesOnEveryCall)
{
    manager.setCollapseWindow();
    manager.setCollapseWindow();
    EXPECT_EQ(log.count("collapsedChanged"), 2);
}

TEST(BCManagerLifetime, NotificationsQueuedBeforeTheProcessorIsDeletedAreDropped)
{
    testhelpers::Recorder log;
    {
        auto processor = std::make_unique<BCProcessor>();
        log.follow(processor->manager.midiLearn);
        processor->manager.setCurrenExtraPanel(BCExtraPanel::midiLearn);
        // Both the posted learn change and the worker's collapse are still queued when the
        // processor is deleted at the end of this scope.
        testhelpers::runOnWorkerThread([&] { processor->manager.setCollapseWindow(); });
    }
    testhelpers::pumpMessages(50);
    EXPECT_TRUE(log.of("midiLearnActiveChanged").empty());
}
