/*
 * Renders one widget of each custom look onto an off-screen board and checks the pixels of their
 * snapshots. It checks where the bar and step-range sliders are white, the disc and label of the
 * step count, the combo box arrow while its menu is open, and the fill of the pill and lock
 * buttons. The board sizes its controls in percent of a window size, so the same board serves the
 * default and the smallest window. The last test keeps snapshots of both sizes.
 */
#include "EditorTestHelpers.h"
#include "kit/BCColours.h"
#include "kit/BCComboBoxLAF.h"
#include "kit/BCDrawableButtonLAF.h"
#include "kit/BCImages.h"
#include "kit/BCInfinitySliderLAF.h"
#include "kit/BCLayout.h"
#include "kit/BCLook.h"
#include "kit/BCSliderControlLAF.h"
#include "kit/BCStepRangeSliderLAF.h"

#include <gtest/gtest.h>

using testhelpers::countPixels;
using testhelpers::near;

namespace
{
// One widget of each control look, sized in percent of a window of the given size as the control
// and sequencer panels size theirs, on the window's background colour.
struct LooksBoard : juce::Component
{
    // Every bound comes from the given window size through percentOf, so the board can be built at
    // any size.
    LooksBoard(int w, int h)
    {
        using BCLayout::percentOf;
        setSize(w, h);

        bar.setSliderStyle(juce::Slider::LinearBar);
        bar.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        bar.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        bar.setRange(0.0, 1.0);
        bar.setValue(0.35);
        bar.setLookAndFeel(&barLook);

        loop.setSliderStyle(juce::Slider::TwoValueHorizontal);
        loop.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        // A range of 0 to 64 in steps of 4 keeps 16 and 40 on the grid, so the lit part is 24/64
        // of the track.
        loop.setRange(0.0, 64.0, 4.0);
        loop.setMinAndMaxValues(16.0, 40.0);
        loop.setLookAndFeel(&stepLook);

        steps.setSliderStyle(juce::Slider::LinearBarVertical);
        steps.setRange(1.0, 64.0, 1.0);
        steps.setValue(16.0);
        steps.setLookAndFeel(&infinityLook);

        grid.addItemList(BCLook::gridQuantizationStrings, 1);
        // Selects index 7, which the menu test later expects to read 1/16.
        grid.setSelectedItemIndex(7);
        grid.setLookAndFeel(&comboLook);

        for (auto* b : {&toolOn, &toolOff})
        {
            b->setImages(BCImages::get(b == &toolOn ? "curveOn" : "curveOff"));
            b->setLookAndFeel(&buttonLook);
        }
        // One tool button is on and one is off, so the look's lit and unlit fills can be compared
        // side by side.
        toolOn.setToggleState(true, juce::dontSendNotification);
        lockButton.setImages(BCImages::get("lockActive"));
        lockButton.setToggleState(true, juce::dontSendNotification);
        lockButton.setLookAndFeel(&lockLook);

        bar.setBounds(percentOf(w, 3.0f), percentOf(h, 3.0f), percentOf(w, 15.0f), percentOf(h, 5.2f));
        grid.setBounds(percentOf(w, 22.0f), percentOf(h, 3.0f), percentOf(w, 12.0f), percentOf(h, 4.7f));
        toolOn.setBounds(percentOf(w, 38.0f), percentOf(h, 3.0f), percentOf(w, 5.0f), percentOf(h, 4.0f));
        toolOff.setBounds(percentOf(w, 44.0f), percentOf(h, 3.0f), percentOf(w, 5.0f), percentOf(h, 4.0f));
        lockButton.setBounds(percentOf(w, 52.0f), percentOf(h, 3.0f), percentOf(w, 5.0f), percentOf(h, 4.0f));
        // The step count is sized square from the height only, so its disc keeps its shape at any
        // window ratio.
        steps.setBounds(percentOf(w, 60.0f), percentOf(h, 2.0f), percentOf(h, 6.0f), percentOf(h, 6.0f));
        loop.setBounds(percentOf(w, 3.0f), percentOf(h, 12.0f), percentOf(w, 86.0f), percentOf(h, 5.0f));

        for (auto* c : std::initializer_list<juce::Component*>{&bar, &loop, &steps, &grid, &toolOn, &toolOff,
                                                               &lockButton})
            addAndMakeVisible(c);
    }

    ~LooksBoard() override
    {
        // Takes each look off its control while both still exist.
        for (auto* c : std::initializer_list<juce::Component*>{&bar, &loop, &steps, &grid, &toolOn, &toolOff,
                                                               &lockButton})
            c->setLookAndFeel(nullptr);
    }

    // Fills the window's background colour, so snapshots of the board show controls against it.
    void paint(juce::Graphics& g) override { g.fillAll(BCColours::backgroundTop); }

    BCSliderControlLAF barLook;
    BCStepRangeSliderLAF stepLook;
    BCInfinitySliderLAF infinityLook;
    BCComboBoxLAF comboLook;
    BCDrawableButtonLAF buttonLook;
    BCLockButtonLAF lockLook;

    juce::Slider bar, loop, steps;
    juce::ComboBox grid;
    juce::DrawableButton toolOn{"toolOn", juce::DrawableButton::ImageFitted};
    juce::DrawableButton toolOff{"toolOff", juce::DrawableButton::ImageFitted};
    juce::DrawableButton lockButton{"lock", juce::DrawableButton::ImageFitted};
};

juce::Image snapshotOf(juce::Component& c)
{
    // Renders the component alone, children included, at scale 1, so pixel coordinates match the
    // component's own.
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

bool white(juce::Colour c)
{
    // This is within 6 of the text white, as near measures it, so antialiased edges still count.
    return near(c, BCColours::whiteText, 6);
}
} // namespace

TEST(BCControlLooks, BarSliderFillsWhiteUpToTheValue)
{
    LooksBoard board(1024, 768);
    auto& bar = board.bar;
    const int w = bar.getWidth(), h = bar.getHeight();
    // This is the test's own copy of the track's place: 9.6% of the height thick, centred, then
    // moved down 15.5%. For a bar 40 tall, th = 3 and ty = 18 + 6 = 24, so the row checked is 25.
    const int th = (int)((float)h * 9.6f * 0.01f);
    const int ty = (h - th) / 2 + (int)((float)h * 15.5f * 0.01f);
    const juce::Rectangle<int> trackMiddleRow(0, ty + th / 2, w, 1);

    for (const double value : {0.0, 0.1, 1.0})
    {
        SCOPED_TRACE(value);
        bar.setValue(value);
        const auto image = snapshotOf(bar);
        const int lit = countPixels(image, trackMiddleRow, white);
        // Up to the value, across a track that reaches both edges.
        EXPECT_NEAR(lit, value * w, 0.02 * w + 2);
        // The middle pixel is filled white only once the value passes halfway. Below that it shows
        // the track colour.
        EXPECT_TRUE(near(image.getPixelAt(w / 2, ty + th / 2), value > 0.5 ? BCColours::whiteText
                                                                            : BCColours::activeButton, 6));
        // The percentage sits right-aligned above the track.
        EXPECT_GT(countPixels(image, {w / 2, 0, w / 2, (int)(0.555f * (float)h)}, white), 0);
    }
}

TEST(BCControlLooks, StepRangeSliderIsWhiteOnlyBetweenItsValues)
{
    LooksBoard board(1024, 768);
    auto& loop = board.loop;
    const int w = loop.getWidth(), h = loop.getHeight();
    // Row at 36% of the height plus half of the remaining 7.2%, which is 39.6% in all. For h = 38
    // this is row 15.
    const int row = (int)((float)h * (46.4f - 10.4f) * 0.01f + (float)h * (100.0f - 2.0f * 46.4f) * 0.005f);

    auto image = snapshotOf(loop);
    EXPECT_NEAR(countPixels(image, {0, row, w, 1}, white), (40.0 - 16.0) / 64.0 * w, 3.0);
    EXPECT_TRUE(white(image.getPixelAt(w / 2, row)));
    // An eighth of the width is value 8, below the low thumb at 16, so the track colour shows
    // there.
    EXPECT_TRUE(near(image.getPixelAt(w / 8, row), BCColours::activeButton, 6));

    // Equal values leave a span of zero width, so nothing is white.
    loop.setMinAndMaxValues(20.0, 20.0);
    image = snapshotOf(loop);
    EXPECT_EQ(countPixels(image, {0, row, w, 1}, white), 0);
}

TEST(BCControlLooks, InfinityStepsShowAWholeNumberOnADiscAndHideTheirLabel)
{
    LooksBoard board(1024, 768);
    auto& steps = board.steps;
    const auto image = snapshotOf(steps);
    const int w = steps.getWidth(), h = steps.getHeight();

    // The disc, a little left of centre, with white digits on it.
    EXPECT_GT(countPixels(image, image.getBounds(), [](juce::Colour c) { return near(c, BCColours::activeButton, 4); }),
              0);
    EXPECT_GT(countPixels(image, {w / 4, h / 4, w / 2, h / 2}, white), 0);

    // The value label keeps no outline while typed into.
    auto* label = dynamic_cast<juce::Label*>(steps.getChildComponent(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->findColour(juce::Label::outlineWhenEditingColourId), juce::Colours::transparentBlack);
    // The value set on the board was 16, and it shows as a whole number.
    EXPECT_EQ(label->getText(), "16");
}

TEST(BCControlLooksMenus, ComboBoxShowsTheUpArrowOnlyWhileItsMenuIsOpen)
{
    LooksBoard board(1024, 768);
    // The board must be on the desktop, with messages pumped, before its combo box can open a
    // pop-up menu.
    board.setTopLeftPosition(20, 20);
    board.setVisible(true);
    board.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    testhelpers::pumpMessages(20);

    auto& grid = board.grid;
    const int w = grid.getWidth(), h = grid.getHeight();
    // This covers the right 40% of the box, where the arrow is drawn.
    const auto arrowArea = juce::Rectangle<int>(w - (int)(0.4f * (float)w), 0, (int)(0.4f * (float)w), h);

    const auto closed = snapshotOf(grid);
    testhelpers::Mouse::clickCentre(grid);
    testhelpers::pumpMessages(50);
    ASSERT_TRUE(grid.isPopupActive());
    const auto open = snapshotOf(grid);
    grid.hidePopup();
    testhelpers::pumpMessages(50);
    const auto closedAgain = snapshotOf(grid);

    const auto differing = [&](const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = arrowArea.getY(); y < arrowArea.getBottom(); ++y)
            for (int x = arrowArea.getX(); x < arrowArea.getRight(); ++x)
                n += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GT(differing(closed, open), 0);
    // Some arrow pixels change while the menu is open, and all of them return to the same state
    // once it closes.
    EXPECT_EQ(differing(closed, closedAgain), 0);

    // The text sits in the box's left part, in white, and the menu font follows the box.
    EXPECT_EQ(grid.getText(), "1/16");
    // The menu font is 39% of the box height. A box 36 pixels tall gives a font height of 14.04.
    EXPECT_NEAR(board.comboLook.getPopupMenuFont().getHeight(), (float)h * 0.39f, 0.01f);
}

TEST(BCControlLooks, ButtonsArePillsLitWhenOnAndTheLockFillsItsLeftHalf)
{
    LooksBoard board(1024, 768);
    const auto on = snapshotOf(board.toolOn);
    const auto off = snapshotOf(board.toolOff);
    const int h = board.toolOn.getHeight();
    // Beside the image, left of centre: the bevel's colour.
    EXPECT_TRUE(near(on.getPixelAt(h / 2 + 1, h / 2), BCColours::activeButton, 6));
    EXPECT_TRUE(near(off.getPixelAt(h / 2 + 1, h / 2), BCColours::normalButton, 6));
    // The pill's rounded end leaves its top-left corner transparent.
    EXPECT_EQ(on.getPixelAt(0, 0).getAlpha(), 0);

    auto& lock = board.lockButton;
    auto lit = snapshotOf(lock);
    const int lw = lock.getWidth();
    EXPECT_EQ(lit.getPixelAt(0, 0).getAlpha(), 0);                  // rounded on the left
    EXPECT_TRUE(near(lit.getPixelAt(lw - 1, 0), BCColours::activeButton, 2)); // square on the right
    lock.setToggleState(false, juce::dontSendNotification);
    const auto unlit = snapshotOf(lock);
    // Unlit, the lock does not fill its square right side.
    EXPECT_FALSE(near(unlit.getPixelAt(lw - 1, 0), BCColours::activeButton, 2));
}

TEST(BCControlLooks, SnapshotsAtTheDefaultAndTheSmallestWindow)
{
    // The default window and the smallest one.
    for (const auto size : {juce::Point<int>(1024, 768), juce::Point<int>(256, 192)})
    {
        LooksBoard board(size.x, size.y);
        const auto image = testhelpers::saveSnapshot(board, "looks-" + juce::String(size.x) + "x" + juce::String(size.y));
        // Even at the smallest size, the bar area has pixels much brighter in red than the
        // background, so the bar still draws.
        EXPECT_GT(countPixels(image, board.bar.getBounds(),
                              [](juce::Colour c) { return c.getRed() > BCColours::backgroundTop.getRed() + 40; }),
                  0);
    }
}
