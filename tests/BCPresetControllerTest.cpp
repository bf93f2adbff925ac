#include "strips/BCPresetController.h"

#include "EditorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "overlays/BCPresetsPanel.h"
#include "strips/BCHeaderPanel.h"

#include <gtest/gtest.h>

#include <functional>

using testhelpers::EditorFixture;
using testhelpers::Mouse;

namespace
{
struct PresetFixture : EditorFixture
{
    PresetFixture() { putOnDesktop(); }

    BCPresetController& bar() const { return *editor().header->presetController; }
    BCState& state() const { return manager().state; }
    juce::String shownName() const { return bar().presetButton->getButtonText(); }
    float dryWet() const { return manager().dryWet.snapshot().dryWetAmount; }

    // Saves the presets in turn, preset i with dry/wet 0.1 (i + 1), so that a load shows which one came.
    void savePresets(std::initializer_list<const char*> names)
    {
        float amount = 0.1f;
        for (const auto* name : names)
        {
            manager().dryWet.setDryWet(amount);
            state().savePreset(name, 0);
            amount += 0.1f;
        }
        manager().dryWet.setDryWet(0.9f);
    }

    void clickPrevious() { Mouse::clickCentre(*bar().presetButton->previousButton); }
    void clickNext() { Mouse::clickCentre(*bar().presetButton->nextButton); }

    // Which preset the last arrow loaded, by its dry/wet; -1 when none was loaded since the save.
    int loadedRow() const { return dryWet() == 0.9f ? -1 : juce::roundToInt(dryWet() * 10.0f) - 1; }
};
} // namespace

TEST(BCPresetController, BarLaidOutWithTheNameBetweenItsArrows)
{
    PresetFixture f;
    auto& bar = f.bar();
    auto& name = *bar.presetButton;

    // 241 x 26 in the default window's header.
    ASSERT_EQ(bar.getBounds(), juce::Rectangle<int>(375, 17, 241, 26));
    EXPECT_EQ(name.getBounds(), juce::Rectangle<int>(0, 0, 166, 26));
    EXPECT_EQ(bar.loadButton->getBounds(), juce::Rectangle<int>(166, 0, 38, 26));
    EXPECT_EQ(bar.saveButton->getBounds(), juce::Rectangle<int>(204, 0, 33, 26));
    EXPECT_EQ(name.previousButton->getBounds(), juce::Rectangle<int>(0, 0, 28, 26));
    EXPECT_EQ(name.nextButton->getBounds(), juce::Rectangle<int>(141, 0, 25, 26));
    EXPECT_EQ(name.previousButton->getParentComponent(), &name);
    EXPECT_EQ(name.nextButton->imageMargin, 35);

    EXPECT_EQ(bar.loadButton->getButtonText(), "Load");
    EXPECT_EQ(bar.saveButton->getButtonText(), "Save");
    EXPECT_EQ(&bar.loadButton->getLookAndFeel(), &bar.textButtonLAF);
    EXPECT_EQ(f.shownName(), "Default");
    EXPECT_NE(bar.getCachedComponentImage(), nullptr) << "buffered";
}

TEST(BCPresetController, ArrowsWalkThePresetsNextWrapsPreviousStopsAtTheFirst)
{
    PresetFixture f;
    f.savePresets({"Alpha", "Beta", "Gamma"});
    ASSERT_EQ(f.state().snapshot().selectedPresetRow, 2) << "the save selects its own row";
    ASSERT_EQ(f.shownName(), "Gamma");

    struct Step
    {
        bool next;
        int row;
        const char* name;
    };
    const Step steps[] = {
        {true, 0, "Alpha"}, // from the last, around to the first
        {true, 1, "Beta"},  {true, 2, "Gamma"}, {false, 1, "Beta"}, {false, 0, "Alpha"},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        s.next ? f.clickNext() : f.clickPrevious();
        EXPECT_EQ(f.loadedRow(), s.row);
        EXPECT_EQ(f.state().snapshot().selectedPresetRow, s.row);
        EXPECT_EQ(f.shownName(), s.name);
    }

    // At the first, previous does nothing.
    f.manager().dryWet.setDryWet(0.9f);
    f.clickPrevious();
    EXPECT_EQ(f.loadedRow(), -1);
    EXPECT_EQ(f.state().snapshot().selectedPresetRow, 0);

    // The arrows take their own clicks: the name button stays off and no overlay opens.
    EXPECT_FALSE(f.bar().presetButton->getToggleState());
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none);
}

TEST(BCPresetController, WithoutASelectionNextLoadsTheFirstAndPreviousDoesNothing)
{
    {
        PresetFixture first;
        first.savePresets({"Alpha", "Beta"});
    }

    // A new instance reads the presets from the file and has none selected.
    PresetFixture f;
    ASSERT_EQ(f.state().snapshot().selectedPresetRow, -1);
    ASSERT_EQ(testhelpers::presetsParent(f.manager()).getNumChildren(), 2);
    f.manager().dryWet.setDryWet(0.9f);

    f.clickPrevious();
    EXPECT_EQ(f.loadedRow(), -1);
    EXPECT_EQ(f.shownName(), "Default");

    f.clickNext();
    EXPECT_EQ(f.loadedRow(), 0);
    EXPECT_EQ(f.shownName(), "Alpha");
}

TEST(BCPresetController, WithoutPresetsTheArrowsDoNothing)
{
    PresetFixture f;
    auto& tree = f.processor->parameters.state;
    tree.removeChild(tree.getChildWithName(BCTreeIdentifiers::presetsParent), nullptr);
    const int selected = f.state().snapshot().selectedPresetRow;

    f.clickNext();
    f.clickPrevious();
    EXPECT_EQ(f.dryWet(), 1.0f);
    EXPECT_EQ(f.shownName(), "Default");
    EXPECT_EQ(f.state().snapshot().selectedPresetRow, selected);
    EXPECT_TRUE(tree.getChildWithName(BCTreeIdentifiers::presetsParent).isValid());

    // Nor after all presets were purged, though the old row stays selected.
    f.savePresets({"Alpha", "Beta"});
    f.state().purge();
    f.manager().dryWet.setDryWet(0.9f);
    f.clickNext();
    f.clickPrevious();
    EXPECT_EQ(f.loadedRow(), -1);
    EXPECT_EQ(f.shownName(), "No Preset Loaded");
}

TEST(BCPresetController, ArrowsNeverLoadARowThatNoLongerExists)
{
    struct Case
    {
        const char* name;
        int selected;
        bool next;
        int expectedRow;
    };
    // Three presets left; the selection points at a row that went.
    const Case cases[] = {
        {"previous from one past the end", 3, false, 2},
        {"next from one past the end", 3, true, 0},
        {"previous from far past the end", 9, false, 2},
        {"next from far past the end", 9, true, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetFixture f;
        f.savePresets({"Alpha", "Beta", "Gamma"});
        // The selected last row and those before it down to the fourth are deleted, as the
        // browser deletes them.
        for (int r = 3; r <= c.selected; ++r)
            f.state().savePreset("Extra" + juce::String(r), 0);
        for (int r = c.selected; r >= 3; --r)
            f.state().removePreset(r);
        ASSERT_EQ(testhelpers::presetsParent(f.manager()).getNumChildren(), 3);
        ASSERT_EQ(f.shownName(), "No Preset Loaded");
        ASSERT_EQ(f.state().snapshot().selectedPresetRow, c.selected);

        c.next ? f.clickNext() : f.clickPrevious();
        EXPECT_EQ(f.loadedRow(), c.expectedRow);
        EXPECT_EQ(f.state().snapshot().selectedPresetRow, c.expectedRow);
        EXPECT_EQ(f.shownName(), juce::StringArray({"Alpha", "Beta", "Gamma"})[c.expectedRow]);
    }
}

// The file is the truth: an arrow that finds its preset gone from it, or the file unreadable, loads
// nothing and leaves the selection where the name shown says it is.
TEST(BCPresetController, AFailedLoadLeavesTheSelectionAndTheName)
{
    struct Case
    {
        const char* name;
        std::function<void(BCState&)> damage;
    };
    const Case cases[] = {
        {"file unreadable", [](BCState& s) { s.getPresetFile().replaceWithText("<PresetsParent><Broken"); }},
        {"file deleted", [](BCState& s) { s.getPresetFile().deleteFile(); }},
        {"row gone from the file",
         [](BCState& s)
         {
             auto xml = juce::parseXML(s.getPresetFile());
             ASSERT_NE(xml, nullptr);
             xml->removeChildElement(xml->getFirstChildElement(), true);
             xml->writeTo(s.getPresetFile());
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetFixture f;
        f.savePresets({"Alpha", "Beta"});
        ASSERT_EQ(f.state().snapshot().selectedPresetRow, 1);
        c.damage(f.state());

        for (const bool next : {true, false})
        {
            next ? f.clickNext() : f.clickPrevious();
            EXPECT_EQ(f.loadedRow(), -1);
            EXPECT_EQ(f.state().snapshot().selectedPresetRow, 1);
            EXPECT_EQ(f.shownName(), "Beta");
        }
    }
}

TEST(BCPresetController, NameFollowsTheLoadedPreset)
{
    PresetFixture f;
    auto& state = f.state();
    EXPECT_EQ(f.shownName(), "Default");

    f.savePresets({"Alpha", "Beta"});
    EXPECT_EQ(f.shownName(), "Beta");
    state.loadPreset(0);
    EXPECT_EQ(f.shownName(), "Alpha");

    // Deleting the current preset says so; deleting another keeps the name.
    state.removePreset(1);
    EXPECT_EQ(f.shownName(), "Alpha");
    state.removePreset(0);
    EXPECT_EQ(f.shownName(), "No Preset Loaded");

    // A quick preset recalled by a learned MIDI command reaches the bar from the audio thread.
    state.savePreset("QuickPreset_3", 4);
    state.savePreset("Other", 0);
    testhelpers::runOnWorkerThread([&state] { state.loadQuickPreset(2); });
    EXPECT_TRUE(testhelpers::pumpUntil([&f] { return f.shownName() == "QuickPreset_3"; }));

    // A new editor shows the current name at once.
    f.open();
    EXPECT_EQ(f.editor().header->presetController->presetButton->getButtonText(), "QuickPreset_3");
}

TEST(BCPresetController, LoadAndSaveOpenTheBrowser)
{
    PresetFixture f;
    auto& manager = f.manager();

    for (auto* button : {f.bar().loadButton.get(), f.bar().saveButton.get()})
    {
        SCOPED_TRACE(button->getButtonText().toStdString());
        Mouse::clickCentre(*button);
        EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::presets);
        EXPECT_TRUE(f.editor().presetsPanel->isVisible());

        // Clicked again over the open browser, it stays open.
        Mouse::clickCentre(*button);
        EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::presets);
        manager.setCurrenExtraPanel(BCExtraPanel::none);
    }
}

TEST(BCPresetController, ALongNameIsCutBeforeTheArrows)
{
    PresetFixture f;
    auto& name = *f.bar().presetButton;
    const auto render = [&name](const juce::String& text)
    {
        name.setButtonText(text);
        return name.createComponentSnapshot(name.getLocalBounds());
    };
    const auto sameIn = [](const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };

    const auto empty = render({});
    const auto longName = render("AVeryLongPresetNameThatCannotFitAnywhereNearThisButton");
    EXPECT_TRUE(sameIn(empty, longName, name.previousButton->getBounds()));
    EXPECT_TRUE(sameIn(empty, longName, name.nextButton->getBounds()));
    EXPECT_FALSE(sameIn(empty, longName, name.getLocalBounds().withSizeKeepingCentre(20, 10)));
}

TEST(BCPresetController, NamesInEveryScriptAreDrawnWithTheirOwnGlyphs)
{
    PresetFixture f;
    auto& name = *f.bar().presetButton;
    const auto textArea = name.getLocalBounds().reduced(
        juce::jmax(name.previousButton->getWidth(), name.nextButton->getWidth()), 0);
    const auto render = [&name](const juce::String& text)
    {
        name.setButtonText(text);
        return name.createComponentSnapshot(name.getLocalBounds());
    };

    std::vector<juce::Image> shown;
    for (const auto& c : testhelpers::scriptNames)
    {
        const auto text = juce::String(juce::CharPointer_UTF8(c.name));
        SCOPED_TRACE(c.script);
        const auto image = render(text);
        EXPECT_GE(testhelpers::countInk(image, textArea), 5 * text.length()) << "glyphs, not a blank";

        // Boxes for missing glyphs all look alike: the name would look like its first letter repeated.
        const auto firstRepeated = juce::String::repeatedString(text.substring(0, 1), text.length());
        EXPECT_FALSE(testhelpers::sameInk(image, textArea, render(firstRepeated), textArea.getPosition()));
        for (const auto& other : shown)
            EXPECT_FALSE(testhelpers::sameInk(image, textArea, other, textArea.getPosition()));
        shown.push_back(image);

        name.setButtonText(text);
        testhelpers::saveSnapshot(f.bar(), juce::String("PresetBarName") + c.script);
    }
}
