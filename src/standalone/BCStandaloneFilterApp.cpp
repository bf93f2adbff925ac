#include "standalone/BCStandaloneFilterApp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX || JUCE_BSD
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

// Linux has no quit request of its own for a program: the session's end sends SIGTERM and the
// terminal's Ctrl+C SIGINT. Both go the way of the other systems' quit requests, so that the
// state and the settings are saved; JUCE would otherwise quit at once on SIGINT and die on
// SIGTERM. The handler only writes to a pipe that the message loop watches.
#if JUCE_LINUX || JUCE_BSD
class BCStandaloneFilterApp::QuitSignals
{
public:
    QuitSignals()
    {
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            return;

        writeEnd = fds[1];
        juce::LinuxEventLoop::registerFdCallback(fds[0],
                                                 [](int fd)
                                                 {
                                                     char drained[16];
                                                     while (::read(fd, drained, sizeof(drained)) > 0)
                                                     {
                                                     }

                                                     if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                         app->systemRequestedQuit();
                                                 });

        struct sigaction action = {};
        action.sa_handler = &QuitSignals::signalled;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &previousTerm);
        sigaction(SIGINT, &action, &previousInt);
    }

    ~QuitSignals()
    {
        if (fds[0] < 0)
            return;

        sigaction(SIGTERM, &previousTerm, nullptr);
        sigaction(SIGINT, &previousInt, nullptr);
        writeEnd = -1;
        juce::LinuxEventLoop::unregisterFdCallback(fds[0]);
        ::close(fds[0]);
        ::close(fds[1]);
    }

private:
    static void signalled(int)
    {
        const char byte = 1;
        if (const int fd = writeEnd; fd >= 0) [[maybe_unused]]
            const auto written = ::write(fd, &byte, 1);
    }

    static inline std::atomic<int> writeEnd{-1};
    int fds[2] = {-1, -1};
    struct sigaction previousTerm = {};
    struct sigaction previousInt = {};
};
#else
// Elsewhere the system's quit request reaches systemRequestedQuit through JUCE.
class BCStandaloneFilterApp::QuitSignals
{
};
#endif

//==============================================================================
BCStandaloneFilterApp::BCStandaloneFilterApp()
{
    // Everything built from here on, the processor first, asks this to know it runs standalone.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    appProperties.setStorageParameters(getSettingsOptions());
}

juce::PropertiesFile::Options BCStandaloneFilterApp::getSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = JucePlugin_Name;
    options.filenameSuffix = ".settings";
    options.folderName = "";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

BCStandaloneFilterApp::~BCStandaloneFilterApp() = default;

const juce::String BCStandaloneFilterApp::getApplicationName()
{
    return JucePlugin_Name;
}

const juce::String BCStandaloneFilterApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

void BCStandaloneFilterApp::initialise(const juce::String&)
{
    quitSignals = std::make_unique<QuitSignals>();
    mainWindow.reset(createWindow());
    mainWindow->setVisible(true);
}

void BCStandaloneFilterApp::shutdown()
{
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
    quitSignals = nullptr;
}

void BCStandaloneFilterApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // An open menu or dialog is closed first; quitting follows once it has gone.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay(100,
                                    []
                                    {
                                        if (auto* app = juce::JUCEApplicationBase::getInstance())
                                            app->systemRequestedQuit();
                                    });
    }
    else
    {
        quit();
    }
}

BCStandaloneFilterWindow* BCStandaloneFilterApp::createWindow()
{
    const auto background =
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    return new BCStandaloneFilterWindow(getApplicationName(), background, appProperties.getUserSettings());
}

// Called once by JUCE's standalone entry point.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new BCStandaloneFilterApp();
}
