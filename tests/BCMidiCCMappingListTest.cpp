#include "widgets/BCMidiCCMappingList.h"

#include "EditorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"

#include <gtest/gtest.h>

using testhelpers::Mouse;
using testhelpers::PopupMenus;

namespace
{
// The mapping list in a window of its own, as tall as the settings panel gives it.
struct MappingListFixture
{
    explicit MappingListFixture(int inputChannel = 0)
    {
        testhelpers::restoreStored(manager(),
                                   {{BCTreeIdentifiers::midiInputChannel.toString(), inputChannel}});
        list = std::make_unique<BCMidiCCMappingList>(manager());
        list->setBounds(20, 20, 340, 620);
        list->setVisible(true);
        list->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        testhelpers::pumpMessages(20);
    }

    BCManager& manager() const { return processor.manager; }
    juce::ListBox& listBox() const { return *list->commandList->listBox; }
    juce::ValueTree stateChild() const
    {
        return processor.parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent);
    }

    // The row component of a command, scrolled into view.
    ccItem& row(int command) const
    {
        listBox().scrollToEnsureRowIsOnscreen(command);
        testhelpers::pumpMessages(10);
        auto* item = dynamic_cast<ccItem*>(listBox().getComponentForRowNumber(command));
        if (item == nullptr)
            throw std::runtime_error("row not on screen");
        return *item;
    }

    juce::String shown(int command) const { return row(command).combo->getText(); }

    void refresh() const
    {
        listBox().updateContent();
        testhelpers::pumpMessages(10);
    }

    // Chooses an entry in a row's combo with the mouse and waits for the refresh it causes.
    void choose(int command, const juce::String& text) const
    {
        ASSERT_TRUE(PopupMenus::choose(*row(command).combo, text)) << text;
        testhelpers::pumpMessages(30);
    }

    mutable BCProcessor processor;
    std::unique_ptr<BCMidiCCMappingList> list;
};
} // namespace

TEST(BCMidiCCMappingList, FortyTwoRowsShowTheLearnedControllersOnlyTwoFiftyFiveMeaningNone)
{
    MappingListFixture f;
    auto& learn = f.manager().midiLearn;

    EXPECT_EQ(f.listBox().getModel()->getNumRows(), 42);
    EXPECT_EQ(f.row(0).label.getText(), "Global_Dice");
    EXPECT_EQ(f.row(41).label.getText(), "Draw_Tri");
    EXPECT_EQ(f.row(41).combo->getNumItems(), 129) << "\"-\" and CC0 to CC127";

    struct Case
    {
        int stored;
        const char* shown;
    };
    for (const auto& c : {Case{255, "-"}, Case{0, "CC0"}, Case{64, "CC64"}, Case{127, "CC127"}})
    {
        learn.setMapping(7, (unsigned char)c.stored);
        f.refresh();
        EXPECT_EQ(f.shown(7), c.shown) << c.stored;
    }

    // A value no controller can have, which the model never holds, shows nothing.
    f.row(7).show(7, 200);
    EXPECT_EQ(f.shown(7), "");
}

TEST(BCMidiCCMappingList, LayoutFollowsTheListHeight)
{
    MappingListFixture f;
    auto& l = *f.list;

    // 340 x 620: caption 34 high, channel box 35 high below it, list below with 22 px rows.
    EXPECT_EQ(l.caption->getBounds(), juce::Rectangle<int>(0, 6, 340, 34));
    EXPECT_EQ(l.channelCombo->getBounds(), juce::Rectangle<int>(0, 34, 340, 35));
    EXPECT_EQ(l.commandList->getBounds(), juce::Rectangle<int>(2, 91, 326, 511));
    EXPECT_EQ(f.listBox().getRowHeight(), 26);

    const auto& item = f.row(0);
    EXPECT_EQ(item.combo->getBounds(), juce::Rectangle<int>(9, 3, 47, 20));
    EXPECT_EQ(item.label.getX(), 9 + 47 + 9 + 19);
}

TEST(BCMidiCCMappingListMenus, EditingARowTeachesOneControllerPerCommandAndSaves)
{
    MappingListFixture f;
    auto& learn = f.manager().midiLearn;
    learn.setMapping(5, 7);
    f.refresh();
    ASSERT_EQ(f.shown(5), "CC7");

    // Choosing CC7 in row 3 takes it from row 5.
    f.choose(3, "CC7");
    EXPECT_EQ(learn.snapshot().mappings[3], 7);
    EXPECT_EQ(learn.snapshot().mappings[5], 255);
    EXPECT_EQ(f.shown(3), "CC7");
    EXPECT_EQ(f.shown(5), "-") << "the list refreshed after the change";
    EXPECT_EQ((int)f.stateChild()[juce::Identifier(BCGlobal::byPassToggleID)], 7) << "saved";
    EXPECT_EQ((int)f.stateChild()[juce::Identifier(BCGlobal::byPassAcrossID)], 255);

    // Controller 0 is a controller like any other.
    f.choose(3, "CC0");
    EXPECT_EQ(learn.snapshot().mappings[3], 0);
    EXPECT_EQ(f.shown(3), "CC0");

    // The same row again, at once: its handler survived the refresh its last run caused.
    f.choose(3, "-");
    EXPECT_EQ(learn.snapshot().mappings[3], 255);
    EXPECT_EQ((int)f.stateChild()[juce::Identifier(BCGlobal::byPassToggleID)], 255);
    EXPECT_EQ(f.shown(3), "-");

    // A row far down the list.
    f.choose(40, "CC2");
    EXPECT_EQ(learn.snapshot().mappings[40], 2);
}

TEST(BCMidiCCMappingListMenus, ChannelShowsTheStoredOneAndSavesOnlyOnAChange)
{
    MappingListFixture f(5);
    auto& learn = f.manager().midiLearn;
    auto& combo = *f.list->channelCombo;

    EXPECT_EQ(combo.getText(), "5");
    EXPECT_EQ(learn.snapshot().midiInputChannel, 5) << "building the list changes nothing";
    EXPECT_EQ((int)f.stateChild()[BCTreeIdentifiers::midiInputChannel], 0)
        << "nor saves: the tree holds the new instance's channel";

    // A marker in the tree shows the save that a new choice makes.
    f.stateChild().setProperty(BCTreeIdentifiers::midiInputChannel, 99, nullptr);
    ASSERT_TRUE(PopupMenus::choose(combo, "OMNI"));
    EXPECT_EQ(learn.snapshot().midiInputChannel, 0);
    EXPECT_EQ((int)f.stateChild()[BCTreeIdentifiers::midiInputChannel], 0);

    // The stored channel again: nothing is written (a marker in the tree stays).
    f.stateChild().setProperty(BCTreeIdentifiers::midiInputChannel, 99, nullptr);
    ASSERT_TRUE(PopupMenus::choose(combo, "OMNI"));
    EXPECT_EQ((int)f.stateChild()[BCTreeIdentifiers::midiInputChannel], 99);

    ASSERT_TRUE(PopupMenus::choose(combo, "16"));
    EXPECT_EQ(learn.snapshot().midiInputChannel, 16);
    EXPECT_EQ((int)f.stateChild()[BCTreeIdentifiers::midiInputChannel], 16);
}

TEST(BCMidiCCMappingList, Snapshot)
{
    MappingListFixture f(3);
    f.manager().midiLearn.setMapping(1, 0);
    f.manager().midiLearn.setMapping(2, 64);
    f.refresh();
    const auto image = testhelpers::saveSnapshot(*f.list, "midi-cc-mapping-list");
    EXPECT_GT(testhelpers::countPixels(image, image.getBounds(),
                                       [](juce::Colour c) { return testhelpers::near(c, BCColours::activeButton, 8); }),
              1000);
}
