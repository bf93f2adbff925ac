/*
 * Drives the editor window through a fixture that opens, closes and reopens editors on one
 * processor, and checks the editor against the processor's state tree and its manager. The tests
 * cover the default size and resize limits, the z-order and layout of the children at two sizes,
 * and how the size is written to and read back from a child of the state tree. They also cover how
 * the manager's current extra panel picks which overlay, mask and header buttons show, and what
 * happens when an editor closes during learn mode or with notifications still queued. The overlays
 * table ties each panel number to its component and header button, so expectShowing can check all
 * five in one pass.
 */
#include "editor/BCEditor.h"

#include "EditorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "overlays/BCMidiMappingPanel.h"
#include "overlays/BCMidiOutPanel.h"
#include "overlays/BCPresetsPanel.h"
#include "overlays/BCSettingsPanel.h"
#include "strips/BCControlPanel.h"
#include "strips/BCPannerView.h"
#include "strips/BCQuickPresetsPanel.h"
#include "strips/BCSequencerPanel.h"
#include "widgets/BCShapeButtons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testhelpers::EditorFixture;
using testhelpers::Mouse;

namespace
{
// Returns an invalid tree when the child is missing. storedSize then reads both properties as void
// vars, which cast to 0.
juce::ValueTree sizeTree(BCProcessor& p)
{
    return p.parameters.state.getChildWithName(BCTreeIdentifiers::windowsSize);
}

juce::Point<int> storedSize(BCProcessor& p)
{
    const auto tree = sizeTree(p);
    return {(int)tree[BCTreeIdentifiers::windowsWidth], (int)tree[BCTreeIdentifiers::windowsHeight]};
}

void storeSize(BCProcessor& p, const juce::var& width, const juce::var& height)
{
    // getOrCreate lets a size be stored even when no child exists yet. The null undo manager keeps
    // these writes out of the undo history.
    auto tree = p.parameters.state.getOrCreateChildWithName(BCTreeIdentifiers::windowsSize, nullptr);
    tree.setProperty(BCTreeIdentifiers::windowsWidth, width, nullptr);
    tree.setProperty(BCTreeIdentifiers::windowsHeight, height, nullptr);
}

using Components = std::initializer_list<juce::Component*>;

// Counts property writes anywhere in a tree.
struct PropertyWrites : juce::ValueTree::Listener
{
    // A ValueTree listener also hears property changes in every descendant, so writes anywhere
    // below the given tree are counted.
    explicit PropertyWrites(juce::ValueTree t) : tree(std::move(t)) { tree.addListener(this); }
    ~PropertyWrites() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { ++count; }

    juce::ValueTree tree;
    int count = 0;
};

// Finds the corner resizer by type among the editor's direct children, and returns null when there
// is none.
juce::Component* resizerOf(BCEditor& e)
{
    for (auto* child : e.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*>(child) != nullptr)
            return child;
    return nullptr;
}

// The overlays with the header button that shows each one as open.
struct Overlay
{
    BCExtraPanel panel;
    juce::Component* (*component)(BCEditor&);
    juce::Button* (*button)(BCEditor&);
};

// Captureless lambdas convert to the plain function pointers in Overlay, so the table can be a
// constant array. Each call reaches the editor's members afresh.
const Overlay overlays[] = {
    {BCExtraPanel::information, [](BCEditor& e) -> juce::Component* { return e.infoPanel.get(); },
     [](BCEditor& e) -> juce::Button* { return e.header->logoButton.get(); }},
    {BCExtraPanel::presets, [](BCEditor& e) -> juce::Component* { return e.presetsPanel.get(); },
     [](BCEditor& e) -> juce::Button* { return e.header->presetController->presetButton.get(); }},
    {BCExtraPanel::settings, [](BCEditor& e) -> juce::Component* { return e.settingsPanel.get(); },
     [](BCEditor& e) -> juce::Button* { return e.header->settingsButton.get(); }},
    {BCExtraPanel::midiOut, [](BCEditor& e) -> juce::Component* { return e.midiOutPanel.get(); },
     [](BCEditor& e) -> juce::Button* { return e.header->midiOutButton.get(); }},
    {BCExtraPanel::midiLearn, [](BCEditor& e) -> juce::Component* { return e.midiMappingPanel.get(); },
     [](BCEditor& e) -> juce::Button* { return e.header->midiLearnButton.get(); }},
};

// What the window shows while the overlay p is open.
void expectShowing(BCEditor& e, BCExtraPanel p)
{
    for (const auto& o : overlays)
    {
        SCOPED_TRACE("overlay " + std::to_string((int)o.panel));
        // Exactly the overlay for p is visible. For a number without an entry, such as none, all
        // five stay hidden.
        EXPECT_EQ(o.component(e)->isVisible(), o.panel == p);
        // Only the other overlays' buttons must be off; the open overlay's own button is not
        // checked.
        if (o.panel != p)
        {
            EXPECT_FALSE(o.button(e)->getToggleState()) << "header button left on";
        }
    }

    // midiOut is the one overlay shown without the mask, and it takes the place of the sequencer's
    // panner and playhead views. Learn mode follows the midiLearn overlay alone.
    EXPECT_EQ(e.mask->isVisible(), p != BCExtraPanel::none && p != BCExtraPanel::midiOut);
    EXPECT_EQ(e.sequencerPanel->pannerView->isVisible(), p != BCExtraPanel::midiOut);
    EXPECT_EQ(e.sequencerPanel->playheadView->isVisible(), p != BCExtraPanel::midiOut);
    EXPECT_EQ(e.manager.midiLearn.snapshot().active, p == BCExtraPanel::midiLearn);

    // A child's index is its z-order position: higher indices draw on top.
    const auto index = [&e](juce::Component* c) { return e.getIndexOfChildComponent(c); };
    const int header = index(e.header.get());

    if (p == BCExtraPanel::information)
    {
        // Over everything but the corner resizer, which JUCE keeps on top.
        EXPECT_EQ(index(e.infoPanel.get()), e.getNumChildComponents() - 2);
        // With 14 children, the info panel sits at 12 and the header at 11, so the header has been
        // raised above the mask and the other overlays.
        EXPECT_EQ(header, e.getNumChildComponents() - 3);
    }

    // The header stays usable above these overlays.
    for (const auto& o : overlays)
    {
        // In build order the header sits below every overlay, so opening presets, settings or
        // midiLearn must raise it above that overlay. Information is checked separately above, and
        // midiOut is left out.
        if (o.panel == p && p != BCExtraPanel::information && p != BCExtraPanel::midiOut)
        {
            EXPECT_GT(header, index(o.component(e)));
        }
    }
}

// Turns every header button on without notifying, so the next panel change must switch off the
// stale ones for expectShowing to pass.
void toggleAllHeaderButtons(BCEditor& e)
{
    for (const auto& o : overlays)
        o.button(e)->setToggleState(true, juce::dontSendNotification);
}
} // namespace

TEST(BCEditor, FreshProcessorOpensAt1024x768WithTheSizeLimitsAndAFixedShape)
{
    // The same window in the plug-in and in the standalone program.
    for (const auto type :
         {juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone})
    {
        testhelpers::ScopedWrapperType wrapper(type);
        SCOPED_TRACE(juce::AudioProcessor::getWrapperTypeDescription(type));
        EditorFixture f;
        auto& e = f.editor();

        EXPECT_EQ(e.getWidth(), 1024);
        EXPECT_EQ(e.getHeight(), 768);
        EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none);

        auto* constrainer = e.getConstrainer();
        ASSERT_NE(constrainer, nullptr);
        EXPECT_EQ(constrainer->getMinimumWidth(), 256);
        EXPECT_EQ(constrainer->getMinimumHeight(), 144);
        EXPECT_EQ(constrainer->getMaximumWidth(), 4096);
        EXPECT_EQ(constrainer->getMaximumHeight(), 2304);
        // The 256x144 minimum and the 4096x2304 maximum are both 16:9, but the fixed ratio is 4:3.
        // The real minimum is therefore 256x192, and the drag test stops at 3072x2304, where the
        // height limit binds.
        EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 4.0 / 3.0);
        EXPECT_TRUE(e.isResizable());
        ASSERT_NE(resizerOf(e), nullptr) << "bottom-right corner resizer";
        // An 18-pixel square in the corner: 1024-18 = 1006 and 768-18 = 750.
        EXPECT_EQ(resizerOf(e)->getBounds(), juce::Rectangle<int>(1006, 750, 18, 18));

        // Opening creates the size child but writes no size into it.
        const auto tree = sizeTree(*f.processor);
        ASSERT_TRUE(tree.isValid());
        EXPECT_EQ(tree.getNumProperties(), 0);

        // The program's look draws everything that has none of its own.
        EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), e.defaultLookAndFeel.get());
        EXPECT_EQ(&e.getLookAndFeel(), e.defaultLookAndFeel.get());
    }
}

TEST(BCEditor, ChildrenAreBuiltInTheirZOrderWithTheOverlaysHidden)
{
    EditorFixture f;
    auto& e = f.editor();

    // Index 0 is drawn first. The resizer comes last, above even the info panel.
    const std::vector<juce::Component*> backToFront{e.background.get(),        e.rangeCaption.get(),
                                                    e.thresholdCaption.get(),  e.header.get(),
                                                    e.controlPanel.get(),      e.sequencerPanel.get(),
                                                    e.quickPresetsPanel.get(), e.mask.get(),
                                                    e.presetsPanel.get(),      e.settingsPanel.get(),
                                                    e.midiOutPanel.get(),      e.midiMappingPanel.get(),
                                                    e.infoPanel.get(),         resizerOf(e)};
    // Requires exactly these 14 children, so any extra child fails here.
    ASSERT_EQ(e.getNumChildComponents(), (int)backToFront.size());
    for (size_t i = 0; i < backToFront.size(); ++i)
        EXPECT_EQ(e.getChildComponent((int)i), backToFront[i]) << "child " << i;

    expectShowing(e, BCExtraPanel::none);
    for (auto* shown :
         Components{e.background.get(), e.header.get(), e.controlPanel.get(), e.sequencerPanel.get(),
                    e.quickPresetsPanel.get(), e.rangeCaption.get(), e.thresholdCaption.get()})
        EXPECT_TRUE(shown->isVisible());

    EXPECT_EQ(e.rangeCaption->getText(), "RANGE");
    EXPECT_EQ(e.thresholdCaption->getText(), "THRESHOLD");
    for (auto* caption : {e.rangeCaption.get(), e.thresholdCaption.get()})
    {
        bool self = true, children = true;
        caption->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children) << "captions let clicks through";
        EXPECT_EQ(caption->getJustificationType(), juce::Justification::centred);
    }

    EXPECT_TRUE(e.background->isOpaque());
    // A cached image exists when the component is buffered to an image, so its painting is reused
    // until it is repainted.
    EXPECT_NE(e.background->getCachedComponentImage(), nullptr) << "background is buffered";
    EXPECT_FALSE(e.mask->getWantsKeyboardFocus());
}

TEST(BCEditor, LaysOutItsChildrenInFractionsOfItsSize)
{
    struct Expected
    {
        int w, h;
        juce::Rectangle<int> mask, header, control, sequencer, strip, midiOut, range;
        float captionFont;
    };

    // 1024 x 768 as designed; 256 x 192, the smallest window, worked out by hand from the same rules.
    const Expected cases[] = {
        {1024,
         768,
         {0, 61, 1024, 707},
         {14, 14, 996, 61},
         {14, 75, 996, 215},
         {14, 278, 996, 403},
         {14, 683, 996, 71},
         {62, 304, 900, 403},
         {964, 664, 39, 33},
         9.216f},
        {256,
         192,
         {0, 15, 256, 177},
         {3, 3, 250, 15},
         {3, 18, 250, 53},
         {3, 69, 250, 100},
         {3, 169, 250, 19},
         {15, 75, 226, 100},
         {241, 166, 9, 8},
         2.304f},
    };

    EditorFixture f;
    auto& e = f.editor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        e.setSize(c.w, c.h);

        const juce::Rectangle<int> all(0, 0, c.w, c.h);
        EXPECT_EQ(e.background->getBounds(), all);
        EXPECT_EQ(e.mask->getBounds(), c.mask);
        EXPECT_EQ(e.header->getBounds(), c.header);
        EXPECT_EQ(e.controlPanel->getBounds(), c.control);
        EXPECT_EQ(e.sequencerPanel->getBounds(), c.sequencer);
        EXPECT_EQ(e.quickPresetsPanel->getBounds(), c.strip);
        EXPECT_EQ(e.midiOutPanel->getBounds(), c.midiOut);
        // These four overlays cover the whole window at every size.
        for (auto* full : Components{e.infoPanel.get(), e.presetsPanel.get(), e.settingsPanel.get(),
                                     e.midiMappingPanel.get()})
            EXPECT_EQ(full->getBounds(), all);

        EXPECT_EQ(e.rangeCaption->getBounds(), c.range);
        // The caption font height is 0.012 of the window height: 9.216 for 768 and 2.304 for 192.
        EXPECT_NEAR(e.rangeCaption->getFont().getHeight(), c.captionFont, 1e-4);
        EXPECT_FLOAT_EQ(e.rangeCaption->getFont().getExtraKerningFactor(), 0.1f);
        EXPECT_EQ(e.thresholdCaption->getFont(), e.rangeCaption->getFont());

        // Turned about its centre: "RANGE" reads downward, "THRESHOLD" upward.
        const auto r = c.range;
        // The centre uses integer division. For the 39x33 caption at 964,664, that gives 964+19 =
        // 983 and 664+16 = 680.
        EXPECT_EQ(e.rangeCaption->getTransform(),
                  juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi,
                                                  (float)(r.getX() + r.getWidth() / 2),
                                                  (float)(r.getY() + r.getHeight() / 2)));
        const auto t = e.thresholdCaption->getBounds();
        // The bounds round each fraction separately. At 1024x768 that gives 7, roundToInt(684.288)
        // = 684, roundToInt(63.488) = 63 and roundToInt(46.08) = 46.
        EXPECT_EQ(t, juce::Rectangle<int>(juce::roundToInt(c.w * 0.007f), juce::roundToInt(c.h * 0.891f),
                                          juce::roundToInt(c.w * 0.062f), juce::roundToInt(c.h * 0.06f)));
        EXPECT_EQ(e.thresholdCaption->getTransform(),
                  juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi,
                                                  (float)(t.getX() + t.getWidth() / 2),
                                                  (float)(t.getY() + t.getHeight() / 2)));
    }
}

TEST(BCEditor, RangeCaptionIsAsTallAsTheLinkToggleAtEverySize)
{
    EditorFixture f;
    auto& e = f.editor();
    const auto& link = *e.quickPresetsPanel->linkRangeButton;

    for (const int w : {256, 300, 640, 801, 1024, 1337, 2048, 3072})
    {
        // The height is kept at 4:3 by rounding: 801 gives 600.75, rounded to 601, and 1337 gives
        // 1002.75, rounded to 1003. These sizes test rounding that a clean ratio would not.
        e.setSize(w, juce::roundToInt(w * 0.75));
        // Converts the toggle's bounds from its own coordinates into the editor's, so both heights
        // are compared in the same space even though the toggle sits inside the quick presets
        // strip.
        const auto linkInEditor = e.getLocalArea(&link, link.getLocalBounds());
        EXPECT_GT(linkInEditor.getHeight(), 0) << w;
        EXPECT_EQ(e.rangeCaption->getHeight(), linkInEditor.getHeight()) << w;
    }
}

TEST(BCEditor, UserResizeIsStoredAndRestoredByTheNextEditor)
{
    EditorFixture f;
    f.putOnDesktop();
    auto* resizer = resizerOf(f.editor());
    ASSERT_NE(resizer, nullptr);

    // An overlay is opened first so the test can see the drag close it.
    f.manager().setCurrenExtraPanel(BCExtraPanel::presets);

    // Dragging the corner: the width leads and the height follows at 4:3.
    Mouse::drag(*resizer, {9, 9}, {209, 109});
    EXPECT_EQ(f.editor().getBounds().getWidth(), 1224);
    EXPECT_EQ(f.editor().getHeight(), 918);
    EXPECT_EQ(storedSize(*f.processor), juce::Point<int>(1224, 918));
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none) << "resizing closes the overlay";
    EXPECT_FALSE(f.editor().presetsPanel->isVisible());

    // Reopening on the same processor reads the stored 1224x918 back.
    f.open();
    EXPECT_EQ(f.editor().getWidth(), 1224);
    EXPECT_EQ(f.editor().getHeight(), 918);

    // Saved with the host's project and reloaded into a new instance.
    juce::MemoryBlock blob;
    f.processor->getStateInformation(blob);
    EditorFixture reloaded;
    reloaded.close();
    // The new instance's first editor is closed before the state is loaded, so the editor opened
    // next reads the restored size.
    reloaded.processor->setStateInformation(blob.getData(), (int)blob.getSize());
    auto& e = reloaded.open();
    EXPECT_EQ(e.getWidth(), 1224);
    EXPECT_EQ(e.getHeight(), 918);
}

TEST(BCEditor, CornerDragStopsAtTheSizeLimits)
{
    EditorFixture f;
    f.putOnDesktop();

    // Dragging far up and left stops at the 256 minimum width. The 4:3 ratio then gives 192, which
    // is above the 144 minimum height.
    Mouse::drag(*resizerOf(f.editor()), {9, 9}, {-3000, -3000});
    EXPECT_EQ(f.editor().getWidth(), 256);
    EXPECT_EQ(f.editor().getHeight(), 192);
    EXPECT_EQ(storedSize(*f.processor), juce::Point<int>(256, 192));

    // Dragging far down and right hits the 2304 maximum height first. The 4:3 ratio gives a width
    // of 3072, under the 4096 maximum.
    Mouse::drag(*resizerOf(f.editor()), {9, 9}, {6000, 6000});
    EXPECT_EQ(f.editor().getWidth(), 3072);
    EXPECT_EQ(f.editor().getHeight(), 2304);
    EXPECT_EQ(storedSize(*f.processor), juce::Point<int>(3072, 2304));
}

TEST(BCEditor, BadStoredSizesFallBackOrAreClampedIntoTheLimitsAndShape)
{
    struct Case
    {
        const char* name;
        juce::var width, height;
        int expectedWidth, expectedHeight;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // Unusable values (zero, negative, missing, non-numeric, NaN or infinite) fall back to
    // 1024x768. Usable values out of range clamp to the limits at 4:3. A size of the wrong shape
    // keeps its width and takes the 4:3 height: 1600 gives 1200 and 400 gives 300. A size within
    // rounding of 4:3, such as 1023x767, stays as it is, and numeric text is read as a number.
    const Case cases[] = {
        {"kept", 800, 600, 800, 600},
        {"kept, odd", 1023, 767, 1023, 767},
        {"zero", 0, 0, 1024, 768},
        {"zero height", 1024, 0, 1024, 768},
        {"negative width", -640, 480, 1024, 768},
        {"negative height", 640, -480, 1024, 768},
        {"no height", 800, juce::var(), 1024, 768},
        {"not a number", "wide", "tall", 1024, 768},
        {"NaN", nan, 600, 1024, 768},
        {"infinite", inf, inf, 1024, 768},
        {"huge", 2000000000, 1500000000, 3072, 2304},
        {"huge 64-bit", (juce::int64)1 << 40, (juce::int64)1 << 40, 3072, 2304},
        {"huge double", 1.0e300, 1.0e300, 3072, 2304},
        {"tiny", 10, 10, 256, 192},
        {"wrong shape", 1600, 900, 1600, 1200},
        {"too tall", 400, 2000, 400, 300},
        {"text that reads as a size", "640", "480", 640, 480},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        f.close();
        storeSize(*f.processor, c.width, c.height);
        // The no-height case removes the property, so the tree lacks it entirely instead of
        // holding a void value.
        if (c.height.isVoid())
            sizeTree(*f.processor).removeProperty(BCTreeIdentifiers::windowsHeight, nullptr);
        // Attached after the setup writes and before opening, so only writes the editor makes are
        // counted.
        PropertyWrites writes(f.processor->parameters.state);

        auto& e = f.open();
        EXPECT_EQ(e.getWidth(), c.expectedWidth);
        EXPECT_EQ(e.getHeight(), c.expectedHeight);
        EXPECT_EQ(writes.count, 0) << "opening never writes the size";
    }

    // No size child at all.
    EditorFixture f;
    f.close();
    // Removes the size child itself, so the editor finds no child at all and falls back to the
    // default size.
    f.processor->parameters.state.removeChild(sizeTree(*f.processor), nullptr);
    auto& e = f.open();
    EXPECT_EQ(e.getBounds(), juce::Rectangle<int>(1024, 768));
}

TEST(BCEditor, OverlayTableForEveryPanelNumber)
{
    EditorFixture f;
    auto& e = f.editor();
    auto& manager = f.manager();

    // Every change from one overlay to another (and to the values without a panel of their own).
    const int numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    for (const int fromNumber : numbers)
        for (const int toNumber : numbers)
        {
            if (fromNumber == toNumber)
                continue;
            const auto from = (BCExtraPanel)fromNumber, to = (BCExtraPanel)toNumber;
            SCOPED_TRACE("from " + std::to_string(fromNumber) + " to " + std::to_string(toNumber));
            manager.setCurrenExtraPanel(from);
            toggleAllHeaderButtons(e);
            manager.setCurrenExtraPanel(to);
            expectShowing(e, to);
        }

    // Asking for the overlay that is already open changes nothing.
    manager.setCurrenExtraPanel(BCExtraPanel::presets);
    toggleAllHeaderButtons(e);
    manager.setCurrenExtraPanel(BCExtraPanel::presets);
    for (const auto& o : overlays)
        EXPECT_TRUE(o.button(e)->getToggleState());
}

TEST(BCEditor, EveryResizeClosesTheOpenOverlay)
{
    EditorFixture f;
    auto& e = f.editor();
    auto& manager = f.manager();

    for (const auto& o : overlays)
    {
        SCOPED_TRACE("overlay " + std::to_string((int)o.panel));

        // By the host.
        manager.setCurrenExtraPanel(o.panel);
        o.button(e)->setToggleState(true, juce::dontSendNotification);
        // Acts as a host resize: it closes the overlay, switches its button off and stores
        // 800x600.
        e.setSize(800, 600);
        EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::none);
        EXPECT_FALSE(o.button(e)->getToggleState());
        expectShowing(e, BCExtraPanel::none);
        EXPECT_EQ(storedSize(*f.processor), juce::Point<int>(800, 600));

        // By the collapse button: back to 1024 x 768 whatever the size was.
        manager.setCurrenExtraPanel(o.panel);
        // The collapse resets the window to 1024x768 and stores that size, closing the overlay
        // reopened just before.
        manager.setCollapseWindow();
        EXPECT_EQ(e.getBounds(), juce::Rectangle<int>(1024, 768));
        EXPECT_EQ(storedSize(*f.processor), juce::Point<int>(1024, 768));
        EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::none);
        expectShowing(e, BCExtraPanel::none);
    }

    // A move alone keeps the overlay open.
    manager.setCurrenExtraPanel(BCExtraPanel::settings);
    // Only the position changes, not the size, so the overlay stays open.
    e.setTopLeftPosition(30, 40);
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::settings);
}

TEST(BCEditor, ClickOnTheMaskClosesTheOverlayButTheHeaderIsNotCovered)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& e = f.editor();
    auto& manager = f.manager();

    // 4 has no panel of its own, so only the mask lies over the window.
    manager.setCurrenExtraPanel(BCExtraPanel::unused);
    ASSERT_TRUE(e.mask->isVisible());

    // y = 30 lies within the header's band, from 14 to 75 at this size, so the click reaches the
    // header and not the mask.
    Mouse::click(e, {500, 30});
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::unused) << "the header lies above the mask";

    // y = 400 lies below the header on the mask, which starts at y = 61, so the click closes the
    // panel.
    Mouse::click(e, {500, 400});
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::none);
    EXPECT_FALSE(e.mask->isVisible());

    manager.setCurrenExtraPanel(BCExtraPanel::unused);
    // (5, 760) lies inside the mask but left of the 14-pixel margin where the header and the
    // strips begin, so this click closes the panel as well.
    Mouse::click(e, {5, 760});
    EXPECT_EQ(manager.snapshot().currentExtraPanel, BCExtraPanel::none);
}

TEST(BCEditor, ClosingTheEditorDuringMidiLearnSwitchesLearnOff)
{
    EditorFixture f;
    f.manager().setCurrenExtraPanel(BCExtraPanel::midiLearn);
    ASSERT_TRUE(f.manager().midiLearn.snapshot().active);

    f.close();
    EXPECT_FALSE(f.manager().midiLearn.snapshot().active);
    EXPECT_EQ(f.manager().snapshot().currentExtraPanel, BCExtraPanel::none);
    EXPECT_EQ(f.manager().listeners.size(), 0) << "the editor left the manager's list";
    // Delivers anything still queued before the next editor is built.
    testhelpers::pumpMessages();

    // The next editor opens without an overlay.
    auto& e = f.open();
    expectShowing(e, BCExtraPanel::none);
}

TEST(BCEditor, TwoEditorsShareTheLookAndTheTooltipWindow)
{
    // Held in a unique_ptr so the first editor can be destroyed while the second one lives on.
    auto first = std::make_unique<EditorFixture>();
    EditorFixture second;
    auto* look = first->editor().defaultLookAndFeel.get();

    EXPECT_EQ(second.editor().defaultLookAndFeel.get(), look);
    EXPECT_EQ(&second.editor().tooltipWindow.getObject(), &first->editor().tooltipWindow.getObject());
    // The tooltip window is one object shared by reference count, with one count per open editor.
    EXPECT_EQ(second.editor().tooltipWindow.getReferenceCount(), 2);

    // Closing the editor that came first leaves the other one drawn in the program's look.
    first.reset();
    // The shared look stays the default as long as any editor is open.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), look);
    EXPECT_EQ(&second.editor().getLookAndFeel(), look);
    EXPECT_EQ(second.editor().tooltipWindow.getReferenceCount(), 1);

    // With the last one gone JUCE's own look is back.
    second.close();
    // Once the last editor has closed, the default look is no longer a BCDefaultLAF.
    EXPECT_EQ(dynamic_cast<BCDefaultLAF*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST(BCEditor, NotificationsPostedFromOtherThreadsNeverReachAClosedEditor)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& manager = f.manager();

    // Posted to the message thread, then the editor closes before they are delivered.
    f.editor().setSize(800, 600);
    testhelpers::runOnWorkerThread([&manager] { manager.setCollapseWindow(); });
    f.close();
    // The collapse is posted from a worker thread, and the editor closes before the queue is
    // pumped. The stored size staying at 800x600 shows that nothing resized the window or wrote a
    // size.
    testhelpers::pumpMessages(100);
    EXPECT_EQ(storedSize(*f.processor), juce::Point<int>(800, 600)) << "nobody answered the collapse";

    // Delivered to an open editor they act as usual.
    auto& e = f.open();
    e.setSize(800, 600);
    testhelpers::runOnWorkerThread([&manager] { manager.setCollapseWindow(); });
    // Waits for the posted collapse, since it does not take effect on the worker thread itself.
    EXPECT_TRUE(testhelpers::pumpUntil([&e] { return e.getWidth() == 1024; }));
    EXPECT_EQ(e.getHeight(), 768);
}

TEST(BCEditor, ProcessorCreatesTheEditor)
{
    BCProcessor processor;
    EXPECT_TRUE(processor.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    EXPECT_NE(dynamic_cast<BCEditor*>(editor.get()), nullptr);
    EXPECT_EQ(processor.getActiveEditor(), editor.get());
    // Tells the processor before the unique_ptr deletes the editor, so the processor does not keep
    // its active-editor pointer to a deleted object.
    processor.editorBeingDeleted(editor.get());
}

// A new instance took its fallbacks when it was built, on the message thread or on a host's: its
// first window shows the stock sine the audio already plays, and opening it is no edit. The model
// and its state stay as they were, and there is nothing to undo.
TEST(BCEditor, TheFirstWindowOfANewInstanceShowsItsCurveAndChangesNothing)
{
    for (const bool onHostThread : {false, true})
    {
        SCOPED_TRACE(onHostThread ? "built on a host thread" : "built on the message thread");
        std::unique_ptr<BCProcessor> processor;
        const auto build = [&processor] { processor = std::make_unique<BCProcessor>(); };
        if (onHostThread)
            testhelpers::runOnWorkerThread(build);
        else
            build();
        // Lets messages posted while the processor was built, from either thread, run before the
        // state is captured.
        testhelpers::pumpMessages(50);

        auto& m = processor->manager;
        const auto points = testhelpers::pointsOf(m.curve);
        // The stock curve has five points spaced evenly from 0 to 1.
        ASSERT_EQ(testhelpers::positionsOf(m.curve), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
        const auto child = processor->parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent);
        // The copy also catches children that are added or removed, which the property counter
        // does not hear.
        const auto stored = child.createCopy();
        PropertyWrites writes(child);

        std::unique_ptr<BCEditor> editor(dynamic_cast<BCEditor*>(processor->createEditorIfNeeded()));
        ASSERT_NE(editor, nullptr);
        editor->setVisible(true);
        editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        // Lets the new editor's first queued updates run before anything is checked.
        testhelpers::pumpMessages(50);

        EXPECT_EQ(testhelpers::pointsOf(m.curve), points);
        EXPECT_EQ(m.curve.settings().valuesRange, juce::Range<float>(0.0f, 1.0f));
        EXPECT_EQ(writes.count, 0);
        EXPECT_TRUE(child.isEquivalentTo(stored));
        EXPECT_FALSE(processor->undoManager.canUndo());
        EXPECT_FALSE(processor->undoManager.canRedo());

        EXPECT_FALSE(editor->sequencerPanel->pannerView->curvePath.isEmpty());
        // The sine shape button shows as selected, matching the stock curve the audio plays.
        EXPECT_TRUE(editor->controlPanel->shapeButtons->buttons[(size_t)BCShapes::sine]->getToggleState());
        if (onHostThread)
            testhelpers::saveSnapshot(*editor, "editor-new-instance");

        processor->editorBeingDeleted(editor.get());
        editor.reset();
    }
}
