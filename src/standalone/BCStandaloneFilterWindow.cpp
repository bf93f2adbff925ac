/*
 * Builds the main window around a holder that owns the processor and the devices. The window's
 * content holds the processor's editor, topped by a bar that is shown while the input is muted.
 * The content's size follows the editor's size plus the bar, and follows the holder's mute Value.
 * The window stores its position when destroyed and restores it when built. Teardown runs in
 * order: the player drops the processor, then the content deletes the editor, and the holder goes
 * last.
 */
#include "standalone/BCStandaloneFilterWindow.h"

#include "kit/BCColours.h"

namespace keys = BCStandaloneSettings;

BCStandaloneFilterWindow::BCStandaloneFilterWindow(const juce::String& title, juce::Colour backgroundColour,
                                                   juce::PropertySet* settingsToUse)
    : juce::DocumentWindow(title, backgroundColour,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
{
    setTitleBarButtonsRequired(juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                               false);
    // Our own title bar, so that it is drawn in the program's look once the editor installs it.
    setUsingNativeTitleBar(false);

    // The window is on the desktop before the editor is built: the settings panel looks for it there.
    pluginHolder = std::make_unique<BCStandalonePluginHolder>(settingsToUse);
    // The content comes after the holder because its constructor asks the holder's processor for
    // the editor. Passing true sizes the window to the content before the position is restored.
    setContentOwned(new MainContentComponent(*this), true);
    restoreWindowPosition();
}

BCStandaloneFilterWindow::~BCStandaloneFilterWindow()
{
    // The holder may have no settings; then the position is not stored.
    if (auto* settings = pluginHolder->settings.get())
    {
        settings->setValue(keys::windowX, getX());
        settings->setValue(keys::windowY, getY());
    }

    // The player stops calling the processor before the editor is deleted with the content. The
    // holder, deleted last, still has its processor when the content reports the editor's
    // deletion.
    pluginHolder->player.setProcessor(nullptr);
    clearContentComponent();
    pluginHolder = nullptr;
}

void BCStandaloneFilterWindow::closeButtonPressed()
{
    pluginHolder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

BCStandalonePluginHolder* BCStandaloneFilterWindow::getPluginHolder()
{
    return pluginHolder.get();
}

void BCStandaloneFilterWindow::restoreWindowPosition()
{
    auto* settings = pluginHolder->settings.get();
    const int x = settings != nullptr ? settings->getIntValue(keys::windowX, keys::unsetWindowPosition)
                                      : keys::unsetWindowPosition;
    const int y = settings != nullptr ? settings->getIntValue(keys::windowY, keys::unsetWindowPosition)
                                      : keys::unsetWindowPosition;

    // If either coordinate is unset, the window is centred. Otherwise setBoundsConstrained keeps a
    // stored spot on a display. A stored -100 counts as unset.
    if (x == keys::unsetWindowPosition || y == keys::unsetWindowPosition)
        centreWithSize(getWidth(), getHeight());
    else
        setBoundsConstrained({x, y, getWidth(), getHeight()});
}

//==============================================================================
BCStandaloneFilterWindow::MainContentComponent::MainContentComponent(BCStandaloneFilterWindow& filterWindow)
    : owner(filterWindow)
    , notification(this)
{
    auto& holder = *owner.pluginHolder;
    // The processor may give no editor; then the content holds only the bar and keeps its default
    // size.
    editor.reset(holder.processor->createEditorIfNeeded());

    if (editor != nullptr)
    {
        editor->addComponentListener(this);
        // Sizes the content to the editor at once, as if the editor had just been resized.
        componentMovedOrResized(*editor, false, true);
        addAndMakeVisible(editor.get());
    }

    addChildComponent(notification);

    // Only a processor with both inputs and outputs listens to the mute Value. For any other
    // processor the bar stays hidden.
    if (holder.processorHasPotentialFeedbackLoop)
    {
        holder.shouldMuteInput.addListener(this);
        shouldShowNotification = holder.shouldMuteInput.getValue();
    }

    notification.setVisible(shouldShowNotification);
    fitToEditor();
    // setSize calls resized only when the size changed, so the layout is done here either way.
    resized();
}

BCStandaloneFilterWindow::MainContentComponent::~MainContentComponent()
{
    owner.pluginHolder->shouldMuteInput.removeListener(this);

    if (editor != nullptr)
    {
        editor->removeComponentListener(this);
        // Lets the processor drop its own pointer to the editor before the editor goes.
        owner.pluginHolder->processor->editorBeingDeleted(editor.get());
        editor = nullptr;
    }
}

void BCStandaloneFilterWindow::MainContentComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
}

void BCStandaloneFilterWindow::MainContentComponent::resized()
{
    auto area = getLocalBounds();

    // In a content 300 high, the bar takes the top 30 and the editor the remaining 270. jmin keeps
    // the bar inside a content shorter than 30.
    if (shouldShowNotification)
        notification.setBounds(area.removeFromTop(juce::jmin(area.getHeight(), notificationHeight)));

    if (editor != nullptr)
    {
        // The editor's bounds lie under its transform: undo it so that it covers exactly the rest.
        editor->setBounds(area.toFloat().transformedBy(editor->getTransform().inverted()).toNearestInt());
    }
}

void BCStandaloneFilterWindow::MainContentComponent::valueChanged(juce::Value& value)
{
    // Muted shows the bar, and the content grows by notificationHeight; unmuted hides the bar and
    // shrinks it back.
    shouldShowNotification = value.getValue();
    notification.setVisible(shouldShowNotification);
    fitToEditor();
    resized();
}

void BCStandaloneFilterWindow::MainContentComponent::buttonClicked(juce::Button*)
{
    // Writing the Value hides the bar through valueChanged, and the holder's listener passes the
    // change to the device thread.
    owner.pluginHolder->shouldMuteInput = false;
}

void BCStandaloneFilterWindow::MainContentComponent::componentMovedOrResized(juce::Component&, bool, bool)
{
    // Any resize of the editor, including one it makes itself, resizes the content to match.
    fitToEditor();
}

void BCStandaloneFilterWindow::MainContentComponent::fitToEditor()
{
    if (editor == nullptr)
        return;

    // getLocalArea applies the editor's transform, so a 400x300 editor at scale 1.5 measures
    // 600x450. The bar adds 30 while it shows.
    const auto editorArea = getLocalArea(editor.get(), editor->getLocalBounds());
    setSize(editorArea.getWidth(),
            editorArea.getHeight() + (shouldShowNotification ? notificationHeight : 0));
}

//==============================================================================
BCStandaloneFilterWindow::MainContentComponent::NotificationArea::NotificationArea(
    juce::Button::Listener* buttonListener)
    : notification("notification", "Audio input is muted to avoid feedback loop")
    , unmuteButton("UNMUTE INPUT")
{
    setOpaque(true);
    notification.setColour(juce::Label::textColourId, BCColours::whiteText);
    unmuteButton.addListener(buttonListener);
    addAndMakeVisible(notification);
    addAndMakeVisible(unmuteButton);
}

void BCStandaloneFilterWindow::MainContentComponent::NotificationArea::paint(juce::Graphics& g)
{
    g.fillAll(BCColours::grayText);
}

void BCStandaloneFilterWindow::MainContentComponent::NotificationArea::resized()
{
    const auto inner = getLocalBounds().reduced(5);
    const int buttonWidth = juce::jmin(100, inner.getWidth());
    // In a 400x30 bar the inner area is 390x20. The button is 100 wide at x=295 and the label 290
    // wide at x=5, both 20 high.
    unmuteButton.setBounds(5 + inner.getWidth() - buttonWidth, 5, buttonWidth, inner.getHeight());
    notification.setBounds(5, 5, inner.getWidth() - buttonWidth, inner.getHeight());
}
