#pragma once

#include "standalone/BCStandalonePluginHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The standalone program's one main window: the processor's editor, topped by a bar that offers
// to unmute the input while it is muted. The window owns the holder, and with it everything audio.
class BCStandaloneFilterWindow : public juce::DocumentWindow
{
public:
    BCStandaloneFilterWindow(const juce::String& title, juce::Colour backgroundColour,
                             juce::PropertySet* settingsToUse);
    ~BCStandaloneFilterWindow() override;

    void closeButtonPressed() override;

    // The holder that runs this window's processor and devices.
    virtual BCStandalonePluginHolder* getPluginHolder();

    class MainContentComponent : public juce::Component,
                                 private juce::Value::Listener,
                                 private juce::Button::Listener,
                                 private juce::ComponentListener
    {
    public:
        static constexpr int notificationHeight = 30;

        class NotificationArea : public juce::Component
        {
        public:
            explicit NotificationArea(juce::Button::Listener* buttonListener);

            void paint(juce::Graphics& g) override;
            void resized() override;

            juce::Label notification;
            juce::TextButton unmuteButton;
        };

        explicit MainContentComponent(BCStandaloneFilterWindow& filterWindow);
        ~MainContentComponent() override;

        void paint(juce::Graphics& g) override;
        void resized() override;

        BCStandaloneFilterWindow& owner;
        NotificationArea notification;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        bool shouldShowNotification = false;

    private:
        void valueChanged(juce::Value& value) override;
        void buttonClicked(juce::Button* button) override;
        void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

        void fitToEditor();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainContentComponent)
    };

    std::unique_ptr<BCStandalonePluginHolder> pluginHolder;

private:
    void restoreWindowPosition();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCStandaloneFilterWindow)
};
