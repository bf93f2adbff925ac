#pragma once

#include "standalone/BCChannelList.h"
#include "standalone/BCInputLevelMeter.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The rows of the device settings that belong to one device type: the output and input devices
// with the test tone and the input level, the active channels, the sample rate, the buffer size
// and the buttons of a device with a control panel of its own. Choosing here changes the device
// manager's setup; a device that cannot be opened is reported and the setup that worked comes
// back. A new device type gets a new panel.
class BCAudioDeviceSettingsPanel : public juce::Component
{
public:
    struct Options
    {
        BCChannelList::Limits inputs, outputs;
        // Sample rate, buffer size and the device's buttons behind a "show" button.
        bool hideAdvanced = false;
        int rowHeight = 24;
    };

    BCAudioDeviceSettingsPanel(juce::AudioDeviceManager&, juce::AudioIODeviceType&, Options);
    ~BCAudioDeviceSettingsPanel() override;

    juce::AudioIODeviceType& getType() const noexcept { return type; }

    // Brings every row up to date with the manager's device and setup; rows that the device does
    // not offer go.
    void refresh();

    // While no device is open, looks for the type's devices again and shows them when they
    // changed: a server or card that went away leaves no name to pick, one that came back can be
    // picked again. Returns whether anything changed.
    bool rescanWhileNoDevice();

    // Places the rows across `width` and returns the height they take.
    int layOut(int width);

    // Where the controls stand across `width`: from 35 % of it, or further right where the widest
    // caption the settings show needs the room in the look's font for a row of `rowHeight`, to
    // 95 % of it. The captions end where the column starts.
    static juce::Range<int> controlColumn(juce::LookAndFeel&, int width, int rowHeight);

    // Called when the rows need a new height from the owner.
    std::function<void()> onLayoutChanged;

    void resized() override;
    void paint(juce::Graphics&) override;

private:
    struct LabelledBox
    {
        std::unique_ptr<juce::ComboBox> box;
        std::unique_ptr<juce::Label> label;
    };

    struct ChannelRow
    {
        std::unique_ptr<BCChannelList> list;
        std::unique_ptr<juce::Label> label;
    };

    void makeDeviceBoxes();
    void refreshDeviceBoxes();
    void showCurrentDevices();
    void refreshChannelRow(ChannelRow&, BCChannelList::Direction, juce::AudioIODevice*);
    void refreshRateAndSize(juce::AudioIODevice*);
    void refreshDeviceButtons(juce::AudioIODevice*);

    void deviceChosen(bool inputSide);
    void rateChosen();
    void sizeChosen();
    void apply(const juce::AudioDeviceManager::AudioDeviceSetup&);
    void openControlPanel();
    void restartDevice();
    bool advancedShown() const;

    LabelledBox makeBox(const juce::String& caption, std::function<void()> onChange);

    juce::AudioDeviceManager& manager;
    juce::AudioIODeviceType& type;
    const Options options;

    // The device names the boxes list, as the type last reported them.
    juce::StringArray outputNames, inputNames;

    LabelledBox output, input, rate, size;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<BCInputLevelMeter> levelMeter;
    ChannelRow outputChannels, inputChannels;
    std::unique_ptr<juce::TextButton> advancedButton, controlPanelButton, resetButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCAudioDeviceSettingsPanel)
};
