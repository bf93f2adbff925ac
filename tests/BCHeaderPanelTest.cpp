#include "strips/BCHeaderPanel.h"

#include "EditorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "overlays/BCMidiMappingPanel.h"
#include "overlays/BCMidiOutPanel.h"
#include "overlays/BCPresetsPanel.h"
#include "overlays/BCSettingsPanel.h"

#include <gtest/gtest.h>

using testhelpers::EditorFixture;
using testhelpers::Mouse;

namespace
{
const std::vector<float> sine{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
const std::vector<float> sawtooth{0.0f, 0.5f, 0.501f, 1.0f};
} // namespace

TEST(BCHeaderPanel, ButtonsAreBuiltBackToFrontWithTheirNamesAndToggling)
{
    EditorFixture f;
    auto& h = *f.editor().header;

    const std::vector<juce::Component*> backToFront{
        h.logoButton.get(),      h.transport.get(),      h.presetController.get(), h.settingsButton.get(),
        h.infoButton.get(),      h.collapseButton.get(), h.undoButton.get(),       h.redoButton.get(),
        h.midiLearnButton.get(), h.midiOutButton.get()};
    ASSERT_EQ(h.getNumChildComponents(), (int)backToFront.size());
    for (size_t i = 0; i < backToFront.size(); ++i)
        EXPECT_EQ(h.getChildComponent((int)i), backToFront[i]) << "child " << i;

    // The overlay buttons toggle; the others only click.
    for (auto* b : {h.logoButton.get(), h.settingsButton.get(), h.midiLearnButton.get()})
        EXPECT_TRUE(b->getClickingTogglesState());
    EXPECT_TRUE(h.midiOutButton->getClickingTogglesState());
    for (auto* b : {h.infoButton.get(), h.collapseButton.get(), h.undoButton.get(), h.redoButton.get()})
        EXPECT_FALSE(b->getClickingTogglesState());

    EXPECT_EQ(h.undoButton->getName(), "undoButton");
    EXPECT_EQ(h.redoButton->getName(), "redoButton");
    EXPECT_EQ(h.midiOutButton->getButtonText(), "MIDI OUT");
    EXPECT_EQ(h.midiOutButton->getComponentID(), "Midi_Panel") << "the MIDI-learn overlay finds it by this";
    EXPECT_EQ(&h.midiOutButton->getLookAndFeel(), &h.headerButtonLAF);
    EXPECT_EQ(h.logoButton->imageMargin, -56);
    EXPECT_EQ(h.settingsButton->imageMargin, 38);
    EXPECT_NE(h.getCachedComponentImage(), nullptr) << "buffered";
}

TEST(BCHeaderPanel, LaidOutInFractionsOfItsSize)
{
    EditorFixture f;
    auto& e = f.editor();
    auto& h = *e.header;

    // The default window's header, 996 x 61.
    ASSERT_EQ(h.getBounds(), juce::Rectangle<int>(14, 14, 996, 61));
    EXPECT_EQ(h.logoButton->getBounds(), juce::Rectangle<int>(9, 0, 149, 61));
    EXPECT_EQ(h.transport->getBounds(), juce::Rectangle<int>(202, 6, 137, 49));
    EXPECT_EQ(h.presetController->getBounds(), juce::Rectangle<int>(375, 17, 241, 26));
    EXPECT_EQ(h.undoButton->getBounds(), juce::Rectangle<int>(652, 0, 61, 61));
    EXPECT_EQ(h.redoButton->getBounds(), juce::Rectangle<int>(689, 0, 61, 61));
    EXPECT_EQ(h.midiOutButton->getBounds(), juce::Rectangle<int>(759, 0, 59, 61));
    EXPECT_EQ(h.midiLearnButton->getBounds(), juce::Rectangle<int>(842, 0, 16, 61));
    EXPECT_EQ(h.settingsButton->getBounds(), juce::Rectangle<int>(858, 0, 66, 61));
    EXPECT_EQ(h.infoButton->getBounds(), juce::Rectangle<int>(924, 0, 11, 61));
    EXPECT_EQ(h.collapseButton->getBounds(), juce::Rectangle<int>(935, 0, 61, 61));

    // In the smallest window everything still lies inside the header, in the same order.
    e.setSize(256, 192);
    ASSERT_EQ(h.getBounds(), juce::Rectangle<int>(3, 3, 250, 15));
    const std::vector<juce::Component*> leftToRight{
        h.logoButton.get(),      h.transport.get(),      h.presetController.get(), h.midiOutButton.get(),
        h.midiLearnButton.get(), h.settingsButton.get(), h.infoButton.get(),       h.collapseButton.get()};
    for (size_t i = 0; i < leftToRight.size(); ++i)
    {
        const auto b = leftToRight[i]->getBounds();
        EXPECT_TRUE(h.getLocalBounds().contains(b)) << "child " << i;
        EXPECT_GT(b.getWidth(), 0) << "child " << i;
        if (i > 0)
        {
            EXPECT_LE(leftToRight[i - 1]->getRight(), b.getX()) << "child " << i;
        }
    }
    EXPECT_EQ(h.collapseButton->getRight(), 250);
}

TEST(BCHeaderPanel, EachOverlayButtonOpensItsOverlayAndASecondClickClosesIt)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& e = f.editor();
    auto& h = *e.header;
    auto& manager = f.manager();

    struct Case
    {
        const char* name;
        juce::Button* clicked;
        juce::Button* toggled; // the button that shows the overlay as open
        BCExtraPanel panel;
        juce::Component* overlay;
    };
    const Case cases[] = {
        {"logo", h.logoButton.get(), h.logoButton.get(), BCExtraPanel::information, e.infoPanel.get()},
        {"information icon", h.infoButton.get(), h.logoButton.get(), BCExtraPanel::information,
         e.infoPanel.get()},
        {"settings", h.settingsButton.get(), h.settingsButton.get(), BCExtraPanel::settings,
         e.settingsPanel.get()},
        {"MIDI learn", h.midiLearnButton.get(), h.midiLearnButton.get(), BCExtraPanel::midiLearn,
         e.midiMappingPanel.get()},
        {"MIDI OUT", h.midiOutButton.get(), h.midiOutButton.get(), BCExtraPanel::midiOut,
         e.midiOutPanel.get()},
        {"preset name", h.presetController->presetButton.get(), h.presetController->presetButton.get(),
         BCExtraPanel::presets, e.presetsPanel.get()},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mouse::clickCentre(*c.clicked);
        testhelpers::pumpMessages(); // the information icon clicks the logo through the message loop
        EXPECT_EQ(manager.snapshot().currentExtraPanel, c.panel);
        EXPECT_TRUE(c.toggled->getToggleState());
        EXPECT_TRUE(c.overlay->isVisible());
        EXPECT_EQ(manager.midiLearn.snapshot().active, c.panel == BCExtraPanel::midiLearn);

        // The information panel covers the header too; a click on it closes it all the same.
        Mouse::clickCentre(*c.clicked);
        testhelpers::pumpMessages();
        EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::none);
        EXPECT_FALSE(c.toggled->getToggleState());
        EXPECT_FALSE(c.overlay->isVisible());
        EXPECT_FALSE(manager.midiLearn.snapshot().active);
    }

    // From one overlay straight to another: the first one's button goes off.
    Mouse::clickCentre(*h.settingsButton);
    Mouse::clickCentre(*h.midiLearnButton);
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::midiLearn);
    EXPECT_FALSE(h.settingsButton->getToggleState());
    EXPECT_FALSE(e.settingsPanel->isVisible());
    Mouse::clickCentre(*h.midiOutButton);
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::midiOut);
    EXPECT_FALSE(h.midiLearnButton->getToggleState());
    EXPECT_FALSE(manager.midiLearn.snapshot().active);
}

TEST(BCHeaderPanel, CollapseReturnsTheWindowToItsDefaultSizeAndClosesTheOverlay)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& e = f.editor();
    auto& h = *e.header;

    e.setSize(800, 600);
    Mouse::clickCentre(*h.settingsButton);
    ASSERT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::settings);

    Mouse::clickCentre(*h.collapseButton);
    EXPECT_EQ(e.getWidth(), 1024);
    EXPECT_EQ(e.getHeight(), 768);
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none);
    EXPECT_FALSE(h.settingsButton->getToggleState());

    // At the default size it changes nothing.
    Mouse::clickCentre(*h.collapseButton);
    EXPECT_EQ(e.getBounds().getWidth(), 1024);
    EXPECT_FALSE(h.collapseButton->getToggleState());
}

TEST(BCHeaderPanel, UndoAndRedoOfACurveEditReloadTheModel)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& h = *f.editor().header;
    auto& curve = f.manager().curve;
    // Every load of the state announces the loop range, so these count model reloads.
    testhelpers::Recorder reloads{f.manager().playhead};

    ASSERT_EQ(testhelpers::positionsOf(curve), sine) << "a new instance draws the stock sine";
    curve.setCurveShape(BCShapes::sawtooth);
    curve.setValuesRange({0.2f, 0.9f});
    ASSERT_EQ(testhelpers::positionsOf(curve), sawtooth);

    // The range was saved with the shape's step; both come back together.
    Mouse::clickCentre(*h.undoButton);
    EXPECT_EQ(testhelpers::positionsOf(curve), sine);
    EXPECT_EQ(curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
    EXPECT_EQ(reloads.count("loopRangeChanged"), 1);

    Mouse::clickCentre(*h.redoButton);
    EXPECT_EQ(testhelpers::positionsOf(curve), sawtooth);
    EXPECT_EQ(reloads.count("loopRangeChanged"), 2);

    Mouse::clickCentre(*h.undoButton);
    Mouse::clickCentre(*h.redoButton);
    EXPECT_EQ(testhelpers::positionsOf(curve), sawtooth);
    EXPECT_EQ(reloads.count("loopRangeChanged"), 4);
}

TEST(BCHeaderPanel, UndoAndRedoWithNothingToUndoOrRedoLeaveTheModelAlone)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& h = *f.editor().header;
    auto& manager = f.manager();
    auto& curve = manager.curve;
    // Every load of the state announces the loop range, so these count model reloads.
    testhelpers::Recorder reloads{manager.playhead};

    // A point not yet saved into the tree would be lost by a reload.
    const auto unsaved = [&curve]
    {
        const auto points = curve.snapshot().points;
        return std::any_of(points.begin(), points.end(),
                           [](const auto& p) { return p.pos == 0.3f && p.val == 0.7f; });
    };

    // A new instance: the only step in the history is the first save of its stock curve.
    curve.addPoint(0.3f, 0.7f, 0, false, false);
    Mouse::clickCentre(*h.undoButton);
    Mouse::clickCentre(*h.redoButton);
    EXPECT_TRUE(unsaved());
    EXPECT_EQ(reloads.count("loopRangeChanged"), 0);

    // An edit, undone once too often: the edit can still be redone.
    curve.setCurveShape(BCShapes::sawtooth);
    Mouse::clickCentre(*h.undoButton);
    ASSERT_EQ(testhelpers::positionsOf(curve), sine);
    curve.addPoint(0.3f, 0.7f, 0, false, false);
    reloads.clear();
    Mouse::clickCentre(*h.undoButton);
    EXPECT_TRUE(unsaved());
    EXPECT_EQ(reloads.count("loopRangeChanged"), 0);
    Mouse::clickCentre(*h.redoButton);
    EXPECT_EQ(testhelpers::positionsOf(curve), sawtooth);

    // An empty history, as after a project was loaded.
    manager.processor.undoManager.clearUndoHistory();
    curve.addPoint(0.3f, 0.7f, 0, false, false);
    reloads.clear();
    Mouse::clickCentre(*h.undoButton);
    Mouse::clickCentre(*h.redoButton);
    EXPECT_TRUE(unsaved());
    EXPECT_EQ(reloads.count("loopRangeChanged"), 0);
}

TEST(BCHeaderPanel, SnapshotsAtTheDefaultAndTheSmallestSize)
{
    EditorFixture f;
    auto& e = f.editor();
    auto& h = *e.header;
    f.putOnDesktop();

    // For each part of the header, its pixels in the picture that are lighter than the header's
    // own fill: the logo, the icons and captions, the pills.
    const auto ink = [](juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue() > 500; };
    const auto inkOf = [&](const juce::Image& image)
    {
        std::vector<int> counts;
        for (auto* part : h.getChildren())
            counts.push_back(
                testhelpers::countPixels(image, e.getLocalArea(part, part->getLocalBounds()), ink));
        return counts;
    };

    e.setSize(1024, 768);
    const auto large = inkOf(testhelpers::saveSnapshot(e, "header-editor-1024x768"));

    e.setSize(256, 192);
    const auto small = inkOf(testhelpers::saveSnapshot(e, "header-editor-256x192"));

    // Every part is drawn in its place at both sizes, and at a quarter of the size the header is
    // drawn as a whole at a sixteenth of the area, not cut off or left at its full size.
    int largeTotal = 0, smallTotal = 0;
    for (size_t i = 0; i < large.size(); ++i)
    {
        SCOPED_TRACE(h.getChildComponent((int)i)->getName() + " " +
                     h.getChildComponent((int)i)->getComponentID());
        EXPECT_GT(large[i], 50);
        EXPECT_GT(small[i], 0);
        largeTotal += large[i];
        smallTotal += small[i];
    }
    EXPECT_NEAR(smallTotal, largeTotal / 16, largeTotal / 32);

    // The band as it is on screen, blown up four times so that its pixels can be looked at.
    const auto band = e.createComponentSnapshot({0, 0, 256, 22}, true, 1.0f);
    juce::ImageComponent holder;
    holder.setImage(band.rescaled(1024, 88, juce::Graphics::lowResamplingQuality));
    holder.setSize(1024, 88);
    testhelpers::saveSnapshot(holder, "header-band-256x192-x4");
}
