#include "BCAudioDeviceSettingsPanel.h"

#include "BCAudioDeviceComponent.h"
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

// The input level, skewed so that quiet input still shows.
class InputLevelMeter : public Component, private Timer
{
public:
    explicit InputLevelMeter(AudioDeviceManager& m) : levelGetter(m.getInputLevelGetter())
    {
        startTimerHz(20);
    }

    void paint(Graphics& g) override
    {
        getLookAndFeel().drawLevelMeter(g, getWidth(), getHeight(), (float)std::exp(std::log(level) / 3.0));
    }

private:
    void timerCallback() override
    {
        if (!isShowing())
        {
            level = 0.0f;
            return;
        }

        const auto newLevel = (float)levelGetter->getCurrentLevel();
        if (std::abs(level - newLevel) > 0.005f)
        {
            level = newLevel;
            repaint();
        }
    }

    AudioDeviceManager::LevelMeter::Ptr levelGetter;
    float level = 0.0f;
};

// The outline drawn around each list of the device settings.
void outlineList(Graphics& g, const Component& list, float ownerHeight)
{
    g.setColour(BCColours::activeButton);
    g.drawRoundedRectangle(list.getBounds().toFloat(), BCLayout::percentOf(ownerHeight, 1.0f), BCLayout::percentOf(ownerHeight, 0.5f));
}
} // namespace

//==============================================================================
BCAudioDeviceSettingsPanel::BCAudioDeviceSettingsPanel(AudioIODeviceType& t, const SetupDetails& details,
                                                       bool hideAdvancedOptionsWithButton)
    : type(t)
    , setup(details)
{
    if (hideAdvancedOptionsWithButton)
    {
        showAdvancedSettingsButton = std::make_unique<TextButton>(TRANS("Show advanced settings..."));
        addAndMakeVisible(*showAdvancedSettingsButton);
        showAdvancedSettingsButton->setClickingTogglesState(true);
        showAdvancedSettingsButton->onClick = [this] { toggleAdvancedSettings(); };
    }

    type.scanForDevices();
    scannedInputs = type.getDeviceNames(true);
    scannedOutputs = type.getDeviceNames(false);

    setup.manager->addChangeListener(this);
}

BCAudioDeviceSettingsPanel::~BCAudioDeviceSettingsPanel()
{
    setup.manager->removeChangeListener(this);
}

void BCAudioDeviceSettingsPanel::resized()
{
    auto* owner = findParentComponentOfClass<BCAudioDeviceComponent>();
    if (owner == nullptr)
        return;

    Rectangle<int> r(proportionOfWidth(0.35f), 0, proportionOfWidth(0.6f), 3000);
    constexpr int maxListBoxHeight = 100;
    const int h = owner->getItemHeight();
    const int space = h / 4;

    if (outputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop(h);

        if (testButton != nullptr)
        {
            testButton->changeWidthToFitText(h);
            testButton->setBounds(row.removeFromRight(testButton->getWidth()));
            row.removeFromRight(space);
        }

        outputDeviceDropDown->setBounds(row);
        r.removeFromTop(space);
    }

    if (inputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop(h);
        inputLevelMeter->setBounds(
            row.removeFromRight(testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6));
        row.removeFromRight(space);
        inputDeviceDropDown->setBounds(row);
        r.removeFromTop(space);
    }

    for (auto [list, label] : {std::pair{outputChanList.get(), outputChanLabel.get()},
                               std::pair{inputChanList.get(), inputChanLabel.get()}})
    {
        if (list == nullptr)
            continue;

        list->setRowHeight(jmin(22, h));
        list->setBounds(r.removeFromTop(list->getBestHeight(maxListBoxHeight)));
        label->setBounds(0, list->getBounds().getCentreY() - h / 2, r.getX(), h);
        r.removeFromTop(space);
    }

    r.removeFromTop(space * 2);

    if (showAdvancedSettingsButton != nullptr && sampleRateDropDown != nullptr &&
        bufferSizeDropDown != nullptr)
    {
        showAdvancedSettingsButton->setBounds(r.removeFromTop(h));
        r.removeFromTop(space);
        showAdvancedSettingsButton->changeWidthToFitText();
    }

    const bool advancedVisible =
        showAdvancedSettingsButton == nullptr || showAdvancedSettingsButton->getToggleState();

    for (auto* box : {sampleRateDropDown.get(), bufferSizeDropDown.get()})
    {
        if (box == nullptr)
            continue;

        box->setVisible(advancedVisible);
        if (advancedVisible)
        {
            box->setBounds(r.removeFromTop(h));
            r.removeFromTop(space);
        }
    }

    r.removeFromTop(space);

    if (showUIButton != nullptr || resetDeviceButton != nullptr)
    {
        auto buttons = r.removeFromTop(h);

        for (auto* button : {showUIButton.get(), resetDeviceButton.get()})
        {
            if (button == nullptr)
                continue;

            button->setVisible(advancedVisible);
            button->changeWidthToFitText(h);
            button->setBounds(buttons.removeFromLeft(button->getWidth()));
            buttons.removeFromLeft(space);
        }

        r.removeFromTop(space);
    }

    setSize(getWidth(), r.getY());
}

void BCAudioDeviceSettingsPanel::paint(Graphics& g)
{
    for (auto* list : {inputChanList.get(), outputChanList.get()})
        if (list != nullptr)
            outlineList(g, *list, (float)getHeight());
}

void BCAudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();
    updateInputsComboBox();
    updateControlPanelButton();
    updateResetButton();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        updateChannelLists();
        updateSampleRateComboBox(*device);
        updateBufferSizeComboBox(*device);
    }
    else
    {
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();
        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId(-1, dontSendNotification);
        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId(-1, dontSendNotification);
    }

    sendLookAndFeelChange();
    resized();
    setSize(getWidth(), getLowestY() + 4);
}

void BCAudioDeviceSettingsPanel::rescanWhileNoDeviceIsOpen()
{
    if (setup.manager->getCurrentAudioDevice() != nullptr)
        return;

    type.scanForDevices();
    const auto inputs = type.getDeviceNames(true);
    const auto outputs = type.getDeviceNames(false);

    if (inputs != scannedInputs || outputs != scannedOutputs)
    {
        scannedInputs = inputs;
        scannedOutputs = outputs;
        updateAllControls();
        if (auto* owner = findParentComponentOfClass<BCAudioDeviceComponent>())
            owner->resized();
    }
}

void BCAudioDeviceSettingsPanel::changeListenerCallback(ChangeBroadcaster*)
{
    updateAllControls();
}

void BCAudioDeviceSettingsPanel::updateConfig(bool updateOutputDevice, bool updateInputDevice,
                                              bool updateSampleRate, bool updateBufferSize)
{
    // The setup that works now: the manager drops the device when a new one fails to open.
    const auto lastGoodSetup = setup.manager->getAudioDeviceSetup();
    const bool hadDevice = setup.manager->getCurrentAudioDevice() != nullptr;

    auto config = lastGoodSetup;
    String error;

    if (updateOutputDevice || updateInputDevice)
    {
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName =
                outputDeviceDropDown->getSelectedId() < 0 ? String() : outputDeviceDropDown->getText();

        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName =
                inputDeviceDropDown->getSelectedId() < 0 ? String() : inputDeviceDropDown->getText();

        if (!type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        error = setup.manager->setAudioDeviceSetup(config, true);
    }
    else if (updateSampleRate && sampleRateDropDown->getSelectedId() > 0)
    {
        config.sampleRate = sampleRateDropDown->getSelectedId();
        error = setup.manager->setAudioDeviceSetup(config, true);
    }
    else if (updateBufferSize && bufferSizeDropDown->getSelectedId() > 0)
    {
        config.bufferSize = bufferSizeDropDown->getSelectedId();
        error = setup.manager->setAudioDeviceSetup(config, true);
    }

    if (error.isNotEmpty() && hadDevice)
        setup.manager->setAudioDeviceSetup(lastGoodSetup, true);

    if (updateOutputDevice || updateInputDevice || error.isNotEmpty())
    {
        showCorrectDeviceName(inputDeviceDropDown.get(), true);
        showCorrectDeviceName(outputDeviceDropDown.get(), false);
        updateControlPanelButton();
        resized();
    }

    if (error.isNotEmpty())
        AlertWindow::showMessageBoxAsync(MessageBoxIconType::WarningIcon,
                                         TRANS("Error when trying to open audio device!"), error);
}

void BCAudioDeviceSettingsPanel::showDeviceUIPanel()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device == nullptr)
        return;

    bool changed = false;
    {
        // Keeps our own windows from taking input while the device's panel is up.
        Component modalWindow;
        modalWindow.setOpaque(true);
        modalWindow.addToDesktop(0);
        modalWindow.enterModalState();
        changed = device->showControlPanel();
    }

    if (changed)
    {
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        getTopLevelComponent()->toFront(true);
    }
}

void BCAudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    showAdvancedSettingsButton->setButtonText(
        (showAdvancedSettingsButton->getToggleState() ? "Hide " : "Show ") + String("advanced settings..."));
    resized();
}

void BCAudioDeviceSettingsPanel::resetDevice()
{
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}

void BCAudioDeviceSettingsPanel::updateOutputsComboBox()
{
    if (setup.maxNumOutputChannels > 0 || !type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<ComboBox>();
            outputDeviceDropDown->onChange = [this] { updateConfig(true, false, false, false); };
            addAndMakeVisible(*outputDeviceDropDown);

            outputDeviceLabel = std::make_unique<Label>(
                String(), type.hasSeparateInputsAndOutputs() ? TRANS("Output:") : TRANS("Device:"));
            outputDeviceLabel->attachToComponent(outputDeviceDropDown.get(), true);

            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<TextButton>(TRANS("Test"), TRANS("Plays a test tone"));
                addAndMakeVisible(*testButton);
                testButton->onClick = [this] { setup.manager->playTestSound(); };
            }
        }

        addNamesToDeviceBox(*outputDeviceDropDown, false);
    }

    showCorrectDeviceName(outputDeviceDropDown.get(), false);
}

void BCAudioDeviceSettingsPanel::updateInputsComboBox()
{
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<ComboBox>();
            inputDeviceDropDown->onChange = [this] { updateConfig(false, true, false, false); };
            addAndMakeVisible(*inputDeviceDropDown);

            inputDeviceLabel = std::make_unique<Label>(String(), TRANS("Input:"));
            inputDeviceLabel->attachToComponent(inputDeviceDropDown.get(), true);

            inputLevelMeter = std::make_unique<InputLevelMeter>(*setup.manager);
            addAndMakeVisible(*inputLevelMeter);
        }

        addNamesToDeviceBox(*inputDeviceDropDown, true);
    }

    showCorrectDeviceName(inputDeviceDropDown.get(), true);
}

void BCAudioDeviceSettingsPanel::updateChannelLists()
{
    auto* device = setup.manager->getCurrentAudioDevice();

    struct Side
    {
        std::unique_ptr<ChannelSelectorListBox>& list;
        std::unique_ptr<Label>& label;
        ChannelSelectorListBox::BoxType type;
        int minChannels, maxChannels, available;
        const char* noItems;
        const char* caption;
    };

    for (auto& side :
         {Side{outputChanList, outputChanLabel, ChannelSelectorListBox::audioOutputType,
               setup.minNumOutputChannels, setup.maxNumOutputChannels, device->getOutputChannelNames().size(),
               "(no audio output channels found)", "Active output channels:"},
          Side{inputChanList, inputChanLabel, ChannelSelectorListBox::audioInputType,
               setup.minNumInputChannels, setup.maxNumInputChannels, device->getInputChannelNames().size(),
               "(no audio input channels found)", "Active input channels:"}})
    {
        if (side.maxChannels > 0 && side.minChannels < side.available)
        {
            if (side.list == nullptr)
            {
                side.list = std::make_unique<ChannelSelectorListBox>(setup, side.type, TRANS(side.noItems));
                addAndMakeVisible(*side.list);
                side.label = std::make_unique<Label>(String(), TRANS(side.caption));
                side.label->setJustificationType(Justification::centredRight);
                side.label->attachToComponent(side.list.get(), true);
            }

            side.list->refresh();
        }
        else
        {
            side.label.reset();
            side.list.reset();
        }
    }
}

void BCAudioDeviceSettingsPanel::updateControlPanelButton()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    showUIButton.reset();

    if (device != nullptr && device->hasControlPanel())
    {
        showUIButton = std::make_unique<TextButton>(TRANS("Control Panel"),
                                                    TRANS("Opens the device's own control panel"));
        addAndMakeVisible(*showUIButton);
        showUIButton->onClick = [this] { showDeviceUIPanel(); };
    }

    resized();
}

void BCAudioDeviceSettingsPanel::updateResetButton()
{
    auto* device = setup.manager->getCurrentAudioDevice();

    if (device == nullptr || !device->hasControlPanel())
    {
        resetDeviceButton.reset();
        return;
    }

    if (resetDeviceButton == nullptr)
    {
        resetDeviceButton = std::make_unique<TextButton>(
            TRANS("Reset Device"), TRANS("Resets the audio interface - sometimes needed after changing a "
                                         "device's properties in its custom control panel"));
        addAndMakeVisible(*resetDeviceButton);
        resetDeviceButton->onClick = [this] { resetDevice(); };
        resized();
    }
}

void BCAudioDeviceSettingsPanel::updateSampleRateComboBox(AudioIODevice& device)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<ComboBox>();
        addAndMakeVisible(*sampleRateDropDown);
        sampleRateLabel = std::make_unique<Label>(String(), TRANS("Sample rate:"));
        sampleRateLabel->attachToComponent(sampleRateDropDown.get(), true);
    }
    else
    {
        sampleRateDropDown->clear();
        sampleRateDropDown->onChange = nullptr;
    }

    for (auto rate : device.getAvailableSampleRates())
    {
        const auto intRate = roundToInt(rate);
        sampleRateDropDown->addItem(String(intRate) + " Hz", intRate);
    }

    // A rate the device does not list shows as nothing rather than as a choice that is not there.
    sampleRateDropDown->setSelectedId(roundToInt(device.getCurrentSampleRate()), dontSendNotification);
    sampleRateDropDown->onChange = [this] { updateConfig(false, false, true, false); };
}

void BCAudioDeviceSettingsPanel::updateBufferSizeComboBox(AudioIODevice& device)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<ComboBox>();
        addAndMakeVisible(*bufferSizeDropDown);
        bufferSizeLabel = std::make_unique<Label>(String(), TRANS("Audio buffer size:"));
        bufferSizeLabel->attachToComponent(bufferSizeDropDown.get(), true);
    }
    else
    {
        bufferSizeDropDown->clear();
        bufferSizeDropDown->onChange = nullptr;
    }

    auto currentRate = device.getCurrentSampleRate();
    if (currentRate == 0)
        currentRate = 48000.0;

    for (auto size : device.getAvailableBufferSizes())
        bufferSizeDropDown->addItem(
            String(size) + " samples (" + String(size * 1000.0 / currentRate, 1) + " ms)", size);

    bufferSizeDropDown->setSelectedId(device.getCurrentBufferSizeSamples(), dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig(false, false, false, true); };
}

void BCAudioDeviceSettingsPanel::showCorrectDeviceName(ComboBox* box, bool isInput)
{
    if (box == nullptr)
        return;

    const auto index = type.getIndexOfDevice(setup.manager->getCurrentAudioDevice(), isInput);
    box->setSelectedId(index < 0 ? index : index + 1, dontSendNotification);

    if (testButton != nullptr && !isInput)
        testButton->setEnabled(index >= 0);
}

void BCAudioDeviceSettingsPanel::addNamesToDeviceBox(ComboBox& combo, bool isInputs)
{
    const auto names = type.getDeviceNames(isInputs);

    combo.clear(dontSendNotification);
    for (int i = 0; i < names.size(); ++i)
        combo.addItem(names[i], i + 1);

    combo.addItem(noDeviceText(), -1);
    combo.setSelectedId(-1, dontSendNotification);
}

int BCAudioDeviceSettingsPanel::getLowestY() const
{
    int y = 0;
    for (auto* child : getChildren())
        y = jmax(y, child->getBottom());
    return y;
}

void BCAudioDeviceSettingsPanel::paintTickRow(Graphics& g, ListBox& list, const String& text, bool enabled,
                                              int width, int height)
{
    const int tickX = list.getRowHeight();
    const auto tickW = (float)height * 0.75f;
    list.getLookAndFeel().drawTickBox(g, list, (float)tickX - tickW, ((float)height - tickW) * 0.5f, tickW,
                                      tickW, enabled, true, true, false);

    g.setFont((float)height * 0.6f);
    g.setColour(list.findColour(ListBox::textColourId, true).withMultipliedAlpha(enabled ? 1.0f : 0.6f));
    g.drawText(text, tickX + 5, 0, width - tickX - 5, height, Justification::centredLeft, true);
}

void BCAudioDeviceSettingsPanel::paintNoItemsMessage(Graphics& g, ListBox& list, const String& message)
{
    g.setColour(Colours::grey);
    g.setFont(0.5f * (float)list.getRowHeight());
    g.drawText(message, 0, 0, list.getWidth(), list.getHeight() / 2, Justification::centred, true);
}

//==============================================================================
BCAudioDeviceSettingsPanel::ChannelSelectorListBox::ChannelSelectorListBox(const SetupDetails& details,
                                                                           BoxType boxType,
                                                                           const String& noItemsText)
    : ListBox({}, nullptr)
    , setup(details)
    , type(boxType)
    , noItemsMessage(noItemsText)
{
    refresh();
    setModel(this);
    setOutlineThickness(1);
}

void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::refresh()
{
    items.clear();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        items = type == audioInputType ? device->getInputChannelNames() : device->getOutputChannelNames();

        if (setup.useStereoPairs)
        {
            StringArray pairs;
            for (int i = 0; i < items.size(); i += 2)
                pairs.add(i + 1 < items.size() ? getNameForChannelPair(items[i], items[i + 1])
                                               : items[i].trim());
            items = pairs;
        }
    }

    updateContent();
    repaint();
}

int BCAudioDeviceSettingsPanel::ChannelSelectorListBox::getBestHeight(int maxHeight)
{
    return getRowHeight() * jlimit(2, jmax(2, maxHeight / getRowHeight()), getNumRows()) +
           getOutlineThickness() * 2;
}

int BCAudioDeviceSettingsPanel::ChannelSelectorListBox::getNumRows()
{
    return items.size();
}

bool BCAudioDeviceSettingsPanel::ChannelSelectorListBox::isChannelEnabled(int row) const
{
    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& channels = type == audioInputType ? config.inputChannels : config.outputChannels;

    return setup.useStereoPairs ? channels[row * 2] || channels[row * 2 + 1] : channels[row];
}

void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::paintListBoxItem(int row, Graphics& g, int width,
                                                                          int height, bool)
{
    if (!isPositiveAndBelow(row, items.size()))
        return;

    g.fillAll(findColour(ListBox::backgroundColourId));
    paintTickRow(g, *this, items[row], isChannelEnabled(row), width, height);
}

void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::listBoxItemClicked(int row, const MouseEvent& e)
{
    selectRow(row);

    if (e.x < getRowHeight())
        flipEnablement(row);
}

void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::listBoxItemDoubleClicked(int row, const MouseEvent&)
{
    flipEnablement(row);
}

void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::returnKeyPressed(int row)
{
    flipEnablement(row);
}

void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::paint(Graphics& g)
{
    ListBox::paint(g);

    if (items.isEmpty())
        paintNoItemsMessage(g, *this, noItemsMessage);
}

void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::flipEnablement(int row)
{
    if (!isPositiveAndBelow(row, items.size()))
        return;

    auto config = setup.manager->getAudioDeviceSetup();
    const bool isInput = type == audioInputType;
    auto& channels = isInput ? config.inputChannels : config.outputChannels;
    const int minChannels = isInput ? setup.minNumInputChannels : setup.minNumOutputChannels;
    const int maxChannels = isInput ? setup.maxNumInputChannels : setup.maxNumOutputChannels;
    (isInput ? config.useDefaultInputChannels : config.useDefaultOutputChannels) = false;

    if (setup.useStereoPairs)
    {
        BigInteger pairs;
        for (int i = 0; i < 256; i += 2)
            pairs.setBit(i / 2, channels[i] || channels[i + 1]);

        flipBit(pairs, row, minChannels / 2, maxChannels / 2);

        for (int i = 0; i < 256; ++i)
            channels.setBit(i, pairs[i / 2]);
    }
    else
    {
        flipBit(channels, row, minChannels, maxChannels);
    }

    setup.manager->setAudioDeviceSetup(config, true);
}

// Keeps the number of active channels within the range asked for: switching one on beyond the
// maximum switches another off.
void BCAudioDeviceSettingsPanel::ChannelSelectorListBox::flipBit(BigInteger& channels, int index,
                                                                 int minNumber, int maxNumber)
{
    const auto numActive = channels.countNumberOfSetBits();

    if (channels[index])
    {
        if (numActive > minNumber)
            channels.setBit(index, false);
        return;
    }

    if (numActive >= maxNumber)
    {
        const auto firstActive = channels.findNextSetBit(0);
        channels.clearBit(index > firstActive ? firstActive : channels.getHighestBit());
    }

    channels.setBit(index, true);
}

// "Out 1" and "Out 2" become "Out 1 + 2"; names are only split at a space.
String BCAudioDeviceSettingsPanel::ChannelSelectorListBox::getNameForChannelPair(const String& name1,
                                                                                 const String& name2)
{
    String commonBit;

    for (int j = 0; j < name1.length(); ++j)
        if (name1.substring(0, j).equalsIgnoreCase(name2.substring(0, j)))
            commonBit = name1.substring(0, j);

    while (commonBit.isNotEmpty() && !CharacterFunctions::isWhitespace(commonBit.getLastCharacter()))
        commonBit = commonBit.dropLastCharacters(1);

    return name1.trim() + " + " + name2.substring(commonBit.length()).trim();
}
} // namespace juce
