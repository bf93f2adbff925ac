/*
 * Builds the standalone device settings as one column: an optional device-type box, a settings
 * panel for the current type, an optional MIDI input list with a Bluetooth pairing button, and an
 * optional MIDI output box. It listens for the AudioDeviceManager's change messages and also polls
 * it once a second. Both paths, and a type chosen in the box, end in updateAllControls, which
 * syncs the type box, replaces the device panel when the type has changed, refreshes the MIDI
 * lists and reruns the layout. resized stacks the controls and then sets the component's own
 * height to fit them, so the parent decides only the width.
 */
#include "standalone/BCAudioDeviceComponent.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "standalone/BCDeviceTexts.h"

namespace
{
// Polling period of the timer started at the end of the constructor, in milliseconds.
constexpr int refreshIntervalMs = 1000;
// The MIDI input list shows at least two rows and grows to this many before it scrolls.
constexpr int midiInputRowsShown = 4;
// The pairing button has a fixed height in pixels, independent of itemHeight.
constexpr int bluetoothButtonHeight = 24;
} // namespace

// Negative channel counts are clamped to 0 before they reach the panel options, and the
// stereo-pair flag applies to inputs and outputs alike.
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
        // Ids start at 1 because a ComboBox treats id 0 as no selection; each id is the type's
        // index plus one, which typeChosen reverses.
        typeBox = std::make_unique<juce::ComboBox>();
        for (int i = 0; i < types.size(); ++i)
            typeBox->addItem(types[i]->getTypeName(), i + 1);
        typeBox->onChange = [this] { typeChosen(); };
        addAndMakeVisible(*typeBox);

        typeLabel = std::make_unique<juce::Label>(juce::String(), BCDeviceTexts::deviceType());
        typeLabel->setJustificationType(juce::Justification::centredRight);
        // Attached on the box's left side, so the label follows the box without a place in
        // resized.
        typeLabel->attachToComponent(typeBox.get(), true);
    }

    if (showMidiInputs)
    {
        midiInputs = std::make_unique<BCMidiInputList>(manager, itemHeight);
        midiInputs->getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, BCColours::normalButton);
        addAndMakeVisible(*midiInputs);

        // Placed by resized beside the middle of the list, as the channel lists' captions are.
        midiInputsLabel = std::make_unique<juce::Label>(juce::String(), BCDeviceTexts::midiInputs());
        midiInputsLabel->setJustificationType(juce::Justification::centredRight);
        addAndMakeVisible(*midiInputsLabel);

        // The pairing button exists only where the platform offers the pairing dialogue.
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

        midiOutputLabel = std::make_unique<juce::Label>("lm", BCDeviceTexts::midiOutput());
        midiOutputLabel->setJustificationType(juce::Justification::centredRight);
        addAndMakeVisible(*midiOutputLabel);
    }

    // The listener is added before the first update and removed in the destructor.
    manager.addChangeListener(this);
    updateAllControls();
    // The controls already show the current setup, so the first poll comes one interval later.
    startTimer(refreshIntervalMs);
}

BCAudioDeviceComponent::~BCAudioDeviceComponent()
{
    manager.removeChangeListener(this);
}

// Runs from the constructor, from each change message, on each timer tick and after a type is
// chosen; it ends in resized, so each call also recomputes the layout and the height. A current
// type missing from the list makes indexOf return -1, which selects id 0 and leaves the box blank.
void BCAudioDeviceComponent::updateAllControls()
{
    // Before any device opened the manager names no type, but works with its first: that is the
    // one whose rows are shown.
    if (typeBox != nullptr)
        typeBox->setSelectedId(
            manager.getAvailableDeviceTypes().indexOf(manager.getCurrentDeviceTypeObject()) + 1,
            juce::dontSendNotification);

    // The result is not needed here: a panel built here is already up to date.
    matchPanelToType();

    if (midiInputs != nullptr)
        midiInputs->refresh();
    if (midiOutput != nullptr)
        midiOutput->refresh();

    resized();
}

// Returns false when the panel already shows the current type. Otherwise it drops the old panel
// and builds one for the current type, or leaves none when no type is current, and returns true in
// both cases. The check compares the address of the panel's type with the manager's current type
// object.
bool BCAudioDeviceComponent::matchPanelToType()
{
    auto* type = manager.getCurrentDeviceTypeObject();

    if (devicePanel != nullptr && type == &devicePanel->getType())
        return false;

    devicePanel.reset();

    if (type != nullptr)
    {
        devicePanel = std::make_unique<BCAudioDeviceSettingsPanel>(manager, *type, panelOptions);
        // When the panel's own layout changes, resized restacks the rows below it and the
        // component's height.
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

    // The matchPanelToType call inside finds the panel already matching, so the panel is not built
    // a second time.
    updateAllControls();
}

void BCAudioDeviceComponent::timerCallback()
{
    // This check runs on every tick whether or not the component is showing, unlike the rescan
    // below.
    lostDeviceWatch.check(manager);

    // Scanning probes the hardware and servers: only while someone looks.
    if (devicePanel != nullptr && isShowing())
        devicePanel->rescanWhileNoDevice();

    // Each tick also resyncs every control and the layout, even when nothing has changed.
    updateAllControls();
}

void BCAudioDeviceComponent::typeChosen()
{
    const auto& types = manager.getAvailableDeviceTypes();

    // With nothing selected the id is 0 and the index is -1; the manager's OwnedArray returns null
    // for an out-of-range index, so nothing happens.
    if (auto* type = types[typeBox->getSelectedId() - 1])
    {
        // The flag asks the manager to treat the type as the user's choice.
        manager.setCurrentAudioDeviceType(type->getTypeName(), true);
        // Choosing the type already shown sends no change message.
        updateAllControls();
    }
}

void BCAudioDeviceComponent::openBluetoothPairing()
{
    // The dialogue opens only if permission is granted; the callback may run after this method has
    // returned.
    juce::RuntimePermissions::request(juce::RuntimePermissions::bluetoothMidi,
                                      [](bool granted)
                                      {
                                          if (granted)
                                              juce::BluetoothMidiDevicePairingDialogue::open();
                                      });
}

void BCAudioDeviceComponent::placeCaption(juce::Label& caption, juce::Rectangle<int> control)
{
    // The caption fills the strip left of the control, one item high and centred on the control: a
    // control at x 200 whose centre is at y 130, with itemHeight 24, gets (0, 118, 200, 24).
    caption.setBounds(0, control.getCentreY() - itemHeight / 2, control.getX(), itemHeight);
}

void BCAudioDeviceComponent::resized()
{
    const int width = getWidth();
    // With itemHeight 24 the gap between rows is 6.
    const int gap = itemHeight / 4;
    const auto column = BCAudioDeviceSettingsPanel::controlColumn(getLookAndFeel(), width, itemHeight);
    const int columnX = column.getStart();
    const int columnWidth = column.getLength();
    // Top margin in pixels above the first row.
    int y = 15;

    // Hands out the next row in the control column and moves y past it plus the gap: with y 15,
    // height 24 and gap 6, the row starts at 15 and the next at 45.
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
        // layOut places the panel's rows for this width and returns the height they need.
        const int panelHeight = devicePanel->layOut(width);
        devicePanel->setBounds(0, y, width, panelHeight);
        y += panelHeight + gap;
    }

    if (midiInputs != nullptr)
    {
        // List rows are at most 22 pixels high, less if itemHeight is smaller, and the list is
        // made tall enough for four of them.
        const int rowHeight = juce::jmin(22, itemHeight);
        midiInputs->setRowHeight(rowHeight);
        midiInputs->setBounds(nextRow(midiInputs->heightForRows(rowHeight * midiInputRowsShown)));
        placeCaption(*midiInputsLabel, midiInputs->getBounds());
    }

    if (bluetoothButton != nullptr)
        bluetoothButton->setBounds(nextRow(bluetoothButtonHeight));

    if (midiOutput != nullptr)
    {
        midiOutput->setBounds(nextRow(itemHeight));
        placeCaption(*midiOutputLabel, midiOutput->getBounds());
    }

    // One row of room below the last control.
    const int bottom = (midiOutput != nullptr ? midiOutput->getBottom() : y - gap) + itemHeight;
    // When the height changes, JUCE calls resized again; that pass depends only on the width, gets
    // the same height and stops there.
    setSize(width, bottom);
}

void BCAudioDeviceComponent::paint(juce::Graphics& g)
{
    // The outline exists only to frame the MIDI input list.
    if (midiInputs == nullptr)
        return;

    const auto height = (float)getHeight();
    g.setColour(BCColours::activeButton);
    // The corner radius and line width follow the component's height, so the frame scales with it.
    g.drawRoundedRectangle(midiInputs->getBounds().toFloat(), BCLayout::percentOf(height, 1.0f),
                           BCLayout::percentOf(height, 0.5f));
}
