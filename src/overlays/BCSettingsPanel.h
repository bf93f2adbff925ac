#pragma once

#include "kit/BCDrawableButton.h"
#include "kit/BCSettingsPanelLAF.h"
#include "overlays/BCOverlay.h"
#include "widgets/BCMidiCCMappingList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCAudioDeviceComponent;
class BCManager;

namespace juce
{
class AudioDeviceManager;
} // namespace juce

// The settings overlay: the MIDI input channel and the learned controllers in every build, and in
// the standalone program the audio and MIDI devices that run this processor.
class BCSettingsPanel : public juce::Component, public BCOverlay
{
public:
    // `devices` are the standalone program's, handed down by the editor; a plug-in has none.
    BCSettingsPanel(BCManager& owner, juce::AudioDeviceManager* devices);
    ~BCSettingsPanel() override;

    // The learned controllers may have changed while the panel was hidden.
    void prepareToShow() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    BCManager& manager;
    BCSettingsPanelLAF look;
    juce::AudioDeviceManager* const devices;
    // Only in the standalone program, where the devices were handed over.
    std::unique_ptr<BCAudioDeviceComponent> deviceSection;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<BCDrawableButton> closeButton;
    std::unique_ptr<BCMidiCCMappingList> mappingList;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCSettingsPanel)
};
