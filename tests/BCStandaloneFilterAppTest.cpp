/*
 * Drives the standalone application from start to shutdown, with a quit request made while a modal
 * dialog is open. It checks that quitting first dismisses the dialog, waits about 100 ms, and
 * saves the processor state to the user settings on each attempt. It also checks that the settings
 * file ends up holding the audio setup, input mute, state and window position. All checks run in a
 * child process and are counted into its exit code.
 */
#include "standalone/BCStandaloneFilterApp.h"
#include "StandaloneTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace keys = BCStandaloneSettings;

namespace
{
// Returns -1 when the stored state cannot be decoded, a value no check expects, so a missing or
// broken state fails the comparison.
float storedDryWet(juce::PropertySet& settings)
{
    juce::MemoryBlock state;
    if (!BCStandalonePluginHolder::decodeState(settings.getValue(keys::gateState), state))
        return -1.0f;
    return standalonetest::parameterInState(state, "dryWetAtt");
}

// Runs the application's whole life: start, a quit request while a dialog is open, shutdown.
// Quitting ends the message loop of the process for good, so this runs in a process of its own
// and reports through its exit code.
[[noreturn]] void quitWithADialogOpen()
{
    int failures = 0;
    // Failures are counted and printed instead of asserted, because the parent learns the result
    // only from the exit code.
    const auto check = [&](bool ok, const char* what)
    {
        if (!ok)
        {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };

    standalonetest::isolateFromAudioDevices();
    {
        // The scope destroys the application before the settings are read back from disk.
        BCStandaloneFilterApp app;
        check(juce::PluginHostType::jucePlugInClientCurrentWrapperType ==
                  juce::AudioProcessor::wrapperType_Standalone,
              "the application declares itself standalone before anything is built");
        app.initialise({});
        check(app.mainWindow != nullptr && app.mainWindow->isVisible(), "the main window shows");

        auto& processor = *app.mainWindow->getPluginHolder()->processor;
        auto& settings = *app.appProperties.getUserSettings();
        // The edited state carries a dry/wet value of 0.25, as the check after the first attempt
        // expects.
        const auto quarter = standalonetest::editedState(processor);
        processor.setStateInformation(quarter.getData(), (int)quarter.getSize());

        juce::Component dialog;
        dialog.setSize(100, 100);
        dialog.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        // The dialog is made modal without blocking, so the test keeps running.
        dialog.enterModalState(false);
        auto& modal = *juce::ModalComponentManager::getInstance();
        check(modal.getNumModalComponents() == 1, "the dialog is modal");

        app.systemRequestedQuit();
        const auto firstAttempt = juce::Time::getMillisecondCounterHiRes();
        auto& messages = *juce::MessageManager::getInstance();
        check(modal.getNumModalComponents() == 0, "the dialog is closed first");
        check(!messages.hasStopMessageBeenSent(), "quitting is put off");
        check(storedDryWet(settings) == 0.25f, "the state is saved at the first attempt");

        // The state changes between attempts, so the second save (0.5) can be told apart from the
        // first (0.25).
        const auto half = standalonetest::stateWithParameter(quarter, "dryWetAtt", 0.5f);
        processor.setStateInformation(half.getData(), (int)half.getSize());
        testhelpers::pumpUntil([&] { return messages.hasStopMessageBeenSent(); });
        check(messages.hasStopMessageBeenSent(), "the application quits at the next attempt");
        // The 90 ms bound leaves slack below the 100 ms delay for timer jitter.
        check(juce::Time::getMillisecondCounterHiRes() - firstAttempt >= 90.0,
              "the next attempt comes 100 ms later");
        check(storedDryWet(settings) == 0.5f, "the state is saved at the second attempt");

        app.shutdown();
        check(app.mainWindow == nullptr, "shutdown closes the window");
    }

    // The settings file is read back from disk after the application is gone.
    const auto stored = standalonetest::readSettings();
    for (auto* key : {keys::audioSetup, keys::shouldMuteInput, keys::gateState, keys::windowX, keys::windowY})
        check(stored->containsKey(key), key);
    check(storedDryWet(*stored) == 0.5f, "the settings file holds the last state");

    std::fflush(stderr);
    // stderr is flushed first, because _Exit ends the process without running exit handlers and
    // may not flush streams.
    std::_Exit(failures == 0 ? 0 : 1);
}
} // namespace

TEST(BCStandaloneFilterAppDeathTest, QuittingWithADialogOpenClosesItFirstAndSavesTheStateAtEachAttempt)
{
    // The threadsafe style re-runs the test binary for the child, so the child starts with a fresh
    // message loop.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An exit code of 0 means every check passed, and the empty pattern accepts any stderr output.
    EXPECT_EXIT(quitWithADialogOpen(), testing::ExitedWithCode(0), "");
}
