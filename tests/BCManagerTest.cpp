#include "BCProcessor.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using testhelpers::Texts;

struct BCManagerTest : testing::Test
{
    BCProcessor processor;
    BCManager& manager = processor.manager;
    testhelpers::Recorder log{manager, manager.midiLearn};
};
} // namespace

TEST_F(BCManagerTest, ChoosingTheSamePanelTwiceNotifiesOnce)
{
    manager.setCurrenExtraPanel(BCExtraPanels::presets);
    manager.setCurrenExtraPanel(BCExtraPanels::presets);
    EXPECT_EQ(log.of("currentExtraPanelChanged"), Texts{"2"});
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanels::presets);
}

TEST_F(BCManagerTest, MidiLearnIsOnExactlyWhileItsPanelIsChosen)
{
    for (BCExtraPanel leaveTo : {0, 1, 2, 3, 5})
    {
        SCOPED_TRACE(leaveTo);
        log.clear();

        manager.setCurrenExtraPanel(BCExtraPanels::midiLearn);
        EXPECT_TRUE(manager.midiLearn.snapshot().active);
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
    manager.setCurrenExtraPanel(BCExtraPanels::information);
    manager.setCurrenExtraPanel(BCExtraPanels::settings);
    manager.setCurrenExtraPanel(BCExtraPanels::none);
    testhelpers::pumpMessages();
    EXPECT_TRUE(log.of("midiLearnActiveChanged").empty());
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
        processor->manager.setCurrenExtraPanel(BCExtraPanels::midiLearn);
        testhelpers::runOnWorkerThread([&] { processor->manager.setCollapseWindow(); });
    }
    testhelpers::pumpMessages(50);
    EXPECT_TRUE(log.of("midiLearnActiveChanged").empty());
}
