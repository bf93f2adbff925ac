/*
 * Builds the header's buttons: three unnamed image buttons that fit their drawables, a preset
 * controller tied to the manager and the MIDI OUT text button, then caches the panel as an image.
 */
#include "BCHeaderPanel.h"

namespace
{
std::unique_ptr<BCDrawableButton> makeImageButton()
{
    return std::make_unique<BCDrawableButton>(juce::String(), juce::DrawableButton::ImageFitted);
}
} // namespace

BCHeaderPanel::BCHeaderPanel(BCManager& owner)
    : logoButton(makeImageButton())
    , settingsButton(makeImageButton())
    , midiLearnButton(makeImageButton())
    , presetController(std::make_unique<BCPresetController>(owner))
    , midiOutButton(std::make_unique<juce::TextButton>("MIDI OUT"))
    , manager(owner)
{
    setBufferedToImage(true);
}
