#include "standalone/BCAudioDeviceComponent.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"

namespace
{
constexpr int refreshIntervalMs = 1000;
// The MIDI input list shows at least two rows and grows to this many before it scrolls.
constexpr int midiInputRowsShown = 4;
constexpr int bluetoothButtonHeight = 24;
} // namespace

BCAudioDeviceComponent::BCAudioDeviceComponent(juce::AudioDeviceManager& m, int minInputChannels,
                                               int maxInputChannels, int minOutputChannels,
                                               int maxOutputChannels, bool showMidiInputs,
                                               bool showMidiOutput, bool showChannelsAsStereoPairs,
                                               bool hideAdvancedOptions)
    : manager(m)
    , panelOptions{
          {juce::jmax(0, minInputChannels), juce::jmax(0, maxInputChannels), showChannelsAsStereoPairs},
          {juce::jmax(0, minOutputChannels), juce::jmax(0, maxOutputChannels), showChannelsAsStereoPairs},
          hideAdvancedOptions,
          itemHeight}
{
    // The type is only a choice when there is more than one.
    if (const auto& types = manager.getAvailableDeviceTypes(); types.size() > 1)
    {
        typeBox = std::make_unique<juce::ComboBox>();
        for (int i = 0; i < types.size(); ++i)
            typeBox->addItem(types[i]->getTypeName(), i + 1);
        typeBox->onChange = [this] { typeChosen(); };
        addAndMakeVisible(*typeBox);

        typeLabel = std::make_unique<juce::Label>(juce::String(), TRANS("Audio device type:"));
        typeLabel->setJustificationType(juce::Justification::centredRight);
        typeLabel->attachToComponent(typeBox.get(), true);
    }

    if (showMidiInputs)
    {
        midiInputs = std::make_unique<BCMidiInputList>(manager);
        midiInputs->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, BCColours::normalButton);
        addAndMakeVisible(*midiInputs);

        // Placed by resized beside the list, at a size of its own, rather than attached to it.
        midiInputsLabel = std::make_unique<juce::Label>(juce::String(), TRANS("MIDI inputs:"));
        midiInputsLabel->setJustificationType(juce::Justification::centredLeft);
        addAndMakeVisible(*midiInputsLabel);

        if (juce::BluetoothMidiDevicePairingDialogue::isAvailable())
        {
            bluetoothButton = std::make_unique<juce::TextButton>(TRANS("Bluetooth MIDI"),
                                                                 TRANS("Scan for bluetooth MIDI devices"));
            bluetoothButton->onClick = [this] { openBluetoothPairing(); };
            addAndMakeVisible(*bluetoothButton);
        }
    }

    if (showMidiOutput)
    {
        midiOutput = std::make_unique<BCMidiOutputBox>(manager);
        addAndMakeVisible(*midiOutput);

        midiOutputLabel = std::make_unique<juce::Label>("lm", TRANS("MIDI Output:"));
        midiOutputLabel->setJustificationType(juce::Justification::centredLeft);
        addAndMakeVisible(*midiOutputLabel);
    }

    manager.addChangeListener(this);
    updateAllControls();
    startTimer(refreshIntervalMs);
}

BCAudioDeviceComponent::~BCAudioDeviceComponent()
{
    manager.removeChangeListener(this);
}

void BCAudioDeviceComponent::updateAllControls()
{
    // Before any device opened the manager names no type, but works with its first: that is the
    // one whose rows are shown.
    if (typeBox != nullptr)
        typeBox->setSelectedId(
            manager.getAvailableDeviceTypes().indexOf(manager.getCurrentDeviceTypeObject()) + 1,
            juce::dontSendNotification);

    matchPanelToType();

    if (midiInputs != nullptr)
        midiInputs->refresh();
    if (midiOutput != nullptr)
        midiOutput->refresh();

    resized();
}

bool BCAudioDeviceComponent::matchPanelToType()
{
    auto* type = manager.getCurrentDeviceTypeObject();

    if (devicePanel != nullptr && type == &devicePanel->getType())
        return false;

    devicePanel.reset();

    if (type != nullptr)
    {
        devicePanel = std::make_unique<BCAudioDeviceSettingsPanel>(manager, *type, panelOptions);
        devicePanel->onLayoutChanged = [this] { resized(); };
        addAndMakeVisible(*devicePanel);
    }

    return true;
}

void BCAudioDeviceComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // A new type's rows are made up to date; the same type's rows follow the new setup.
    if (!matchPanelToType() && devicePanel != nullptr)
        devicePanel->refresh();

    updateAllControls();
}

void BCAudioDeviceComponent::timerCallback()
{
    lostDeviceWatch.check(manager);

    // Scanning probes the hardware and servers: only while someone looks.
    if (devicePanel != nullptr && isShowing())
        devicePanel->rescanWhileNoDevice();

    updateAllControls();
}

void BCAudioDeviceComponent::typeChosen()
{
    const auto& types = manager.getAvailableDeviceTypes();

    if (auto* type = types[typeBox->getSelectedId() - 1])
    {
        manager.setCurrentAudioDeviceType(type->getTypeName(), true);
        // Choosing the type already shown sends no change message.
        updateAllControls();
    }
}

void BCAudioDeviceComponent::openBluetoothPairing()
{
    juce::RuntimePermissions::request(juce::RuntimePermissions::bluetoothMidi,
                                      [](bool granted)
                                      {
                                          if (granted)
                                              juce::BluetoothMidiDevicePairingDialogue::open();
                                      });
}

void BCAudioDeviceComponent::placeCaption(juce::Label& caption, juce::Rectangle<int> control,
                                          float shareOfWidthLeft)
{
    const auto height = (float)getHeight();
    caption.setFont(BCLayout::interfaceFont(BCLayout::percentOf(height, 10.0f)));

    const int w = (int)BCLayout::percentOf(height, 34.3f);
    const int h = (int)BCLayout::percentOf(height, 31.4f);
    const int shift = juce::roundToInt(-shareOfWidthLeft * (float)getWidth());
    caption.setBounds(control.getX() + (control.getWidth() - w) / 2 + shift,
                      control.getY() + (control.getHeight() - h) / 2, w, h);
}

void BCAudioDeviceComponent::resized()
{
    const int width = getWidth();
    const int gap = itemHeight / 4;
    const int columnX = juce::roundToInt((float)width * 0.35f);
    const int columnWidth = juce::roundToInt((float)width * 0.6f);
    int y = 15;

    const auto nextRow = [&](int height)
    {
        const juce::Rectangle<int> row(columnX, y, columnWidth, height);
        y += height + gap;
        return row;
    };

    if (typeBox != nullptr)
    {
        typeBox->setBounds(nextRow(itemHeight));
        // The type stands apart from the rows that depend on it.
        y += 2 * gap;
    }

    if (devicePanel != nullptr)
    {
        const int panelHeight = devicePanel->layOut(width);
        devicePanel->setBounds(0, y, width, panelHeight);
        y += panelHeight + gap;
    }

    if (midiInputs != nullptr)
    {
        const int rowHeight = juce::jmin(22, itemHeight);
        midiInputs->setRowHeight(rowHeight);
        midiInputs->setBounds(nextRow(midiInputs->heightForRows(rowHeight * midiInputRowsShown)));
        placeCaption(*midiInputsLabel, midiInputs->getBounds(), 0.34f);
    }

    if (bluetoothButton != nullptr)
        bluetoothButton->setBounds(nextRow(bluetoothButtonHeight));

    if (midiOutput != nullptr)
    {
        midiOutput->setBounds(nextRow(itemHeight));
        placeCaption(*midiOutputLabel, midiOutput->getBounds(), 0.35f);
    }

    // One row of room below the last control. Setting the height lays the captions out again at
    // the size it gives them.
    const int bottom = (midiOutput != nullptr ? midiOutput->getBottom() : y - gap) + itemHeight;
    setSize(width, bottom);
}

void BCAudioDeviceComponent::paint(juce::Graphics& g)
{
    if (midiInputs == nullptr)
        return;

    const auto height = (float)getHeight();
    g.setColour(BCColours::activeButton);
    g.drawRoundedRectangle(midiInputs->getBounds().toFloat(), BCLayout::percentOf(height, 1.0f),
                           BCLayout::percentOf(height, 0.5f));
}
