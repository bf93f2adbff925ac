#pragma once

#include "standalone/BCAudioDeviceSettingsPanel.h"
#include "standalone/BCLostDeviceWatch.h"
#include "standalone/BCMidiInputList.h"
#include "standalone/BCMidiOutputBox.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

// The standalone program's device settings, shown inside the settings panel: the device type,
// the rows of that type's devices, the MIDI inputs and the MIDI output. It follows the device
// manager's change messages and looks again every second, since MIDI devices come and go and a
// device may go away without a message.
class BCAudioDeviceComponent : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    BCAudioDeviceComponent(juce::AudioDeviceManager&, int minInputChannels, int maxInputChannels,
                           int minOutputChannels, int maxOutputChannels, bool showMidiInputs,
                           bool showMidiOutput, bool showChannelsAsStereoPairs, bool hideAdvancedOptions);
    ~BCAudioDeviceComponent() override;

    juce::AudioDeviceManager& getDeviceManager() const noexcept { return manager; }

    // Brings the type, the device rows' type and the MIDI devices up to date.
    void updateAllControls();

    void resized() override;
    void paint(juce::Graphics&) override;

    static constexpr int itemHeight = 24;

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void typeChosen();
    // Gives the rows to the manager's current type; returns whether they were made anew.
    bool matchPanelToType();
    void openBluetoothPairing();

    // A caption of the MIDI controls, a row high, beside the middle of its control and ending where
    // the control starts, as the device rows' captions stand.
    void placeCaption(juce::Label&, juce::Rectangle<int> control);

    juce::AudioDeviceManager& manager;
    const BCAudioDeviceSettingsPanel::Options panelOptions;

    std::unique_ptr<juce::ComboBox> typeBox;
    std::unique_ptr<juce::Label> typeLabel;
    std::unique_ptr<BCAudioDeviceSettingsPanel> devicePanel;
    std::unique_ptr<BCMidiInputList> midiInputs;
    std::unique_ptr<juce::Label> midiInputsLabel;
    std::unique_ptr<juce::TextButton> bluetoothButton;
    std::unique_ptr<BCMidiOutputBox> midiOutput;
    std::unique_ptr<juce::Label> midiOutputLabel;

    BCLostDeviceWatch lostDeviceWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCAudioDeviceComponent)
};
