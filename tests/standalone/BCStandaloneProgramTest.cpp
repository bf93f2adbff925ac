#include "ChildProgram.h"
#include "JackProbe.h"
#include "JackTestServer.h"
#include "StandaloneTestHelpers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <csignal>

namespace keys = BCStandaloneSettings;

namespace
{
struct BCStandaloneProgramTest : testing::Test
{
    BCStandaloneProgramTest()
    {
        standalonetest::isolateFromAudioDevices();

        // In a sanitizer build the libraries that JUCE loads and unloads at run time (X11,
        // JACK) leave allocations that LeakSanitizer cannot attribute. The program's own objects
        // are watched by JUCE's leak detector instead (see expectCleanExit). ThreadSanitizer
        // is told of a race inside JUCE's JACK device (see the suppressions file).
        appendToEnvironment("ASAN_OPTIONS", "detect_leaks=0");
        appendToEnvironment("TSAN_OPTIONS", "suppressions=" SORVANI_PROGRAM_TSAN_SUPPRESSIONS);
    }

    // For the programs this test starts; the test process read its own options at its start.
    static void appendToEnvironment(const char* name, const char* option)
    {
        const juce::String previous = std::getenv(name) != nullptr ? std::getenv(name) : "";
        setenv(name, (previous + ":" + option).toRawUTF8(), 1);
    }

    // How long the program may take to show its window, join JACK or end: waits return as soon as
    // it does, and a sanitizer build on a busy machine can take well over half a minute to close.
    static constexpr int patienceMs = 120000;

    std::unique_ptr<ChildProgram> startProgram()
    {
        return std::make_unique<ChildProgram>(std::vector<std::string>{SORVANI_STANDALONE_PROGRAM},
                                              home.getChildFile("program.log"));
    }

    static std::string outputOf(const ChildProgram& program)
    {
        return "program output:\n" + program.logFile.loadFileAsString().getLastCharacters(3000).toStdString();
    }

    static void expectCleanExit(ChildProgram& program)
    {
        EXPECT_EQ(program.waitForExit(patienceMs), 0) << outputOf(program);
        EXPECT_FALSE(program.logFile.loadFileAsString().contains("Leaked objects detected"))
            << outputOf(program);
    }

    // Asks the window to close as a window manager does. JUCE reads the X connection only
    // when it has data, so a request that Xlib took in during one of the program's own round trips
    // (a slow sanitizer build is still drawing its first frames) waits for the next event; the
    // user's next mouse move brings it, and a nudge once a second stands in for that here.
    void closeAndExpectCleanExit(ChildProgram& program, TestDisplay::WindowId window)
    {
        display.requestClose(window);
        for (int second = 0; second < patienceMs / 1000 && !program.waitForExit(1000); ++second)
            display.nudge(window);
        expectCleanExit(program);
    }

    static void expectEveryKey(const juce::PropertySet& settings)
    {
        for (auto* key :
             {keys::audioSetup, keys::shouldMuteInput, keys::gateState, keys::windowX, keys::windowY})
            EXPECT_TRUE(settings.containsKey(key)) << key;
    }

    static juce::MemoryBlock storedState(const juce::PropertySet& settings)
    {
        juce::MemoryBlock state;
        EXPECT_TRUE(BCStandalonePluginHolder::decodeState(settings.getValue(keys::gateState), state));
        return state;
    }

    static void saveScreenshot(const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile("screenshots/" + name);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }

    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // Where the README says the settings are kept.
    const juce::File settingsFile = home.getChildFile(".Sorvani/Sorvani.settings");
    TestDisplay display;
};
} // namespace

TEST_F(BCStandaloneProgramTest, RunsOnJackKeepsItsSettingsAndComesBackAsItWasLeft)
{
    ASSERT_TRUE(display.isOpen()) << "the tests run under a virtual X display";
    ASSERT_EQ(standalonetest::settingsFile(), settingsFile);
    JackTestServer jack(home.getChildFile("jackd.log"));
    ASSERT_TRUE(jack.waitUntilReady(10000));

    // First start, as on a fresh machine where JACK is the only device.
    juce::Rectangle<int> mutedWindow;
    {
        auto program = startProgram();
        const auto window = display.waitForWindow("Sorvani", program->processId(), patienceMs);
        ASSERT_NE(window, 0u) << outputOf(*program);
        mutedWindow = display.boundsOf(window);
        EXPECT_LE(mutedWindow.getCentre().getDistanceFrom(display.screenBounds().getCentre()), 1)
            << "centred";

        JackProbe probe;
        ASSERT_TRUE(probe.isOpen());
        ASSERT_TRUE(probe.waitForClient("Sorvani", patienceMs)) << outputOf(*program);
        ASSERT_TRUE(probe.connectThrough("Sorvani"));
        EXPECT_EQ(probe.returnedPeak(300), 0.0f) << "the input starts muted";

        // JACK changes its block size without restarting its clients: blocks grow past what the
        // program was told, and the muted input must stay silent without reading past its buffer.
        ASSERT_TRUE(probe.setBufferSize(1024));
        EXPECT_EQ(probe.returnedPeak(300), 0.0f);
        EXPECT_TRUE(program->isRunning()) << outputOf(*program);

        const auto screenshot = display.capture(window);
        ASSERT_TRUE(screenshot.isValid()) << outputOf(*program);
        saveScreenshot(screenshot, "BCStandaloneProgram-muted.png");
        closeAndExpectCleanExit(*program, window);
    }

    ASSERT_TRUE(settingsFile.existsAsFile());
    juce::MemoryBlock firstState;
    {
        const auto stored = standalonetest::readSettings();
        expectEveryKey(*stored);
        EXPECT_EQ(stored->getValue(keys::audioSetup), "") << "no device was ever chosen";
        EXPECT_EQ(stored->getValue(keys::shouldMuteInput), "1");
        EXPECT_EQ(stored->getIntValue(keys::windowX), mutedWindow.getX());
        EXPECT_EQ(stored->getIntValue(keys::windowY), mutedWindow.getY());
        firstState = storedState(*stored);
        ASSERT_NE(juce::AudioProcessor::getXmlFromBinary(firstState.getData(), (int)firstState.getSize()),
                  nullptr);
    }

    // Between the runs: the input unmuted, JACK chosen in the device settings, the effect
    // changed and the window moved, as the program stores them.
    const juce::String jackSetup = "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" "
                                   "audioInputDeviceName=\"system\" audioDeviceRate=\"48000.0\"/>";
    {
        juce::PropertiesFile settings(BCStandaloneFilterApp::getSettingsOptions());
        settings.setValue(keys::shouldMuteInput, "0");
        settings.setValue(keys::audioSetup, jackSetup);
        settings.setValue(
            keys::gateState,
            standalonetest::stateWithParameter(firstState, "dryWetAtt", 0.25f).toBase64Encoding());
        settings.setValue(keys::windowX, 120);
        settings.setValue(keys::windowY, 80);
        ASSERT_TRUE(settings.save());
    }

    {
        auto program = startProgram();
        const auto window = display.waitForWindow("Sorvani", program->processId(), patienceMs);
        ASSERT_NE(window, 0u) << outputOf(*program);
        const auto bounds = display.boundsOf(window);
        EXPECT_EQ(bounds.getPosition(), juce::Point<int>(120, 80));
        EXPECT_EQ(bounds.getWidth(), mutedWindow.getWidth());
        EXPECT_EQ(bounds.getHeight(), mutedWindow.getHeight() - 30) << "no notification bar once unmuted";

        // (The processor's peaks are checked in-process, by the holder test.)
        JackProbe probe;
        ASSERT_TRUE(probe.waitForClient("Sorvani", patienceMs)) << outputOf(*program);
        ASSERT_TRUE(probe.connectThrough("Sorvani"));
        // Listened to until it comes back, however slowly a busy machine gets the first blocks through.
        const float heard = 0.1f * JackProbe::amplitude;
        EXPECT_GT(probe.returnedPeakOnceAbove(heard, patienceMs), heard) << "the signal goes through the processor";

        // The system's quit request.
        program->sendSignal(SIGTERM);
        expectCleanExit(*program);
    }

    const auto stored = standalonetest::readSettings();
    expectEveryKey(*stored);
    EXPECT_EQ(stored->getValue(keys::shouldMuteInput), "0");
    EXPECT_EQ(stored->getIntValue(keys::windowX), 120);
    EXPECT_EQ(stored->getIntValue(keys::windowY), 80);
    const auto setup = juce::parseXML(stored->getValue(keys::audioSetup));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->getStringAttribute("deviceType"), "JACK");
    EXPECT_FLOAT_EQ(standalonetest::parameterInState(storedState(*stored), "dryWetAtt"), 0.25f);
}

TEST_F(BCStandaloneProgramTest, StartsAndStaysUpWithoutAnyAudioDevice)
{
    ASSERT_TRUE(display.isOpen()) << "the tests run under a virtual X display";
    const std::pair<const char*, const char*> cases[] = {
        {"no settings file", nullptr},
        {"a garbled settings file", "<PROPERTIES><VALUE name=\"gateState\" val=\"-3.AA"},
    };

    for (const auto& [name, content] : cases)
    {
        SCOPED_TRACE(name);
        settingsFile.deleteFile();
        if (content != nullptr)
        {
            ASSERT_TRUE(settingsFile.getParentDirectory().createDirectory());
            ASSERT_TRUE(settingsFile.replaceWithText(content));
        }

        auto program = startProgram();
        const auto window = display.waitForWindow("Sorvani", program->processId(), patienceMs);
        ASSERT_NE(window, 0u) << outputOf(*program);
        juce::Thread::sleep(1500);
        EXPECT_TRUE(program->isRunning()) << outputOf(*program);
        EXPECT_TRUE(display.isShown(window));

        closeAndExpectCleanExit(*program, window);

        const auto stored = standalonetest::readSettings();
        EXPECT_TRUE(stored->isValidFile());
        expectEveryKey(*stored);
        EXPECT_EQ(stored->getValue(keys::shouldMuteInput), "1");
        storedState(*stored);
    }
}
