#pragma once

#include "BCDrawableButton.h"
#include "BCMidiCCMappingList.h"
#include "BCOverlay.h"
#include "BCSettingsPanelLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

namespace juce
{
class BCAudioDeviceComponent;
class BCStandalonePluginHolder;
} // namespace juce

// The settings overlay: the MIDI input channel and the learned controllers in every build, and in
// the standalone program the audio and MIDI devices of the window that runs this processor.
class BCSettingsPanel : public juce::Component, public BCOverlay
{
public:
    explicit BCSettingsPanel(BCManager& owner);
    ~BCSettingsPanel() override;

    // The learned controllers may have changed while the panel was hidden.
    void prepareToShow() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // The holder of the standalone window whose processor owns `manager`, or null: in a plug-in, or
    // when no such window is on the desktop.
    static juce::BCStandalonePluginHolder* findStandaloneHolder(const BCManager& manager);

    BCManager& manager;
    BCSettingsPanelLAF look;
    juce::BCStandalonePluginHolder* holder = nullptr;
    // Only in the standalone program, and only when its window was found.
    std::unique_ptr<juce::BCAudioDeviceComponent> deviceSection;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<BCDrawableButton> closeButton;
    std::unique_ptr<BCMidiCCMappingList> mappingList;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCSettingsPanel)
};
