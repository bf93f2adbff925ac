#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace juce
{
// The standalone program's device settings, shown inside the settings panel: device type, the
// device panel of that type, MIDI inputs and MIDI output. It follows the device manager's change
// messages and looks again every second, since MIDI devices come and go without a message.
class BCAudioDeviceComponent : public Component, private ChangeListener, private Timer
{
public:
    BCAudioDeviceComponent(AudioDeviceManager&, int minAudioInputChannels, int maxAudioInputChannels,
                           int minAudioOutputChannels, int maxAudioOutputChannels, bool showMidiInputOptions,
                           bool showMidiOutputSelector, bool showChannelsAsStereoPairs,
                           bool hideAdvancedOptionsWithButton);
    ~BCAudioDeviceComponent() override;

    AudioDeviceManager& deviceManager;

    void setItemHeight(int newItemHeight);
    int getItemHeight() const noexcept { return itemHeight; }
    ListBox* getMidiInputSelectorListBox() const noexcept;

    void resized() override;
    void paint(Graphics&) override;

    void updateAllControls();

    class MidiInputSelectorComponentListBox;

private:
    void changeListenerCallback(ChangeBroadcaster*) override;
    void timerCallback() override;

    void handleBluetoothButton();
    void updateDeviceType();
    void updateMidiOutput();
    void updateMidiOutputSelector();
    void closeDeviceThatWentAway();
    Font labelFont() const;

    std::unique_ptr<ComboBox> deviceTypeDropDown;
    std::unique_ptr<Label> deviceTypeDropDownLabel;
    std::unique_ptr<Component> audioDeviceSettingsComp;
    String audioDeviceSettingsCompType;
    int itemHeight = 24;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool showChannelsAsStereoPairs;
    const bool hideAdvancedOptionsWithButton;

    Array<MidiDeviceInfo> currentMidiOutputs;
    String shownMidiOutput;
    bool deviceSeenClosed = false;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<ComboBox> midiOutputSelector;
    std::unique_ptr<Label> midiInputsLabel, midiOutputLabel;
    std::unique_ptr<TextButton> bluetoothButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCAudioDeviceComponent)
};
} // namespace juce
