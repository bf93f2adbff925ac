#pragma once

#include "BCStandalonePluginHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// The standalone program's one main window: the processor's editor, topped by a bar that offers
// to unmute the input while it is muted. The window owns the holder, and with it everything audio.
class BCStandaloneFilterWindow : public DocumentWindow
{
public:
    BCStandaloneFilterWindow(const String& title, Colour backgroundColour, PropertySet* settingsToUse);
    ~BCStandaloneFilterWindow() override;

    void closeButtonPressed() override;

    // The settings panel finds the devices through this, on whichever window it finds on the desktop.
    virtual BCStandalonePluginHolder* getPluginHolder();

    class MainContentComponent : public Component,
                                 private Value::Listener,
                                 private Button::Listener,
                                 private ComponentListener
    {
    public:
        static constexpr int notificationHeight = 30;

        class NotificationArea : public Component
        {
        public:
            explicit NotificationArea(Button::Listener* buttonListener);

            void paint(Graphics& g) override;
            void resized() override;

            Label notification;
            TextButton unmuteButton;
        };

        explicit MainContentComponent(BCStandaloneFilterWindow& filterWindow);
        ~MainContentComponent() override;

        void paint(Graphics& g) override;
        void resized() override;

        BCStandaloneFilterWindow& owner;
        NotificationArea notification;
        std::unique_ptr<AudioProcessorEditor> editor;
        bool shouldShowNotification = false;

    private:
        void valueChanged(Value& value) override;
        void buttonClicked(Button* button) override;
        void componentMovedOrResized(Component& component, bool wasMoved, bool wasResized) override;

        void fitToEditor();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainContentComponent)
    };

    std::unique_ptr<BCStandalonePluginHolder> pluginHolder;

private:
    void restoreWindowPosition();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCStandaloneFilterWindow)
};
} // namespace juce
