#include "widgets/BCRangeSlider.h"
#include "EditorTestHelpers.h"
#include "kit/BCLook.h"
#include "widgets/BCVerticalRangeSlider.h"

#include <gtest/gtest.h>

using testhelpers::Mouse;

namespace
{
// Counts the notifications of either slider.
struct Counts : BCTwoValueSlider::Listener
{
    void rangeSliderDragStarted(BCTwoValueSlider*) override { ++started; }
    void rangeSliderValueChanged(BCTwoValueSlider*) override { ++changed; }
    void rangeSliderDoubleClicked(BCTwoValueSlider*) override { ++doubleClicked; }
    void rangeSliderDragEnd(BCTwoValueSlider*) override { ++ended; }

    int started = 0, changed = 0, doubleClicked = 0, ended = 0;
};

// A slider in a window of its own, as the sequencer panel configures it.
template <typename Slider>
struct SliderWindow
{
    SliderWindow(int w, int h)
    {
        window.setSize(w, h);
        slider.setBounds(0, 0, w, h);
        window.addAndMakeVisible(slider);
        window.setTopLeftPosition(20, 20);
        window.setVisible(true);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        slider.listeners.add(&counts);
        testhelpers::pumpMessages(20);
    }

    juce::Component window;
    Slider slider;
    Counts counts;
};

struct BCRangeSliderTest : testing::Test
{
    BCRangeSliderTest()
    {
        // Grid 1/16: steps of 4 sixty-fourths over 800 pixels, 12.5 pixels a sixty-fourth.
        s.setRange(0.0, 64.0, 4.0);
        s.step = 4.0;
        s.minimumSpan = 4.0;
        s.setMinAndMaxValues(16.0, 32.0, juce::dontSendNotification);
    }

    SliderWindow<BCRangeSlider> w{800, 38};
    BCRangeSlider& s = w.slider;
    Counts& counts = w.counts;
};

struct BCVerticalRangeSliderTest : testing::Test
{
    BCVerticalRangeSliderTest()
    {
        s.setRange(0.0, 1.0, 0.001);
        s.setMinAndMaxValues(0.2, 0.8, juce::dontSendNotification);
    }

    SliderWindow<BCVerticalRangeSlider> w{38, 400};
    BCVerticalRangeSlider& s = w.slider;
    Counts& counts = w.counts;
};
} // namespace

TEST_F(BCRangeSliderTest, TheSpanMovesWholeInGridStepsAndStopsAtTheEnds)
{
    // Inside the span, away from the thumbs at 200 and 400: the span follows the mouse in
    // steps of 4.
    Mouse::drag(s, {300, 19}, {400, 19}, 4);
    EXPECT_EQ(s.getMinValue(), 24.0);
    EXPECT_EQ(s.getMaxValue(), 40.0);
    EXPECT_EQ(counts.started, 1);
    EXPECT_EQ(counts.changed, 4);
    EXPECT_EQ(counts.ended, 1);

    Mouse::drag(s, {400, 19}, {-300, 19});
    EXPECT_EQ(s.getMinValue(), 0.0);
    EXPECT_EQ(s.getMaxValue(), 16.0);
    Mouse::drag(s, {100, 19}, {1500, 19});
    EXPECT_EQ(s.getMinValue(), 48.0);
    EXPECT_EQ(s.getMaxValue(), 64.0);

    // A span over the whole range does not move.
    s.setMinAndMaxValues(0.0, 64.0, juce::dontSendNotification);
    counts = {};
    Mouse::drag(s, {400, 19}, {500, 19});
    EXPECT_EQ(s.getMinValue(), 0.0);
    EXPECT_EQ(s.getMaxValue(), 64.0);
    EXPECT_EQ(counts.changed, 0);
    EXPECT_EQ(counts.ended, 1);
}

TEST_F(BCRangeSliderTest, AThumbDragKeepsTheMinimumSpan)
{
    Mouse::moveTo(s, {205, 19});
    EXPECT_EQ(s.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::LeftRightResizeCursor));
    Mouse::moveTo(s, {300, 19});
    EXPECT_EQ(s.getMouseCursor(), juce::MouseCursor(BCLook::grabCursor));

    // The minimum thumb pushed into the maximum pushes it ahead, a span apart.
    Mouse::drag(s, {200, 19}, {520, 19});
    EXPECT_GE(s.getMinValue(), 32.0);
    EXPECT_EQ(s.getMaxValue() - s.getMinValue(), 4.0);
    EXPECT_EQ(counts.started, 1);
    EXPECT_EQ(counts.changed, 8);

    // At the end of the range the minimum stops a span short of it.
    const int minimumX = juce::roundToInt(s.getMinValue() / 64.0 * 800.0);
    Mouse::drag(s, {minimumX, 19}, {1200, 19});
    EXPECT_EQ(s.getMinValue(), 60.0);
    EXPECT_EQ(s.getMaxValue(), 64.0);
}

TEST_F(BCRangeSliderTest, ClicksReportDragEndAndDoubleClicksOnce)
{
    // Outside the thumbs and the span a press starts nothing.
    Mouse::drag(s, {700, 19}, {600, 19});
    EXPECT_EQ(s.getMinValue(), 16.0);
    EXPECT_EQ(s.getMaxValue(), 32.0);
    EXPECT_EQ(counts.changed, 0);
    EXPECT_EQ(counts.ended, 1);

    counts = {};
    Mouse::click(s, {300, 19});
    EXPECT_EQ(counts.ended, 1);
    EXPECT_EQ(counts.started + counts.changed + counts.doubleClicked, 0);

    counts = {};
    Mouse::doubleClick(s, {300, 19});
    EXPECT_EQ(counts.ended, 2);
    EXPECT_EQ(counts.doubleClicked, 1);
    EXPECT_EQ(counts.changed, 0);

    // A disabled parent makes the slider ignore the mouse.
    w.window.setEnabled(false);
    counts = {};
    Mouse::drag(s, {300, 19}, {400, 19});
    Mouse::doubleClick(s, {300, 19});
    EXPECT_EQ(counts.started + counts.changed + counts.doubleClicked + counts.ended, 0);
    EXPECT_EQ(s.getMinValue(), 16.0);
}

TEST_F(BCRangeSliderTest, AListenerMayLeaveWhileItIsCalled)
{
    struct Leaver : BCTwoValueSlider::Listener
    {
        void rangeSliderValueChanged(BCTwoValueSlider*) override {}
        void rangeSliderDoubleClicked(BCTwoValueSlider*) override {}
        void rangeSliderDragEnd(BCTwoValueSlider* slider) override
        {
            ++calls;
            slider->listeners.removeFirstMatchingValue(this);
        }
        int calls = 0;
    } leaver;
    s.listeners.add(&leaver);

    Mouse::click(s, {300, 19});
    Mouse::click(s, {300, 19});
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(counts.ended, 2);
}

TEST_F(BCVerticalRangeSliderTest, SpanAndThumbDragsKeepTheirSpan)
{
    // Thumbs at y 80 (0.8) and 320 (0.2); the span moves with the mouse, the top is 1.
    Mouse::drag(s, {19, 200}, {19, 160}, 4);
    EXPECT_NEAR(s.getMinValue(), 0.3, 1e-6);
    EXPECT_NEAR(s.getMaxValue(), 0.9, 1e-6);
    EXPECT_EQ(counts.started, 1);
    EXPECT_EQ(counts.changed, 4);
    Mouse::drag(s, {19, 200}, {19, -100});
    EXPECT_NEAR(s.getMinValue(), 0.4, 1e-6);
    EXPECT_EQ(s.getMaxValue(), 1.0);

    // The maximum thumb dragged onto the minimum stays 0.05 above it.
    s.setMinAndMaxValues(0.2, 0.8, juce::dontSendNotification);
    Mouse::moveTo(s, {19, 82});
    EXPECT_EQ(s.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    Mouse::drag(s, {19, 80}, {19, 390});
    EXPECT_NEAR(s.getMaxValue() - s.getMinValue(), 0.05, 1e-6);
    EXPECT_LE(s.getMinValue(), 0.2 + 1e-6);

    // Linked, a thumb drag moves the whole span. The press goes where JUCE draws the thumb
    // (its track is indented by the thumb radius), which it moves to the mouse first.
    s.setMinAndMaxValues(0.2, 0.8, juce::dontSendNotification);
    s.linked = true;
    Mouse::drag(s, {19, 87}, {19, 127});
    EXPECT_NEAR(s.getMinValue(), 0.1, 0.003);
    EXPECT_NEAR(s.getMaxValue(), 0.7, 0.003);

    counts = {};
    Mouse::doubleClick(s, {19, 200});
    EXPECT_EQ(counts.doubleClicked, 1);
    EXPECT_EQ(counts.ended, 2);
}
