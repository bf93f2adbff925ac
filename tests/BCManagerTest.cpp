#include "BCProcessor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct PanelLog : BCManager::Listener, BCMidiLearn::Listener
{
    void currentExtraPanelChanged(BCExtraPanel p) override { panels.push_back(p); }
    void collapsedChanged() override { ++collapses; }
    void midiLearnActiveChanged(bool on) override { learn.push_back(on); }

    std::vector<int> panels;
    std::vector<bool> learn;
    int collapses = 0;
};

struct BCManagerTest : testing::Test
{
    BCProcessor processor;
    BCManager& manager = processor.manager;
    PanelLog log;
    const BCConnection panelConnection = manager.listeners.connect(&log);
    const BCConnection learnConnection = manager.midiLearn.listeners.connect(&log);
};
} // namespace

TEST_F(BCManagerTest, ChoosingTheSamePanelTwiceNotifiesOnce)
{
    manager.setCurrenExtraPanel(BCExtraPanels::presets);
    manager.setCurrenExtraPanel(BCExtraPanels::presets);
    EXPECT_EQ(log.panels, std::vector<int>{BCExtraPanels::presets});
    EXPECT_EQ(manager.currentExtraPanel, BCExtraPanels::presets);
}

TEST_F(BCManagerTest, MidiLearnIsOnExactlyWhileItsPanelIsChosen)
{
    for (BCExtraPanel leaveTo : {0, 1, 2, 3, 5})
    {
        SCOPED_TRACE(leaveTo);
        log.learn.clear();

        manager.setCurrenExtraPanel(BCExtraPanels::midiLearn);
        EXPECT_TRUE(manager.midiLearn.active);
        EXPECT_TRUE(log.learn.empty()) << "learn notifications are always posted";
        testhelpers::pumpMessages();
        EXPECT_EQ(log.learn, std::vector<bool>{true});

        manager.setCurrenExtraPanel(leaveTo);
        EXPECT_FALSE(manager.midiLearn.active);
        testhelpers::pumpMessages();
        EXPECT_EQ(log.learn, (std::vector<bool>{true, false}));
    }
}

TEST_F(BCManagerTest, SwitchingBetweenOtherPanelsLeavesMidiLearnAlone)
{
    manager.setCurrenExtraPanel(BCExtraPanels::information);
    manager.setCurrenExtraPanel(BCExtraPanels::settings);
    manager.setCurrenExtraPanel(BCExtraPanels::none);
    testhelpers::pumpMessages();
    EXPECT_TRUE(log.learn.empty());
    EXPECT_EQ(log.panels, (std::vector<int>{1, 3, 0}));
}

TEST_F(BCManagerTest, CollapseNotifiesOnEveryCall)
{
    manager.setCollapseWindow();
    manager.setCollapseWindow();
    EXPECT_EQ(log.collapses, 2);
}

TEST(BCManagerLifetime, NotificationsQueuedBeforeTheProcessorIsDeletedAreDropped)
{
    PanelLog log;
    {
        auto processor = std::make_unique<BCProcessor>();
        const auto connection = processor->manager.midiLearn.listeners.connect(&log);
        processor->manager.setCurrenExtraPanel(BCExtraPanels::midiLearn);
        testhelpers::runOnWorkerThread([&] { processor->manager.setCollapseWindow(); });
    }
    testhelpers::pumpMessages(50);
    EXPECT_TRUE(log.learn.empty());
}
