/*
 * Tests the transport box in the plug-in header: where its play button, tempo slider and "SYNC"
 * button sit, how the tempo is dragged or typed and clamped, and how play and the space bar depend
 * on host sync. Each test builds a TransportFixture, drives real mouse and key events through the
 * editor's window, and reads back the playhead's snapshot and the controls' own state. Changes
 * made on the playhead must show on the controls without being sent back to it. A standalone
 * wrapper hides "SYNC" and leaves play and tempo always live.
 */
#include "strips/BCTransportComponent.h"

#include "EditorTestHelpers.h"
#include "kit/BCColours.h"
#include "strips/BCHeaderPanel.h"

#include <gtest/gtest.h>

using testhelpers::EditorFixture;
using testhelpers::Keyboard;
using testhelpers::Mouse;

namespace
{
// An editor on the desktop at its default size, with its transport box.
struct TransportFixture : EditorFixture
{
    // The window must be on the desktop and focused before any key tap. putOnDesktop gives the
    // editor a peer for mouse events, and focusWindow waits until JUCE knows it has the keyboard.
    TransportFixture()
    {
        putOnDesktop();
        Keyboard::focusWindow(editor());
    }

    BCTransportComponent& transport() const { return *editor().header->transport; }
    BCPlayhead& playhead() const { return manager().playhead; }

    // Returns the slider's first Label child, which shows the tempo text. It throws rather than
    // returning nothing, so a missing box fails the test instead of crashing it.
    juce::Label& valueBox() const
    {
        auto& slider = *transport().bpmSlider;
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                return *label;
        throw std::runtime_error("the tempo slider has no value box");
    }

    // Clicks the tempo box, types the text and presses return.
    void typeTempo(const juce::String& text)
    {
        // The click opens the box for editing. The pumped messages let that finish before the
        // first key arrives, and return then commits the text.
        Mouse::clickCentre(*transport().bpmSlider);
        testhelpers::pumpMessages(30);
        Keyboard::type(editor(), text);
        Keyboard::tap(editor(), Keyboard::returnKey);
    }
};
} // namespace

TEST(BCTransportComponent, ChildrenLaidOutAcrossTheBox)
{
    TransportFixture f;
    auto& t = f.transport();

    // 137 x 49 in the header of the default window.
    ASSERT_EQ(t.getBounds(), juce::Rectangle<int>(202, 6, 137, 49));
    // Play spans x 0–49 and the slider starts at 36, so they overlap by 13. The slider ends at 99
    // and "SYNC" starts at 94, an overlap of 5. "SYNC" ends at 137, the box's width.
    EXPECT_EQ(t.playButton->getBounds(), juce::Rectangle<int>(0, 0, 49, 49));
    EXPECT_EQ(t.bpmSlider->getBounds(), juce::Rectangle<int>(36, 0, 63, 49));
    EXPECT_EQ(t.syncButton->getBounds(), juce::Rectangle<int>(94, 0, 43, 49));
    EXPECT_EQ(f.valueBox().getBounds(), t.bpmSlider->getLocalBounds()) << "the number fills the tempo box";

    EXPECT_EQ(t.syncButton->getButtonText(), "SYNC");
    EXPECT_EQ(t.playButton->imageMargin, 27);
    EXPECT_EQ(t.bpmSlider->getSliderStyle(), juce::Slider::LinearBarVertical);
    // A 10–999 range with a 0.01 step gives the two decimals of "120.00".
    EXPECT_EQ(t.bpmSlider->getRange(), juce::Range<double>(10.0, 999.0));
    EXPECT_DOUBLE_EQ(t.bpmSlider->getInterval(), 0.01);
    EXPECT_EQ(f.valueBox().getText(), "120.00");

    // Each look is its own, and the transport leaves the playhead when it goes.
    EXPECT_EQ(&t.syncButton->getLookAndFeel(), &t.sequencerModeLAF);
    EXPECT_EQ(&t.bpmSlider->getLookAndFeel(), &t.transporSliderLAF);
    // The address is taken while the component is alive, so it can still be compared after close
    // destroys the transport.
    BCPlayhead::Listener* transport = &t;
    EXPECT_TRUE(f.playhead().listeners.contains(transport));
    f.close();
    EXPECT_FALSE(f.playhead().listeners.contains(transport));
}

TEST(BCTransportComponentKeyboard, DraggingTheTempoMovesItInWholeBeatsThreeThousandPixelsForTheRange)
{
    TransportFixture f;
    auto& slider = *f.transport().bpmSlider;
    // Sync off, so the slider is live; while synced, drags are ignored.
    f.playhead().setSyncToHost(false, true);
    const auto centre = slider.getLocalBounds().getCentre();

    // 30 pixels are 30 x 989 / 3000 = 9.9 BPM, rounded to whole beats.
    Mouse::drag(slider, centre, centre + juce::Point<int>(0, -30));
    // The drag starts at 120: 30 px up adds 9.9, which rounds to 10, giving 130. The next 60 px
    // down is 19.78, rounded to 20, giving 110.
    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 130.0);
    EXPECT_DOUBLE_EQ(slider.getValue(), 130.0);
    EXPECT_EQ(f.valueBox().getText(), "130.00");

    Mouse::drag(slider, centre, centre + juce::Point<int>(0, 60));
    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 110.0);

    // Far past either end stops at the range.
    Mouse::drag(slider, centre, centre + juce::Point<int>(0, -4000), 20);
    // 4000 px is about 1319 BPM of travel, far past either end, so each drag stops at the limit.
    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 999.0);
    Mouse::drag(slider, centre, centre + juce::Point<int>(0, 4000), 20);
    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 10.0);

    // A click alone neither jumps nor changes the tempo.
    f.playhead().setBpm(120.0);
    // A click near the top corner would jump the tempo if the bar followed the click position. The
    // return commits whatever the click left, which must still be 120.
    Mouse::click(slider, {2, 2});
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 120.0);
}

TEST(BCTransportComponentKeyboard, TypedTempoKeepsTwoDecimalsAndIsClampedToTheRange)
{
    TransportFixture f;
    f.playhead().setSyncToHost(false, true);

    struct Case
    {
        const char* typed;
        double expected;
    };
    // "99.999" rounds to the 0.01 step as 100. "1500", "5" and "-20" are clamped to 999, 10 and
    // 10.
    const Case cases[] = {{"121.5", 121.5},  {"90", 90.0},  {"1500", 999.0}, {"5", 10.0},
                          {"99.999", 100.0}, {"-20", 10.0}, {"999", 999.0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        f.typeTempo(c.typed);
        EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, c.expected);
        EXPECT_DOUBLE_EQ(f.transport().bpmSlider->getValue(), c.expected);
        EXPECT_EQ(f.valueBox().getCurrentTextEditor(), nullptr) << "return closes the editor";
    }

    // A tempo half typed when the host takes over is dropped.
    Mouse::clickCentre(*f.transport().bpmSlider);
    Keyboard::type(f.editor(), "150");
    ASSERT_NE(f.valueBox().getCurrentTextEditor(), nullptr);
    // The host taking over closes the open editor, so the return that follows commits nothing. The
    // tempo keeps 999 from the last case.
    f.playhead().setSyncToHost(true, true);
    EXPECT_EQ(f.valueBox().getCurrentTextEditor(), nullptr);
    Keyboard::tap(f.editor(), Keyboard::returnKey);
    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 999.0);
    EXPECT_EQ(f.valueBox().getText(), "999.00");
}

TEST(BCTransportComponent, TheMouseWheelNeverChangesTheTempo)
{
    TransportFixture f;
    f.playhead().setSyncToHost(false, true);
    auto& slider = *f.transport().bpmSlider;

    // Both directions and a large delta, each at the slider's centre.
    for (const float delta : {0.5f, -0.5f, 3.0f})
        Mouse::wheel(slider, slider.getLocalBounds().getCentre(), delta);

    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 120.0);
    EXPECT_DOUBLE_EQ(slider.getValue(), 120.0);
}

TEST(BCTransportComponentKeyboard, PlayButtonAndSpaceBarRunTheOwnClockOnlyWhileNotSynced)
{
    TransportFixture f;
    auto& t = f.transport();
    auto& playhead = f.playhead();

    // The plug-in starts synced: the host drives the transport, play and space do nothing and the
    // tempo box takes no clicks.
    ASSERT_TRUE(playhead.snapshot().syncToHost);
    EXPECT_TRUE(t.syncButton->isVisible());
    EXPECT_TRUE(t.syncButton->getToggleState());
    Mouse::clickCentre(*t.playButton);
    Keyboard::tap(f.editor(), Keyboard::space);
    EXPECT_FALSE(playhead.snapshot().playing);
    EXPECT_FALSE(t.playButton->getToggleState());
    // 30 px up, which would add 10 BPM if the slider were live.
    Mouse::drag(*t.bpmSlider, {30, 25}, {30, -5});
    EXPECT_DOUBLE_EQ(playhead.snapshot().bpm, 120.0);

    // The host's transport shows on the button.
    playhead.setPlaying(true);
    EXPECT_TRUE(t.playButton->getToggleState());
    playhead.setPlaying(false);

    // "SYNC" off: play and space at once.
    Mouse::clickCentre(*t.syncButton);
    ASSERT_FALSE(playhead.snapshot().syncToHost);
    EXPECT_FALSE(t.syncButton->getToggleState());

    Mouse::clickCentre(*t.playButton);
    EXPECT_TRUE(playhead.snapshot().playing);
    EXPECT_TRUE(t.playButton->getToggleState()) << "shows the stop symbol";
    Mouse::clickCentre(*t.playButton);
    EXPECT_FALSE(playhead.snapshot().playing);

    Keyboard::tap(f.editor(), Keyboard::space);
    EXPECT_TRUE(playhead.snapshot().playing);
    EXPECT_TRUE(t.playButton->getToggleState());
    Keyboard::tap(f.editor(), Keyboard::space);
    EXPECT_FALSE(playhead.snapshot().playing);

    // Space also works with another control of the window focused.
    f.editor().header->presetController->loadButton->grabKeyboardFocus();
    Keyboard::tap(f.editor(), Keyboard::space);
    EXPECT_TRUE(playhead.snapshot().playing);

    // "SYNC" on again: the host has the transport back.
    Mouse::clickCentre(*t.syncButton);
    ASSERT_TRUE(playhead.snapshot().syncToHost);
    // While synced, neither space nor the click stops the clock started above, so it is still
    // playing.
    Keyboard::tap(f.editor(), Keyboard::space);
    Mouse::clickCentre(*t.playButton);
    EXPECT_TRUE(playhead.snapshot().playing);
}

TEST(BCTransportComponentKeyboard, SpaceTypedIntoTheTempoBoxDoesNotStartTheClock)
{
    TransportFixture f;
    f.playhead().setSyncToHost(false, true);

    // The leading space goes into the text rather than to the shortcut, and " 125" still reads as
    // 125.
    f.typeTempo(" 125");
    EXPECT_DOUBLE_EQ(f.playhead().snapshot().bpm, 125.0);
    EXPECT_FALSE(f.playhead().snapshot().playing);
}

TEST(BCTransportComponentKeyboard, AClickOnTheWindowTakesTheSpaceBarBackFromATextField)
{
    TransportFixture f;
    auto& e = f.editor();
    f.playhead().setSyncToHost(false, true);

    // Stands in for a panel's text field.
    juce::TextEditor field;
    e.addAndMakeVisible(field);
    field.setBounds(100, 300, 200, 24);
    Mouse::clickCentre(field);
    Keyboard::tap(e, Keyboard::space);
    EXPECT_EQ(field.getText(), " ");
    EXPECT_FALSE(f.playhead().snapshot().playing);

    // A click on an empty part of the editor takes the focus from the field, so the next space
    // reaches play.
    Mouse::click(e, {500, 500});
    Keyboard::tap(e, Keyboard::space);
    EXPECT_TRUE(f.playhead().snapshot().playing);
    EXPECT_EQ(field.getText(), " ");
}

TEST(BCTransportComponent, FollowsThePlayheadWithoutCallingItBack)
{
    TransportFixture f;
    auto& t = f.transport();
    auto& playhead = f.playhead();
    // Counts the playhead's listener calls by name. One tempoChanged means the slider's update did
    // not call setBpm again.
    testhelpers::Recorder watcher{playhead};

    playhead.setBpm(140.5);
    EXPECT_DOUBLE_EQ(t.bpmSlider->getValue(), 140.5);
    EXPECT_EQ(f.valueBox().getText(), "140.50");
    EXPECT_EQ(watcher.count("tempoChanged"), 1) << "no echo from the slider";

    playhead.setPlaying(true);
    EXPECT_TRUE(t.playButton->getToggleState());
    EXPECT_EQ(watcher.count("transportChanged"), 1);

    // A preset switching sync off and on, as the "SYNC" button does.
    playhead.setSyncToHost(false, true);
    EXPECT_FALSE(t.syncButton->getToggleState());
    const juce::KeyPress space(juce::KeyPress::spaceKey);
    // Space is registered on play only while not synced.
    EXPECT_TRUE(t.playButton->isRegisteredForShortcut(space));
    playhead.setSyncToHost(true, true);
    EXPECT_TRUE(t.syncButton->getToggleState());
    EXPECT_FALSE(t.playButton->isRegisteredForShortcut(space));

    // Changes made on the audio thread arrive later, on the message thread.
    testhelpers::runOnWorkerThread([&playhead] { playhead.setBpm(98.0); });
    EXPECT_TRUE(testhelpers::pumpUntil([&t] { return t.bpmSlider->getValue() == 98.0; }));
}

TEST(BCTransportComponentKeyboard, StandaloneHidesSyncAndKeepsPlayAndTempoLive)
{
    // Set before the fixture, so the processor and editor are built as standalone.
    testhelpers::ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);
    TransportFixture f;
    auto& t = f.transport();
    auto& playhead = f.playhead();

    ASSERT_FALSE(playhead.snapshot().syncToHost);
    EXPECT_FALSE(t.syncButton->isVisible());
    // Both start opposite to the expected values, so the call must overwrite them.
    bool self = true, children = false;
    t.syncButton->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self) << "inert even if shown";
    EXPECT_EQ(t.syncButton->getBounds(), juce::Rectangle<int>(94, 0, 43, 49)) << "laid out all the same";

    // A click where "SYNC" would be changes nothing.
    Mouse::click(t, t.syncButton->getBounds().getCentre());
    EXPECT_FALSE(playhead.snapshot().syncToHost);
    EXPECT_FALSE(t.syncButton->getToggleState());

    Mouse::clickCentre(*t.playButton);
    EXPECT_TRUE(playhead.snapshot().playing);
    Keyboard::tap(f.editor(), Keyboard::space);
    EXPECT_FALSE(playhead.snapshot().playing);

    const auto centre = t.bpmSlider->getLocalBounds().getCentre();
    Mouse::drag(*t.bpmSlider, centre, centre + juce::Point<int>(0, -30));
    EXPECT_DOUBLE_EQ(playhead.snapshot().bpm, 130.0);

    // The pill stops short where "SYNC" would sit.
    const auto image = t.createComponentSnapshot(t.getLocalBounds());
    // 49 × 0.247 is 12.1, giving y = 14. The x values 0.60 × 137 ≈ 82 and 0.80 × 137 ≈ 110 fall in
    // the slider's area and in the area where "SYNC" would sit.
    const int y = (int)(t.getHeight() * 0.247) + 2; // inside the pill, above the number
    EXPECT_EQ(image.getPixelAt(juce::roundToInt(t.getWidth() * 0.60), y), BCColours::activeButton);
    EXPECT_NE(image.getPixelAt(juce::roundToInt(t.getWidth() * 0.80), y), BCColours::activeButton);
}
