#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace juce
{
// The part of the device settings that belongs to one device type: output and input devices with
// the test tone and the input level, the active channels, sample rate, buffer size and the
// device's own control panel. It is replaced, not updated, when the device type changes.
class BCAudioDeviceSettingsPanel : public Component, private ChangeListener
{
public:
    // What the owning component asks of the device, and the manager that runs it.
    struct SetupDetails
    {
        AudioDeviceManager* manager = nullptr;
        int minNumInputChannels = 0, maxNumInputChannels = 0;
        int minNumOutputChannels = 0, maxNumOutputChannels = 0;
        bool useStereoPairs = false;
    };

    BCAudioDeviceSettingsPanel(AudioIODeviceType&, const SetupDetails&, bool hideAdvancedOptionsWithButton);
    ~BCAudioDeviceSettingsPanel() override;

    void resized() override;
    void paint(Graphics&) override;

    // Rebuilds every control from the device manager and the device type's list of devices.
    void updateAllControls();

    // Scans the device type again while no device is open, and shows what it finds: a server or
    // card that went away leaves no name to pick, one that came back can be picked again.
    void rescanWhileNoDeviceIsOpen();

    // One row of the channel and MIDI input lists: its tick box, then its name on one line.
    static void paintTickRow(Graphics&, ListBox&, const String& text, bool enabled, int width, int height);
    static void paintNoItemsMessage(Graphics&, ListBox&, const String& message);

    class ChannelSelectorListBox;

private:
    void changeListenerCallback(ChangeBroadcaster*) override;

    void updateConfig(bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate,
                      bool updateBufferSize);
    void showDeviceUIPanel();
    void toggleAdvancedSettings();
    void resetDevice();

    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateChannelLists();
    void updateControlPanelButton();
    void updateResetButton();
    void updateSampleRateComboBox(AudioIODevice&);
    void updateBufferSizeComboBox(AudioIODevice&);
    void showCorrectDeviceName(ComboBox*, bool isInput);
    void addNamesToDeviceBox(ComboBox&, bool isInputs);
    int getLowestY() const;

    AudioIODeviceType& type;
    const SetupDetails setup;
    StringArray scannedInputs, scannedOutputs;

    std::unique_ptr<ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown,
        bufferSizeDropDown;
    std::unique_ptr<Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
        inputChanLabel, outputChanLabel;
    std::unique_ptr<TextButton> testButton;
    std::unique_ptr<Component> inputLevelMeter;
    std::unique_ptr<TextButton> showUIButton, showAdvancedSettingsButton, resetDeviceButton;
    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCAudioDeviceSettingsPanel)
};

// The active input or output channels of the current device, one tick box a channel (or a pair).
class BCAudioDeviceSettingsPanel::ChannelSelectorListBox : public ListBox, private ListBoxModel
{
public:
    enum BoxType
    {
        audioInputType,
        audioOutputType
    };

    ChannelSelectorListBox(const SetupDetails&, BoxType, const String& noItemsText);

    void refresh();
    int getBestHeight(int maxHeight);

    int getNumRows() override;
    void paintListBoxItem(int row, Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const MouseEvent&) override;
    void returnKeyPressed(int row) override;
    void paint(Graphics&) override;

private:
    bool isChannelEnabled(int row) const;
    void flipEnablement(int row);
    static void flipBit(BigInteger& channels, int index, int minNumber, int maxNumber);
    static String getNameForChannelPair(const String& name1, const String& name2);

    const SetupDetails setup;
    const BoxType type;
    const String noItemsMessage;
    StringArray items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelSelectorListBox)
};
} // namespace juce
