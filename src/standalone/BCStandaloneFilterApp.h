#pragma once

#include "standalone/BCStandaloneFilterWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The standalone program: one main window that holds the effect, and the settings files.
class BCStandaloneFilterApp : public juce::JUCEApplication
{
public:
    BCStandaloneFilterApp();
    ~BCStandaloneFilterApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    virtual BCStandaloneFilterWindow* createWindow();

    // Where and how the settings files are kept.
    static juce::PropertiesFile::Options getSettingsOptions();

    juce::ApplicationProperties appProperties;
    std::unique_ptr<BCStandaloneFilterWindow> mainWindow;

private:
    class QuitSignals;
    std::unique_ptr<QuitSignals> quitSignals;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCStandaloneFilterApp)
};
