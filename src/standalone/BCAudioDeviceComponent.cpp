#include "BCAudioDeviceComponent.h"

#include "BCAudioDeviceSettingsPanel.h"
#include "BCColours.h"
#include "BCLayout.h"

namespace juce
{
namespace
{
String noDeviceText()
{
    return "<< " + TRANS("none") + " >>";
}

constexpr int refreshIntervalMilliseconds = 1000;
} // namespace

// The MIDI inputs, one tick box a device; clicking the tick (or double-clicking the row) switches
// the input on or off in the device manager.
class BCAudioDeviceComponent::MidiInputSelectorComponentListBox : public ListBox, private ListBoxModel
{
public:
    MidiInputSelectorComponentListBox(AudioDeviceManager& dm, const String& noItems)
        : ListBox({}, nullptr)
        , deviceManager(dm)
        , noItemsMessage(noItems)
    {
        updateDevices();
        setModel(this);
        setOutlineThickness(1);
    }

    void updateDevices() { items = MidiInput::getAvailableDevices(); }

    int getNumRows() override { return items.size(); }

    // A selected row is not highlighted: the tick says all there is to say.
    void paintListBoxItem(int row, Graphics& g, int width, int height, bool) override
    {
        if (!isPositiveAndBelow(row, items.size()))
            return;

        const auto& item = items.getReference(row);
        BCAudioDeviceSettingsPanel::paintTickRow(
            g, *this, item.name, deviceManager.isMidiInputDeviceEnabled(item.identifier), width, height);
    }

    void listBoxItemClicked(int row, const MouseEvent& e) override
    {
        selectRow(row);

        if (e.x < getRowHeight())
            flipEnablement(row);
    }

    void listBoxItemDoubleClicked(int row, const MouseEvent&) override { flipEnablement(row); }
    void returnKeyPressed(int row) override { flipEnablement(row); }

    void paint(Graphics& g) override
    {
        ListBox::paint(g);

        if (items.isEmpty())
            BCAudioDeviceSettingsPanel::paintNoItemsMessage(g, *this, noItemsMessage);
    }

    int getBestHeight(int preferredHeight)
    {
        const auto extra = getOutlineThickness() * 2;
        return jmax(getRowHeight() * 2 + extra, jmin(getRowHeight() * getNumRows() + extra, preferredHeight));
    }

private:
    void flipEnablement(int row)
    {
        if (!isPositiveAndBelow(row, items.size()))
            return;

        const auto identifier = items[row].identifier;
        deviceManager.setMidiInputDeviceEnabled(identifier,
                                                !deviceManager.isMidiInputDeviceEnabled(identifier));
    }

    AudioDeviceManager& deviceManager;
    const String noItemsMessage;
    Array<MidiDeviceInfo> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiInputSelectorComponentListBox)
};

//==============================================================================
BCAudioDeviceComponent::BCAudioDeviceComponent(AudioDeviceManager& dm, int minInputChannelsToUse,
                                               int maxInputChannelsToUse, int minOutputChannelsToUse,
                                               int maxOutputChannelsToUse, bool showMidiInputOptions,
                                               bool showMidiOutputSelector,
                                               bool showChannelsAsStereoPairsToUse,
                                               bool hideAdvancedOptionsWithButtonToUse)
    : deviceManager(dm)
    , minOutputChannels(minOutputChannelsToUse)
    , maxOutputChannels(maxOutputChannelsToUse)
    , minInputChannels(minInputChannelsToUse)
    , maxInputChannels(maxInputChannelsToUse)
    , showChannelsAsStereoPairs(showChannelsAsStereoPairsToUse)
    , hideAdvancedOptionsWithButton(hideAdvancedOptionsWithButtonToUse)
{
    jassert(minOutputChannels >= 0 && minOutputChannels <= maxOutputChannels);
    jassert(minInputChannels >= 0 && minInputChannels <= maxInputChannels);

    const auto& types = deviceManager.getAvailableDeviceTypes();

    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<ComboBox>();
        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem(types.getUnchecked(i)->getTypeName(), i + 1);

        addAndMakeVisible(*deviceTypeDropDown);
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = std::make_unique<Label>(String(), TRANS("Audio device type:"));
        deviceTypeDropDownLabel->setJustificationType(Justification::centredRight);
        deviceTypeDropDownLabel->attachToComponent(deviceTypeDropDown.get(), true);
    }

    if (showMidiInputOptions)
    {
        midiInputsList = std::make_unique<MidiInputSelectorComponentListBox>(
            deviceManager, "(" + TRANS("No MIDI inputs available") + ")");
        addAndMakeVisible(*midiInputsList);
        midiInputsList->getVerticalScrollBar().setColour(ScrollBar::thumbColourId, BCColours::normalButton);

        // Placed by resized beside the list rather than attached to it.
        midiInputsLabel = std::make_unique<Label>(String(), TRANS("MIDI inputs:"));
        midiInputsLabel->setJustificationType(Justification::centredLeft);
        addAndMakeVisible(*midiInputsLabel);

        if (BluetoothMidiDevicePairingDialogue::isAvailable())
        {
            bluetoothButton = std::make_unique<TextButton>(TRANS("Bluetooth MIDI"),
                                                           TRANS("Scan for bluetooth MIDI devices"));
            addAndMakeVisible(*bluetoothButton);
            bluetoothButton->onClick = [this] { handleBluetoothButton(); };
        }
    }

    if (showMidiOutputSelector)
    {
        midiOutputSelector = std::make_unique<ComboBox>();
        addAndMakeVisible(*midiOutputSelector);
        midiOutputSelector->onChange = [this] { updateMidiOutput(); };

        midiOutputLabel = std::make_unique<Label>("lm", TRANS("MIDI Output:"));
        midiOutputLabel->setJustificationType(Justification::centredLeft);
        addAndMakeVisible(*midiOutputLabel);
    }

    deviceManager.addChangeListener(this);
    updateAllControls();
    startTimer(refreshIntervalMilliseconds);
}

BCAudioDeviceComponent::~BCAudioDeviceComponent()
{
    deviceManager.removeChangeListener(this);
}

void BCAudioDeviceComponent::setItemHeight(int newItemHeight)
{
    itemHeight = newItemHeight;
    resized();
}

ListBox* BCAudioDeviceComponent::getMidiInputSelectorListBox() const noexcept
{
    return midiInputsList.get();
}

Font BCAudioDeviceComponent::labelFont() const
{
    return BCLayout::interfaceFont((float)getHeight() * 0.1f);
}

void BCAudioDeviceComponent::resized()
{
    Rectangle<int> r(proportionOfWidth(0.35f), 15, proportionOfWidth(0.6f), 3000);
    const auto space = itemHeight / 4;
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    // A caption of a size that follows the component, centred on its control and moved left.
    const auto placeCaption = [&](Label& label, Rectangle<int> control, float shareOfWidthLeft)
    {
        label.setFont(labelFont());
        const auto lw = (int)(h * 0.343f);
        const auto lh = (int)(h * 0.314f);
        label.setBounds(control.getX() + (control.getWidth() - lw) / 2 + roundToInt(-shareOfWidthLeft * w),
                        control.getY() + (control.getHeight() - lh) / 2, lw, lh);
    };

    if (deviceTypeDropDown != nullptr)
    {
        deviceTypeDropDown->setBounds(r.removeFromTop(itemHeight));
        r.removeFromTop(space * 3);
    }

    if (audioDeviceSettingsComp != nullptr)
    {
        audioDeviceSettingsComp->resized();
        audioDeviceSettingsComp->setBounds(
            r.removeFromTop(audioDeviceSettingsComp->getHeight()).withX(0).withWidth(getWidth()));
        r.removeFromTop(space);
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->setRowHeight(jmin(22, itemHeight));
        midiInputsList->setBounds(r.removeFromTop(midiInputsList->getBestHeight(
            jmin(itemHeight * 8, getHeight() - r.getY() - space - itemHeight))));
        placeCaption(*midiInputsLabel, midiInputsList->getBounds(), 0.34f);
        r.removeFromTop(space);
    }

    if (bluetoothButton != nullptr)
    {
        bluetoothButton->setBounds(r.removeFromTop(24));
        r.removeFromTop(space);
    }

    if (midiOutputSelector != nullptr)
    {
        midiOutputSelector->setBounds(r.removeFromTop(itemHeight));
        placeCaption(*midiOutputLabel, midiOutputSelector->getBounds(), 0.35f);
    }

    r.removeFromTop(itemHeight);
    setSize(getWidth(), r.getY());
}

void BCAudioDeviceComponent::paint(Graphics& g)
{
    if (midiInputsList == nullptr)
        return;

    const auto h = (float)getHeight();
    g.setColour(BCColours::activeButton);
    g.drawRoundedRectangle(midiInputsList->getBounds().toFloat(), BCLayout::percentOf(h, 1.0f), BCLayout::percentOf(h, 0.5f));
}

void BCAudioDeviceComponent::updateDeviceType()
{
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType(type->getTypeName(), true);
        updateAllControls(); // the type may not have changed, and then no message comes
    }
}

void BCAudioDeviceComponent::updateMidiOutput()
{
    const auto selectedId = midiOutputSelector->getSelectedId();

    if (selectedId == -1)
        deviceManager.setDefaultMidiOutputDevice({});
    else if (isPositiveAndBelow(selectedId - 1, currentMidiOutputs.size()))
        deviceManager.setDefaultMidiOutputDevice(currentMidiOutputs.getReference(selectedId - 1).identifier);
}

void BCAudioDeviceComponent::changeListenerCallback(ChangeBroadcaster*)
{
    updateAllControls();
}

void BCAudioDeviceComponent::timerCallback()
{
    closeDeviceThatWentAway();

    // Scanning probes the hardware; only worth it while someone looks.
    if (isShowing())
        if (auto* panel = dynamic_cast<BCAudioDeviceSettingsPanel*>(audioDeviceSettingsComp.get()))
            panel->rescanWhileNoDeviceIsOpen();

    updateAllControls();
}

// A device whose server or hardware went away closes itself without telling the manager, which
// would go on showing it as the current device. Closing it through the manager says so to every
// listener; the chosen setup stays stored, so the device can be picked again once it is back.
void BCAudioDeviceComponent::closeDeviceThatWentAway()
{
    // A device with no channel asked for is never opened; that one stays.
    const auto setup = deviceManager.getAudioDeviceSetup();
    const bool wantsChannels = !setup.inputChannels.isZero() || !setup.outputChannels.isZero();

    auto* device = deviceManager.getCurrentAudioDevice();
    const bool wentAway = device != nullptr && wantsChannels && !device->isOpen();

    // JACK closes the device from its own thread and may call in more than once; a tick later
    // it is done with it and the device can be deleted.
    if (wentAway && deviceSeenClosed)
        deviceManager.closeAudioDevice();

    deviceSeenClosed = wentAway && !deviceSeenClosed;
}

void BCAudioDeviceComponent::updateAllControls()
{
    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText(deviceManager.getCurrentAudioDeviceType(), dontSendNotification);

    if (audioDeviceSettingsComp == nullptr ||
        audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();

        const auto typeIndex = deviceTypeDropDown == nullptr ? 0 : deviceTypeDropDown->getSelectedId() - 1;
        if (auto* type = deviceManager.getAvailableDeviceTypes()[typeIndex])
        {
            BCAudioDeviceSettingsPanel::SetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.minNumOutputChannels = minOutputChannels;
            details.maxNumOutputChannels = maxOutputChannels;
            details.useStereoPairs = showChannelsAsStereoPairs;

            auto panel =
                std::make_unique<BCAudioDeviceSettingsPanel>(*type, details, hideAdvancedOptionsWithButton);
            addAndMakeVisible(*panel);
            audioDeviceSettingsComp = std::move(panel);
            static_cast<BCAudioDeviceSettingsPanel&>(*audioDeviceSettingsComp).updateAllControls();
        }
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->updateDevices();
        midiInputsList->updateContent();
        midiInputsList->repaint();
    }

    updateMidiOutputSelector();
    resized();
}

// Rebuilt only when the devices or the chosen one changed, so that a refresh neither closes the
// box's open menu nor announces a choice the user did not make.
void BCAudioDeviceComponent::updateMidiOutputSelector()
{
    if (midiOutputSelector == nullptr)
        return;

    const auto outputs = MidiOutput::getAvailableDevices();
    const auto chosen = deviceManager.getDefaultMidiOutputIdentifier();

    if (outputs == currentMidiOutputs && chosen == shownMidiOutput && midiOutputSelector->getNumItems() > 0)
        return;

    currentMidiOutputs = outputs;
    shownMidiOutput = chosen;

    midiOutputSelector->clear(dontSendNotification);
    midiOutputSelector->addItem(noDeviceText(), -1);
    midiOutputSelector->addSeparator();

    for (int i = 0; i < currentMidiOutputs.size(); ++i)
    {
        const auto& out = currentMidiOutputs.getReference(i);
        midiOutputSelector->addItem(out.name, i + 1);

        if (chosen.isNotEmpty() && out.identifier == chosen)
            midiOutputSelector->setSelectedId(i + 1, dontSendNotification);
    }
}

void BCAudioDeviceComponent::handleBluetoothButton()
{
    if (RuntimePermissions::isGranted(RuntimePermissions::bluetoothMidi))
    {
        BluetoothMidiDevicePairingDialogue::open();
        return;
    }

    RuntimePermissions::request(RuntimePermissions::bluetoothMidi,
                                [](bool)
                                {
                                    if (RuntimePermissions::isGranted(RuntimePermissions::bluetoothMidi))
                                        BluetoothMidiDevicePairingDialogue::open();
                                });
}
} // namespace juce
