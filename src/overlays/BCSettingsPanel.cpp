/*
 * Builds the settings overlay: a heading with a close button, a device section when a device
 * manager is passed in, and the learned-controller list, all placed as percentages of the panel's
 * size. The device section is built only for a non-null `devices` pointer, so resized checks for
 * it and lets the list take the middle when it is absent. prepareToShow re-reads the list's rows
 * before each showing.
 */
#include "overlays/BCSettingsPanel.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "kit/BCPanelLook.h"
#include "standalone/BCAudioDeviceComponent.h"

using BCLayout::percentOf;

BCSettingsPanel::BCSettingsPanel(BCManager& owner, juce::AudioDeviceManager* standaloneDevices)
    : manager(owner)
    , devices(standaloneDevices)
{
    title = std::make_unique<juce::Label>();
    title->setColour(juce::Label::textColourId, BCColours::whiteText);
    title->setJustificationType(juce::Justification::centred);
    title->setText("SETTINGS", juce::dontSendNotification);
    addAndMakeVisible(*title);

    closeButton = BCDrawableButton::withImages({}, "close", "closeDown");
    // Closing goes through the manager, which picks the overlay to show, rather than hiding this
    // component directly.
    closeButton->onClick = [this] { manager.setCurrenExtraPanel(BCExtraPanel::none); };
    addAndMakeVisible(*closeButton);

    if (devices != nullptr)
    {
        // The arguments follow BCAudioDeviceComponent's parameter order: one to two input
        // channels, one to two output channels, MIDI inputs and MIDI output shown, channels not
        // grouped as stereo pairs, and advanced options not hidden.
        deviceSection =
            std::make_unique<BCAudioDeviceComponent>(*devices, 1, 2, 1, 2, true, true, false, false);
        deviceSection->setLookAndFeel(&look);
        addAndMakeVisible(*deviceSection);
    }

    mappingList = std::make_unique<BCMidiCCMappingList>(manager);
    addAndMakeVisible(*mappingList);
}

BCSettingsPanel::~BCSettingsPanel()
{
    // Before the look it wears goes.
    deviceSection.reset();
}

void BCSettingsPanel::prepareToShow()
{
    mappingList->updateContent();
}

void BCSettingsPanel::paint(juce::Graphics& g)
{
    BCPanelLook::paintOverlayBody(g, *this, *closeButton);
}

void BCSettingsPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    BCPanelLook::layOutOverlayHeading(*this, *closeButton, *title, 1.6f);

    if (deviceSection != nullptr)
        deviceSection->setBounds(percentOf(w, 6.4f), percentOf(h, 25.7f), percentOf(w, 41.0f),
                                 percentOf(h, 39.7f));

    // Beside the devices where they are shown, else in the middle.
    const int listWidth = percentOf(w, 36.2f);
    // Centring uses the list's own width: if listWidth comes to 362 in a panel 1000 wide, the list
    // starts at x 319.
    const int listX = deviceSection != nullptr ? percentOf(w, 55.5f) : (w - listWidth) / 2;
    mappingList->setBounds(listX, percentOf(h, 24.0f), listWidth, percentOf(h, 67.6f));
}
