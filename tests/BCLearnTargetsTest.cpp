/*
 * Checks BCLearnTargets, which maps a MIDI-command index to the control that learns it. In a built
 * editor, each of the numMidiCommands commands must map to its own control inside the editor whose
 * component ID is the command's id, and the indices tried outside the table give null. Markers
 * follow the manager's MIDI-learn state through posted notifications, so the test pumps the
 * message loop until they change.
 */
#include "widgets/BCLearnTargets.h"

#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <set>

TEST(BCLearnTargets, EveryCommandHasItsOwnControlOnceTheEditorIsBuilt)
{
    testhelpers::EditorFixture f;
    auto& e = f.editor();

    std::set<juce::Component*> seen;
    for (int command = 0; command < BCGlobal::numMidiCommands; ++command)
    {
        const auto& id = BCGlobal::midiCommands[command].id;
        auto* target = e.learnTargets.find(command);
        ASSERT_NE(target, nullptr) << id;
        EXPECT_EQ(target->getComponentID(), id);
        // set::insert reports false for a control already seen, which would mean two commands
        // share it.
        EXPECT_TRUE(seen.insert(target).second) << id << " shares its control";
        EXPECT_TRUE(e.isParentOf(target)) << id;
    }

    for (int outside : {-1, 42, 255})
        EXPECT_EQ(e.learnTargets.find(outside), nullptr) << outside;
}

TEST(BCLearnTargets, MarkersAreShownOnlyWhileLearning)
{
    testhelpers::EditorFixture f;
    auto& m = f.manager();
    BCLearnTargets targets(m.midiLearn);
    juce::Component panel;

    const auto before = targets.addMarker(panel, BCGlobal::drawSineID);
    EXPECT_FALSE(before->isVisible());
    EXPECT_EQ(before->getParentComponent(), &panel);
    EXPECT_EQ(targets.find(BCMidiLearn::getIndexForId(BCGlobal::drawSineID)), before.get());

    m.setCurrenExtraPanel(BCExtraPanel::midiLearn);
    // Existing markers change only once the message loop delivers the learn notification, so the
    // test pumps until they do.
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return before->isVisible(); }));
    const auto during = targets.addMarker(panel, BCGlobal::drawTriID);
    // A marker made while learning is already on starts out visible, without waiting for a
    // notification.
    EXPECT_TRUE(during->isVisible()) << "made while learning";

    m.setCurrenExtraPanel(BCExtraPanel::none);
    EXPECT_TRUE(testhelpers::pumpUntil([&] { return !before->isVisible() && !during->isVisible(); }));
}
