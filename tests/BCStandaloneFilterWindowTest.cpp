/*
 * Opens the standalone window against a fresh settings file, with audio devices kept out, and
 * checks what it shows and what it stores. The tests cover the mute bar above the editor at first
 * start, the unmute click that hides the bar and shrinks the window, the stored window position,
 * and how the content follows the editor's size. Each window comes from openWindow, which shows it
 * and pumps the message loop so layout and queued callbacks have run before any check. All windows
 * in a test share the fixture's settings object, and replacing that object rereads what the
 * previous one saved, as at the next start.
 */
#include "standalone/BCStandaloneFilterWindow.h"
#include "StandaloneTestHelpers.h"
#include "TestHelpers.h"
#include "kit/BCColours.h"

#include <gtest/gtest.h>

namespace keys = BCStandaloneSettings;
using Content = BCStandaloneFilterWindow::MainContentComponent;

namespace
{
struct BCStandaloneFilterWindowTest : testing::Test
{
    // The settings member is built before this body runs, but no window exists until a test opens
    // one, so every window sees the isolated audio setup.
    BCStandaloneFilterWindowTest()
    {
        standalonetest::isolateFromAudioDevices();
    }

    std::unique_ptr<BCStandaloneFilterWindow> openWindow()
    {
        // The window gets the default look-and-feel background colour and a raw pointer to the
        // fixture's settings; the unique_ptr keeps ownership, so the settings must outlive the
        // window.
        auto window = std::make_unique<BCStandaloneFilterWindow>(
            "Sorvani",
            juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
            settings.get());
        // Showing the window creates its peer, which click needs, and pumping lets the queued
        // layout and callbacks run before the window is returned.
        window->setVisible(true);
        testhelpers::pumpMessages();
        return window;
    }

    static Content& contentOf(BCStandaloneFilterWindow& window)
    {
        // Every test relies on the window's content being a MainContentComponent, reached through
        // this cast.
        return *dynamic_cast<Content*>(window.getContentComponent());
    }

    // Clicks the middle of a component through its window's peer, the way the system's mouse events come in.
    static void click(juce::Component& target)
    {
        auto* peer = target.getPeer();
        ASSERT_NE(peer, nullptr);
        // handleMouseEvent takes positions relative to the peer, so the target's screen centre is
        // converted into the peer's coordinates.
        const auto position = peer->globalToLocal(target.getScreenBounds().getCentre().toFloat());
        const auto time = juce::Time::currentTimeMillis();
        // Each event goes to the same point and differs only in its buttons and timestamp.
        const auto send = [&](juce::ModifierKeys modifiers, juce::int64 at)
        {
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                   juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, at);
        };
        // A move with no button, a press 10 ms later and a release 50 ms after that: the button
        // sees the pointer enter, go down and come up, and JUCE buttons fire their click on the
        // release.
        send({}, time);
        send(juce::ModifierKeys::leftButtonModifier, time + 10);
        send({}, time + 60);
        // The click handler may post messages, so they are run before the caller checks anything.
        testhelpers::pumpMessages();
    }

    static bool isCentredOnScreen(const juce::Component& window)
    {
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        // Centres may differ by one pixel because halving an odd gap between the window and the
        // screen rounds.
        return window.getBounds().getCentre().getDistanceFrom(screen.getCentre()) <= 1;
    }

    // Tests that simulate a restart replace this object, and the new one reads the file the old
    // one saved.
    std::unique_ptr<juce::PropertiesFile> settings =
        std::make_unique<juce::PropertiesFile>(BCStandaloneFilterApp::getSettingsOptions());
};
} // namespace

TEST_F(BCStandaloneFilterWindowTest, FirstStartShowsTheMuteBarAboveTheEditorInACentredWindow)
{
    auto window = openWindow();
    auto& content = contentOf(*window);
    // The checks below all read the editor, so the test stops here if none was made.
    ASSERT_NE(content.editor, nullptr);

    EXPECT_EQ(window->getName(), "Sorvani");
    EXPECT_FALSE(window->isUsingNativeTitleBar());
    EXPECT_TRUE(isCentredOnScreen(*window));

    EXPECT_TRUE(content.shouldShowNotification);
    EXPECT_TRUE(content.notification.isVisible());
    EXPECT_TRUE(content.notification.isOpaque());
    // The bar is 30 pixels high across the full width at the top; its button is 100 by 20, inset 5
    // from the right and top edges; the editor fills the rest below, from y = 30.
    EXPECT_EQ(content.notification.getBounds(), juce::Rectangle<int>(0, 0, content.getWidth(), 30));
    EXPECT_EQ(content.notification.notification.getText(), "Audio input is muted to avoid feedback loop");
    EXPECT_EQ(content.notification.notification.findColour(juce::Label::textColourId), BCColours::whiteText);
    EXPECT_EQ(content.notification.unmuteButton.getButtonText(), "UNMUTE INPUT");
    EXPECT_EQ(content.notification.unmuteButton.getBounds(),
              juce::Rectangle<int>(content.getWidth() - 105, 5, 100, 20));
    EXPECT_EQ(content.editor->getBounds(),
              juce::Rectangle<int>(0, 30, content.getWidth(), content.getHeight() - 30));

    const auto snapshot = window->createComponentSnapshot(window->getLocalBounds());
    // A pixel two in from the content's corner lies inside the bar; its colour is compared with
    // the alpha forced to 1, so only the fill's RGB values must match.
    EXPECT_EQ(snapshot.getPixelAt(content.getX() + 2, content.getY() + 2).withAlpha(1.0f),
              BCColours::grayText);

    // The snapshot is also written as a PNG under screenshots in the working directory; the old
    // file is deleted first because FileOutputStream appends to an existing file.
    const auto shot =
        juce::File::getCurrentWorkingDirectory().getChildFile("screenshots/BCStandaloneFilterWindow.png");
    shot.getParentDirectory().createDirectory();
    shot.deleteFile();
    juce::FileOutputStream out(shot);
    juce::PNGImageFormat().writeImageToStream(snapshot, out);
}

TEST_F(BCStandaloneFilterWindowTest, UnmutingHidesTheBarShrinksTheWindowAndIsRememberedAtTheNextStart)
{
    {
        // This window is destroyed at the end of the block, before the settings are saved and read
        // back.
        auto window = openWindow();
        auto& content = contentOf(*window);
        const auto heightWhileMuted = window->getHeight();
        const auto editorSize = content.editor->getBounds().withZeroOrigin();

        click(content.notification.unmuteButton);
        // The notification flag clears asynchronously after the mute value changes, so the checks
        // wait for it.
        testhelpers::pumpUntil([&] { return !content.shouldShowNotification; });

        EXPECT_FALSE((bool)window->getPluginHolder()->shouldMuteInput.getValue());
        EXPECT_FALSE(content.notification.isVisible());
        // Hiding the 30-pixel bar shrinks the window by exactly that height and leaves the
        // editor's size as it was.
        EXPECT_EQ(window->getHeight(), heightWhileMuted - 30);
        EXPECT_EQ(content.editor->getBounds(), editorSize);
    }
    ASSERT_TRUE(settings->saveIfNeeded());
    // The stored mute flag is the text "0" once unmuted.
    EXPECT_EQ(standalonetest::readSettings()->getValue(keys::shouldMuteInput), "0");

    // A new PropertiesFile on the same options rereads the saved file, so the next window starts
    // unmuted and without the bar.
    settings = std::make_unique<juce::PropertiesFile>(BCStandaloneFilterApp::getSettingsOptions());
    auto window = openWindow();
    EXPECT_FALSE(contentOf(*window).shouldShowNotification);
    EXPECT_FALSE(contentOf(*window).notification.isVisible());
    // With no bar the content is exactly as tall as the editor.
    EXPECT_EQ(contentOf(*window).getHeight(), contentOf(*window).editor->getHeight());
}

TEST_F(BCStandaloneFilterWindowTest, TheWindowTakesItsStoredPositionOnlyWhenBothCoordinatesAreThere)
{
    struct Case
    {
        const char* x;
        const char* y;
        bool placed;
    };
    // Only the last row gives both coordinates in a range the window takes; a missing or negative
    // coordinate leaves the window centred.
    const Case cases[] = {
        {nullptr, nullptr, false}, {"120", nullptr, false}, {nullptr, "80", false},
        {"-100", "80", false},     {"120", "-100", false},  {"120", "80", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.x ? c.x : "none") << ", " << (c.y ? c.y : "none"));
        // Clearing empties every stored value, so a coordinate from the previous row cannot carry
        // over.
        settings->clear();
        if (c.x != nullptr)
            settings->setValue(keys::windowX, c.x);
        if (c.y != nullptr)
            settings->setValue(keys::windowY, c.y);

        {
            auto window = openWindow();
            if (c.placed)
                EXPECT_EQ(window->getPosition(), juce::Point<int>(120, 80));
            else
                EXPECT_TRUE(isCentredOnScreen(*window));

            // Moving by (7, 3) shows that the stored position is the window's latest one, not the
            // one it was opened at.
            window->setTopLeftPosition(window->getX() + 7, window->getY() + 3);
            testhelpers::pumpMessages();
            const auto where = window->getPosition();
            // The stored coordinates are checked only after the window is destroyed, so by then
            // they must be in the settings.
            window = nullptr;

            EXPECT_EQ(settings->getIntValue(keys::windowX), where.x);
            EXPECT_EQ(settings->getIntValue(keys::windowY), where.y);
        }
    }
}

TEST_F(BCStandaloneFilterWindowTest, TheWindowFollowsTheEditorsSizeWithTheBarOnTop)
{
    auto window = openWindow();
    auto& content = contentOf(*window);
    auto& editor = *content.editor;
    // The window's height beyond its content is the title bar, measured once so later window
    // heights can be predicted.
    const auto titleBarHeight = window->getHeight() - content.getHeight();

    editor.setSize(500, 400);
    // The content is the editor plus the 30-pixel bar: 400 + 30 = 430 high, 500 wide.
    EXPECT_EQ(content.getBounds().withZeroOrigin(), juce::Rectangle<int>(500, 430));
    EXPECT_EQ(window->getHeight(), titleBarHeight + 430);
    EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 30, 500, 400));

    // An editor scaled by the host covers half its size: the content measures what it covers.
    editor.setScaleFactor(0.5f);
    // At scale 0.5 the 500 by 400 editor covers 250 by 200, so the content becomes 250 by 200 + 30
    // = 230.
    EXPECT_EQ(content.getBounds().withZeroOrigin(), juce::Rectangle<int>(250, 230));
    EXPECT_EQ(editor.getBoundsInParent(), juce::Rectangle<int>(0, 30, 250, 200));
    editor.setScaleFactor(1.0f);

    // Unmuting through the holder's value rather than the button also removes the bar, and the
    // content shrinks back to the editor's 500 by 400 at the top.
    window->getPluginHolder()->shouldMuteInput = false;
    testhelpers::pumpUntil([&] { return !content.shouldShowNotification; });
    EXPECT_EQ(content.getBounds().withZeroOrigin(), juce::Rectangle<int>(500, 400));
    EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 500, 400));
}
