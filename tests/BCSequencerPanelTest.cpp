#include "BCColours.h"
#include "BCSequencerPanel.h"
#include "BCTreeIdentifiers.h"
#include "EditorTestHelpers.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

using testhelpers::Mouse;
using testhelpers::pumpMessages;
using testhelpers::pumpUntil;

namespace
{
// The sequencer panel of an editor open at its default size in a real window.
struct BCSequencerPanelTest : testing::Test
{
    BCSequencerPanelTest()
    {
        fixture.putOnDesktop();
        // Away from the display's real pointer, in its middle: its crossing events would move
        // JUCE's mouse while a test hovers.
        fixture.editor().setTopLeftPosition(820, 620);
        pumpMessages(30);
    }

    juce::Component* child(const juce::String& id) const
    {
        for (auto* c : panel.getChildren())
            if (c->getComponentID() == id)
                return c;
        return nullptr;
    }

    testhelpers::EditorFixture fixture;
    BCManager& m = fixture.manager();
    BCSequencerPanel& panel = *fixture.editor().sequencerPanel;
};
} // namespace

TEST_F(BCSequencerPanelTest, LaysOutItsWidgetsInFractionsOfItsSize)
{
    // 996 x 403 at the editor's default size.
    ASSERT_EQ(panel.getBounds().getWidth(), 996);
    ASSERT_EQ(panel.getBounds().getHeight(), 403);

    using R = juce::Rectangle<int>;
    EXPECT_EQ(panel.pannerView->getBounds(), R(55, 38, 886, 355));
    EXPECT_EQ(panel.playheadView->getBounds(), R(64, 38, 868, 355));
    EXPECT_EQ(panel.loopRangeSlider->getBounds(), R(64, 0, 868, 38));
    EXPECT_EQ(child("Range_Loop_Left")->getBounds(), R(64, -8, 304, 54));
    EXPECT_EQ(child("Range_Loop_Right")->getBounds(), R(64 + 564, -8, 304, 54));
    EXPECT_EQ(panel.thresholdSlider->getBounds(), R(5, 35, 38, 361));
    EXPECT_EQ(panel.bubble->getBounds(), R(23, 26, 98 - 23, 355 + 24));
    EXPECT_EQ(panel.meter->getBounds(), R(5, 44, 38 - 26, 361 - 9 - 8));
    EXPECT_EQ(panel.valueRangeSlider->getBounds(), R(946, 38 + 10 - 7, 38, 355 - 20));
    const auto v = panel.valueRangeSlider->getBounds();
    EXPECT_EQ(child("Value_Range_Max")->getBounds(), R(v.getX() - 8, v.getY(), 54, v.getHeight() - 217));
    EXPECT_EQ(child("Value_Range_Min")->getBounds(), R(v.getX() - 8, v.getY() + 217, 54, v.getHeight() - 217));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel.fixedRangeButtons[(size_t)i]->getBounds(), R(976, 27 + i * 42, 19, 40)) << i;
    EXPECT_FALSE(panel.reverseButton->getBounds().isEmpty()) << "the user can reach the reverse switch";
}

TEST_F(BCSequencerPanelTest, LearnTargetsAreDirectChildrenShownOnlyWhileLearning)
{
    const juce::StringArray targets{"Range_Loop_Left", "Range_Loop_Right", "Value_Range_Max", "Value_Range_Min"};
    EXPECT_EQ(child("Threshold"), panel.thresholdSlider.get());
    EXPECT_EQ(child("Reverse_Threshold"), panel.reverseButton.get());

    for (const bool learning : {true, false})
    {
        SCOPED_TRACE(learning);
        m.setCurrenExtraPanel(learning ? BCExtraPanels::midiLearn : BCExtraPanels::none);
        EXPECT_TRUE(pumpUntil([&] { return child("Value_Range_Min")->isVisible() == learning; }));
        for (const auto& id : targets)
            EXPECT_EQ(child(id)->isVisible(), learning) << id;
        EXPECT_TRUE(panel.thresholdSlider->isVisible());
    }
}

TEST_F(BCSequencerPanelTest, Snapshots)
{
    auto& editor = fixture.editor();
    m.curve.setCurveShape(BCShape::sine);
    m.playhead.setLoopRange({8.0, 48.0});
    m.curve.setFixedRangePosition(0.75f);
    m.panner.setThreshold(0.5f);
    Mouse::moveTo(*panel.thresholdSlider, panel.thresholdSlider->getLocalBounds().getCentre());
    pumpMessages(60);

    testhelpers::saveSnapshot(panel, "sequencer-panel");
    testhelpers::saveSnapshot(editor, "editor-sequencer-default");

    // The smallest size the window's 4:3 shape allows.
    editor.setSize(BCEditor::minimumWidth, BCEditor::minimumWidth * 3 / 4);
    pumpMessages(60);
    testhelpers::saveSnapshot(editor, "editor-sequencer-smallest");
}
