#include "strips/BCQuickPresetsPanel.h"

#include "EditorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"

#include <gtest/gtest.h>

using testhelpers::EditorFixture;
using testhelpers::Mouse;

namespace
{
struct StripFixture : EditorFixture
{
    StripFixture() { putOnDesktop(); }

    BCQuickPresetsPanel& strip() const { return *editor().quickPresetsPanel; }
    BCState& state() const { return manager().state; }
    juce::TextButton& slot(int i) const { return strip().selector->buttons[(size_t)i]; }

    void click(int i) const
    {
        // Another instance's window may lie over this one.
        editor().toFront(false);
        testhelpers::pumpMessages(10);
        Mouse::clickCentre(slot(i));
        testhelpers::pumpMessages(10);
    }

    // Texts of the 16 slots, and which of them are lit ('*'), in one line.
    juce::String slots() const
    {
        juce::StringArray shown;
        for (int i = 0; i < BCGlobal::numQuickPresets; ++i)
            shown.add(slot(i).getButtonText() + (slot(i).getToggleState() ? "*" : ""));
        return shown.joinIntoString(" ");
    }

    juce::ValueTree preset(const juce::String& name) const
    {
        return testhelpers::presetsParent(manager()).getChildWithName(name);
    }
};

const juce::String allEmpty = "+ + + + + + + + + + + + + + + +";
} // namespace

TEST(BCQuickPresetsPanel, StripLaidOutWithSixteenSlotsAndTheLinkToggle)
{
    StripFixture f;
    auto& strip = f.strip();

    // 996 x 71 at the bottom of the default window.
    ASSERT_EQ(strip.getBounds(), juce::Rectangle<int>(14, 683, 996, 71));
    EXPECT_EQ(strip.linkRangeButton->getBounds(), juce::Rectangle<int>(953, 22, 33, 33));
    EXPECT_EQ(strip.selector->getBounds(), juce::Rectangle<int>(128, 12, 740, 47));
    EXPECT_EQ(f.slot(0).getBounds(), juce::Rectangle<int>(0, 7, 40, 40));
    EXPECT_EQ(f.slot(15).getRight(), 740);
    EXPECT_NE(strip.getCachedComponentImage(), nullptr) << "buffered";

    EXPECT_EQ(f.slot(0).getComponentID(), "Quick_Preset_1");
    EXPECT_EQ(f.slot(15).getComponentID(), "Quick_Preset_16");
    EXPECT_EQ(strip.linkRangeButton->getComponentID(), "Values_Range_Link");
    EXPECT_EQ(f.slots(), allEmpty);
}

TEST(BCQuickPresetsPanel, AllSixteenSlotsAreFilledRecalledAndReset)
{
    StripFixture f;
    auto& dryWet = f.manager().dryWet;

    for (int i = 0; i < BCGlobal::numQuickPresets; ++i)
    {
        dryWet.setDryWet(0.05f * (float)(i + 1));
        f.click(i);

        const auto preset = f.preset("QuickPreset_" + juce::String(i + 1));
        ASSERT_TRUE(preset.isValid()) << i;
        EXPECT_EQ((int)preset[BCTreeIdentifiers::quickPresetComboSelected], i + 2);
        EXPECT_EQ(f.slot(i).getButtonText(), juce::String(i + 1));
        EXPECT_EQ(f.state().snapshot().currentQuickPreset, i);
    }
    EXPECT_EQ(f.slots(), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16*");

    // A filled slot loads its preset and is the only one lit; a second click loads it again.
    for (int i : {2, 9, 9, 0})
    {
        dryWet.setDryWet(0.99f);
        f.click(i);
        EXPECT_FLOAT_EQ(dryWet.snapshot().dryWetAmount, 0.05f * (float)(i + 1)) << i;
        EXPECT_EQ(f.state().snapshot().currentQuickPreset, i);
        for (int k = 0; k < BCGlobal::numQuickPresets; ++k)
            EXPECT_EQ(f.slot(k).getToggleState(), k == i) << i << " " << k;
    }
    EXPECT_EQ(testhelpers::presetsParent(f.manager()).getNumChildren(), 16) << "recalls stored nothing";

    // The settings panel's purge empties every slot.
    f.state().purge();
    EXPECT_EQ(f.slots(), allEmpty);
}

TEST(BCQuickPresetsPanel, AnEmptySlotNeverOverwritesAPresetOfItsName)
{
    StripFixture f;
    auto& dryWet = f.manager().dryWet;
    dryWet.setDryWet(0.3f);
    f.state().savePreset("QuickPreset_3", 0);

    dryWet.setDryWet(0.7f);
    f.click(2);

    const auto kept = f.preset("QuickPreset_3");
    EXPECT_DOUBLE_EQ((double)kept[BCTreeIdentifiers::dryWetAtt], 0.3f);
    EXPECT_EQ((int)kept[BCTreeIdentifiers::quickPresetComboSelected], 1);

    const auto added = f.preset("QuickPreset_3_2");
    ASSERT_TRUE(added.isValid());
    EXPECT_DOUBLE_EQ((double)added[BCTreeIdentifiers::dryWetAtt], 0.7f);
    EXPECT_EQ((int)added[BCTreeIdentifiers::quickPresetComboSelected], 4);
    EXPECT_EQ(f.slot(2).getButtonText(), "3");
}

TEST(BCQuickPresetsPanel, ResavingAPresetThatHeldASlotEmptiesTheSlot)
{
    StripFixture f;
    f.click(4);
    f.click(6);
    ASSERT_EQ(f.slots(), "+ + + + 5 + 7* + + + + + + + + +");

    // Saved again under its name from the browser, without a slot.
    f.state().savePreset("QuickPreset_5", 0);
    EXPECT_EQ(f.slots(), "+ + + + + + 7* + + + + + + + + +");

    // The lit one: nothing stays lit.
    f.state().savePreset("QuickPreset_7", 0);
    EXPECT_EQ(f.slots(), allEmpty);
    EXPECT_EQ(f.state().snapshot().currentQuickPreset, BCState::noQuickPreset);
}

TEST(BCQuickPresetsPanel, NotificationsOutsideTheSlotsChangeNothingAndNoneLoadedLightsNothing)
{
    StripFixture f;
    auto& strip = f.strip();
    f.click(1);
    ASSERT_EQ(f.slots(), "+ 2* + + + + + + + + + + + + + +");

    strip.quickPresetChanged(-1, BCQuickPresetAction::allReset);
    strip.quickPresetChanged(16, BCQuickPresetAction::removed);
    EXPECT_EQ(f.slots(), "+ 2* + + + + + + + + + + + + + +");

    // A preset without a slot loaded: no slot is the loaded one.
    f.state().savePreset("Plain", 0);
    f.state().loadPreset(1);
    strip.quickPresetChanged(5, BCQuickPresetAction::assigned);
    EXPECT_EQ(f.slots(), "+ 2 + + + 6 + + + + + + + + + +");

    strip.quickPresetChanged(1, BCQuickPresetAction::removed);
    EXPECT_EQ(f.slots(), "+ + + + + 6 + + + + + + + + + +");
}

TEST(BCQuickPresetsPanel, LinkToggleGoesThroughItsParameter)
{
    StripFixture f;
    auto& curve = f.manager().curve;
    auto& toggle = *f.strip().linkRangeButton;
    ASSERT_FALSE(curve.settings().linkRangeActive);

    Mouse::clickCentre(toggle);
    testhelpers::pumpMessages(20);
    EXPECT_TRUE(toggle.getToggleState());
    EXPECT_EQ(testhelpers::parameterValue(*f.processor, BCTreeIdentifiers::linkRangeButtonAtt), 1.0f);
    EXPECT_TRUE(curve.settings().linkRangeActive);

    // From the model (a learned command): the toggle and the parameter follow.
    curve.setLinkRangeValuesActive(false);
    testhelpers::pumpUntil(
        [&] { return testhelpers::parameterValue(*f.processor, BCTreeIdentifiers::linkRangeButtonAtt) == 0.0f; });
    EXPECT_FALSE(toggle.getToggleState());
    EXPECT_EQ(testhelpers::parameterValue(*f.processor, BCTreeIdentifiers::linkRangeButtonAtt), 0.0f);

    // From the host: the toggle and the model follow.
    testhelpers::setParameter(*f.processor, BCTreeIdentifiers::linkRangeButtonAtt, 1.0f);
    testhelpers::pumpMessages(20);
    EXPECT_TRUE(toggle.getToggleState());
    EXPECT_TRUE(curve.settings().linkRangeActive);

    // Hovering changes nothing.
    Mouse::moveTo(toggle, {2, 2});
    testhelpers::pumpMessages(20);
    EXPECT_TRUE(curve.settings().linkRangeActive);
}

TEST(BCQuickPresetsPanel, ASecondInstanceRecallsWhatTheFirstBoundToASlot)
{
    StripFixture first;
    StripFixture second;

    // Each window is clicked with the other one hidden: which of two overlapping windows the
    // display puts on top is not ours to choose.
    first.manager().dryWet.setDryWet(0.25f);
    second.editor().setVisible(false);
    first.click(0);
    ASSERT_EQ(first.slot(0).getButtonText(), "1");
    first.editor().setVisible(false);
    second.editor().setVisible(true);

    // The second one still shows the slot empty; a click finds the preset in the file and loads it
    // rather than storing one of its own.
    second.manager().dryWet.setDryWet(0.9f);
    ASSERT_EQ(second.slot(0).getButtonText(), "+");
    second.click(0);
    EXPECT_FLOAT_EQ(second.manager().dryWet.snapshot().dryWetAmount, 0.25f);
    EXPECT_EQ(second.slots(), "1* + + + + + + + + + + + + + + +");
    EXPECT_EQ(testhelpers::presetsParent(second.manager()).getNumChildren(), 1);
}

TEST(BCQuickPresetsPanel, Snapshot)
{
    StripFixture f;
    for (int i : {0, 1, 4, 2})
        f.click(i);
    const auto image = testhelpers::saveSnapshot(f.strip(), "quick-presets-strip");

    // The lit slot's text is white.
    const auto lit = f.strip().getLocalArea(&f.slot(2), f.slot(2).getLocalBounds());
    EXPECT_GT(testhelpers::countPixels(image, lit,
                                       [](juce::Colour c) { return testhelpers::near(c, BCColours::whiteText, 20); }),
              10);
}
