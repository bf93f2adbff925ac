/*
 * Builds the rows of one device type and keeps them in step with the device manager. The
 * constructor makes the device boxes once. refresh then rereads the type's names and the manager's
 * current device, and makes, rereads or drops the channel, rate, size and control-panel rows to
 * match, so a row exists only while the device offers it. Choices in the boxes go through apply,
 * which gives the manager a whole setup and puts back the one that worked when the new one fails.
 * layOut stacks the rows in the column that controlColumn finds and returns their height; the
 * owner asks for that height again through onLayoutChanged.
 */
#include "standalone/BCAudioDeviceSettingsPanel.h"

#include "kit/BCColours.h"
#include "kit/BCLayout.h"
#include "standalone/BCDeviceTexts.h"

#include <utility>
#include <vector>

namespace
{
using Items = std::vector<std::pair<juce::String, int>>;

// The id of the item that chooses no device; device n of the type's list has id n + 1.
constexpr int noDeviceId = -1;
// The channel lists grow to show their rows up to this height, then scroll.
constexpr int channelListMaxHeight = 100;

// Gives the box these items. An unchanged box is left alone, so that a refresh neither closes the
// menu a user has open nor moves its selection.
void setItems(juce::ComboBox& box, const Items& items)
{
    // Compares the count first, then each item's text and id in order; any one difference rebuilds
    // the whole box.
    bool same = box.getNumItems() == (int)items.size();
    for (int i = 0; same && i < (int)items.size(); ++i)
        same = box.getItemText(i) == items[(size_t)i].first && box.getItemId(i) == items[(size_t)i].second;

    if (same)
        return;

    // Clearing also drops the selection. Each caller sets the selected id again right after,
    // without a notification, so a refresh never runs onChange.
    box.clear(juce::dontSendNotification);
    for (const auto& [text, id] : items)
        box.addItem(text, id);
}

Items deviceItems(const juce::StringArray& names)
{
    // For names {"A", "B"} the items are A with id 1, B with id 2 and the none item with -1. Ids
    // start at 1 because a ComboBox item may not have id 0.
    Items items;
    for (int i = 0; i < names.size(); ++i)
        items.emplace_back(names[i], i + 1);
    items.emplace_back(BCDeviceTexts::none(), noDeviceId);
    return items;
}

juce::String bufferSizeText(int samples, double sampleRate)
{
    const auto text = juce::String(samples) + " samples";
    // With no known rate the milliseconds are left out, so nothing is divided by zero.
    if (sampleRate <= 0.0)
        return text;
    // For 512 samples at 48000 Hz: 512 * 1000 / 48000 = 10.67, shown to one decimal as "512
    // samples (10.7 ms)".
    return text + " (" + juce::String(samples * 1000.0 / sampleRate, 1) + " ms)";
}

std::unique_ptr<juce::TextButton> makeButton(juce::Component& parent, const juce::String& text,
                                             const juce::String& tooltip, std::function<void()> onClick)
{
    // The caller owns the button; the parent only shows it.
    auto button = std::make_unique<juce::TextButton>(text, tooltip);
    button->onClick = std::move(onClick);
    parent.addAndMakeVisible(*button);
    return button;
}
} // namespace

BCAudioDeviceSettingsPanel::BCAudioDeviceSettingsPanel(juce::AudioDeviceManager& m,
                                                       juce::AudioIODeviceType& t, Options o)
    : manager(m)
    , type(t)
    , options(o)
{
    // This scan fills the type's device lists, which refresh reads through getDeviceNames.
    type.scanForDevices();
    makeDeviceBoxes();

    if (options.hideAdvanced)
    {
        // A toggle whose state is what advancedShown reads. Each click relabels it and asks the
        // owner for a new height, since the rate, size and device-button rows appear or vanish.
        advancedButton = makeButton(*this, TRANS("Show advanced settings..."), {}, {});
        advancedButton->setClickingTogglesState(true);
        advancedButton->onClick = [this]
        {
            advancedButton->setButtonText(advancedShown() ? TRANS("Hide advanced settings...")
                                                          : TRANS("Show advanced settings..."));
            if (onLayoutChanged)
                onLayoutChanged();
        };
    }

    // Runs last, so the rows for whatever device is open are built once the boxes exist.
    refresh();
}

BCAudioDeviceSettingsPanel::~BCAudioDeviceSettingsPanel() = default;

void BCAudioDeviceSettingsPanel::makeDeviceBoxes()
{
    const bool separate = type.hasSeparateInputsAndOutputs();

    // A type that opens inputs and outputs as one device is chosen in one box.
    if (options.outputs.most > 0 || !separate)
    {
        output = makeBox(separate ? BCDeviceTexts::output() : BCDeviceTexts::device(),
                         [this] { deviceChosen(false); });

        // The test button exists only when outputs are allowed, so a combined box with no outputs
        // has none.
        if (options.outputs.most > 0)
            testButton = makeButton(*this, TRANS("Test"), TRANS("Plays a test tone"),
                                    [this] { manager.playTestSound(); });
    }

    if (options.inputs.most > 0 && separate)
    {
        // The level meter is made together with the input box and never on its own; layOut relies
        // on this when it places the meter beside that box.
        input = makeBox(BCDeviceTexts::input(), [this] { deviceChosen(true); });
        levelMeter = std::make_unique<BCInputLevelMeter>(manager);
        addAndMakeVisible(*levelMeter);
    }
}

BCAudioDeviceSettingsPanel::LabelledBox BCAudioDeviceSettingsPanel::makeBox(const juce::String& caption,
                                                                            std::function<void()> onChange)
{
    LabelledBox made;
    made.box = std::make_unique<juce::ComboBox>();
    made.box->onChange = std::move(onChange);
    addAndMakeVisible(*made.box);

    made.label = std::make_unique<juce::Label>(juce::String(), caption);
    made.label->setJustificationType(juce::Justification::centredRight);
    // The attached caption sits left of the box and follows it, so layOut only has to place the
    // box.
    made.label->attachToComponent(made.box.get(), true);
    return made;
}

void BCAudioDeviceSettingsPanel::refresh()
{
    auto* device = manager.getCurrentAudioDevice();

    // The device boxes come first because they reread the names the other rows depend on. resized
    // comes afterwards so that rows made or dropped here get placed.
    refreshDeviceBoxes();
    refreshChannelRow(outputChannels, BCChannelList::Direction::output, device);
    refreshChannelRow(inputChannels, BCChannelList::Direction::input, device);
    refreshRateAndSize(device);
    refreshDeviceButtons(device);

    resized();
    repaint();
}

bool BCAudioDeviceSettingsPanel::rescanWhileNoDevice()
{
    // Returns false at once while a device is open, so no scan runs then.
    if (manager.getCurrentAudioDevice() != nullptr)
        return false;

    type.scanForDevices();
    // Unchanged names leave the panel as it is, so calling this often costs only the scan.
    if (type.getDeviceNames(false) == outputNames && type.getDeviceNames(true) == inputNames)
        return false;

    refresh();
    return true;
}

void BCAudioDeviceSettingsPanel::refreshDeviceBoxes()
{
    // Kept so that deviceChosen turns a box's id back into the same name the box showed.
    outputNames = type.getDeviceNames(false);
    inputNames = type.getDeviceNames(true);

    if (output.box != nullptr)
        setItems(*output.box, deviceItems(outputNames));
    if (input.box != nullptr)
        setItems(*input.box, deviceItems(inputNames));

    showCurrentDevices();
}

void BCAudioDeviceSettingsPanel::showCurrentDevices()
{
    auto* device = manager.getCurrentAudioDevice();

    const auto idOfDevice = [&](bool inputSide)
    {
        // getIndexOfDevice gives -1 when the device is null or not in this side's list. Index 0
        // becomes id 1, and -1 becomes the none item.
        const int index = type.getIndexOfDevice(device, inputSide);
        return index >= 0 ? index + 1 : noDeviceId;
    };

    if (output.box != nullptr)
        output.box->setSelectedId(idOfDevice(false), juce::dontSendNotification);
    if (input.box != nullptr)
        input.box->setSelectedId(idOfDevice(true), juce::dontSendNotification);
    if (testButton != nullptr)
        testButton->setEnabled(idOfDevice(false) != noDeviceId);
}

void BCAudioDeviceSettingsPanel::refreshChannelRow(ChannelRow& row, BCChannelList::Direction direction,
                                                   juce::AudioIODevice* device)
{
    const bool inputSide = direction == BCChannelList::Direction::input;
    const auto& limits = inputSide ? options.inputs : options.outputs;
    // No device counts as no channels, which drops the row.
    const int available = device == nullptr ? 0
                          : inputSide       ? device->getInputChannelNames().size()
                                            : device->getOutputChannelNames().size();

    // Nothing to choose when every channel the device has must be on.
    if (limits.most <= 0 || available <= limits.fewest)
    {
        // With fewest 2 and a device with 2 outputs, 2 <= 2 and the row goes; with 8 outputs the
        // list stays.
        row.label.reset();
        row.list.reset();
        return;
    }

    if (row.list != nullptr)
    {
        // An existing list rereads its names and ticks in place instead of being built again.
        row.list->refresh();
        return;
    }

    row.list = std::make_unique<BCChannelList>(manager, direction, limits, options.rowHeight);
    addAndMakeVisible(*row.list);
    // Unlike the boxes' attached captions, this label is a child of the panel, and layOut places
    // it level with the middle of the list.
    row.label = std::make_unique<juce::Label>(juce::String(), inputSide ? BCDeviceTexts::inputChannels()
                                                                        : BCDeviceTexts::outputChannels());
    row.label->setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(*row.label);
}

void BCAudioDeviceSettingsPanel::refreshRateAndSize(juce::AudioIODevice* device)
{
    if (device == nullptr)
    {
        // With no device both rows go; the next device makes them anew.
        for (auto* gone : {&rate, &size})
        {
            gone->label.reset();
            gone->box.reset();
        }
        return;
    }

    if (rate.box == nullptr)
        rate = makeBox(BCDeviceTexts::sampleRate(), [this] { rateChosen(); });
    if (size.box == nullptr)
        size = makeBox(BCDeviceTexts::bufferSize(), [this] { sizeChosen(); });

    Items rates;
    for (auto r : device->getAvailableSampleRates())
        rates.emplace_back(juce::String(juce::roundToInt(r)) + " Hz", juce::roundToInt(r));
    setItems(*rate.box, rates);
    // A rate the device does not list shows as nothing rather than as a choice it does not offer.
    rate.box->setSelectedId(juce::roundToInt(device->getCurrentSampleRate()), juce::dontSendNotification);

    Items sizes;
    for (auto samples : device->getAvailableBufferSizes())
        sizes.emplace_back(bufferSizeText(samples, device->getCurrentSampleRate()), samples);
    setItems(*size.box, sizes);
    // A size's id is its sample count. A size the device does not list leaves the box showing
    // nothing.
    size.box->setSelectedId(device->getCurrentBufferSizeSamples(), juce::dontSendNotification);
}

void BCAudioDeviceSettingsPanel::refreshDeviceButtons(juce::AudioIODevice* device)
{
    // Both buttons exist only for a device that has a control panel.
    if (device == nullptr || !device->hasControlPanel())
    {
        controlPanelButton.reset();
        resetButton.reset();
        return;
    }

    if (controlPanelButton == nullptr)
        controlPanelButton =
            makeButton(*this, TRANS("Control Panel"), TRANS("Opens the device's own control panel"),
                       [this] { openControlPanel(); });
    if (resetButton == nullptr)
        resetButton =
            makeButton(*this, TRANS("Reset Device"),
                       TRANS("Resets the audio interface - sometimes needed after changing a device's "
                             "properties in its custom control panel"),
                       [this] { restartDevice(); });
}

void BCAudioDeviceSettingsPanel::deviceChosen(bool inputSide)
{
    const auto chosenName = [](const LabelledBox& row, const juce::StringArray& names)
    { return names[row.box->getSelectedId() - 1]; };

    auto setup = manager.getAudioDeviceSetup();
    const bool separate = type.hasSeparateInputsAndOutputs();

    if (output.box != nullptr)
        setup.outputDeviceName = chosenName(output, outputNames);

    if (!separate)
        setup.inputDeviceName = setup.outputDeviceName;
    else if (input.box != nullptr)
        setup.inputDeviceName = chosenName(input, inputNames);

    // A new device starts with its default channels on the side that changed.
    if (inputSide || !separate)
        setup.useDefaultInputChannels = true;
    // Picking an input on a separate type resets only the input channels; the output channels stay
    // as chosen.
    if (!inputSide || !separate)
        setup.useDefaultOutputChannels = true;

    apply(setup);
}

void BCAudioDeviceSettingsPanel::rateChosen()
{
    // Id 0 means nothing is selected, as right after the box is refilled; nothing is applied then.
    if (rate.box->getSelectedId() <= 0)
        return;

    auto setup = manager.getAudioDeviceSetup();
    // The id is the rate rounded to whole hertz.
    setup.sampleRate = rate.box->getSelectedId();
    apply(setup);
}

void BCAudioDeviceSettingsPanel::sizeChosen()
{
    if (size.box->getSelectedId() <= 0)
        return;

    auto setup = manager.getAudioDeviceSetup();
    setup.bufferSize = size.box->getSelectedId();
    apply(setup);
}

void BCAudioDeviceSettingsPanel::apply(const juce::AudioDeviceManager::AudioDeviceSetup& wanted)
{
    // Captured before the change, as the setup to fall back on.
    const auto working = manager.getAudioDeviceSetup();
    const bool hadDevice = manager.getCurrentAudioDevice() != nullptr;

    // The second argument marks this setup as the user's own choice.
    const auto error = manager.setAudioDeviceSetup(wanted, true);
    if (error.isEmpty())
        return;

    // The manager has let go of the device that worked before it tried the new one.
    if (hadDevice)
        manager.setAudioDeviceSetup(working, true);

    // The boxes still show what the user picked; this sets them back to the device actually open,
    // or to none.
    showCurrentDevices();
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                           TRANS("Error when trying to open audio device!"), error);
}

void BCAudioDeviceSettingsPanel::openControlPanel()
{
    auto* device = manager.getCurrentAudioDevice();

    // True when the user changed something there: the device is opened again to take it up.
    if (device != nullptr && device->showControlPanel())
        restartDevice();
}

void BCAudioDeviceSettingsPanel::restartDevice()
{
    // Closing first makes restartLastAudioDevice open the device afresh with the last setup, so it
    // takes up what changed in its control panel.
    manager.closeAudioDevice();
    manager.restartLastAudioDevice();
}

bool BCAudioDeviceSettingsPanel::advancedShown() const
{
    // Without the show button, the advanced rows are always shown.
    return advancedButton == nullptr || advancedButton->getToggleState();
}

void BCAudioDeviceSettingsPanel::resized()
{
    layOut(getWidth());
}

int BCAudioDeviceSettingsPanel::layOut(int width)
{
    // The controls take a column on the right; their captions sit to its left.
    const int rowHeight = options.rowHeight;
    // A rowHeight of 24 gives a gap of 6. Each nextRow call returns a row at y and moves y past
    // that row and one gap.
    const int gap = rowHeight / 4;
    const auto column = controlColumn(getLookAndFeel(), width, rowHeight);
    const int columnX = column.getStart();
    const int columnWidth = column.getLength();
    int y = 0;

    const auto nextRow = [&](int height)
    {
        const juce::Rectangle<int> row(columnX, y, columnWidth, height);
        y += height + gap;
        return row;
    };

    // The test button and the level meter share a width at the end of the device rows.
    int sideWidth = 0;

    if (output.box != nullptr)
    {
        auto row = nextRow(rowHeight);
        if (testButton != nullptr)
        {
            testButton->changeWidthToFitText(rowHeight);
            // The test button's width is kept so the level meter below gets the same width and
            // both boxes end at the same x.
            sideWidth = testButton->getWidth();
            testButton->setBounds(row.removeFromRight(sideWidth));
            row.removeFromRight(gap);
        }
        output.box->setBounds(row);
    }

    if (input.box != nullptr)
    {
        auto row = nextRow(rowHeight);
        // levelMeter exists whenever the input box does. With no test button, it takes a sixth of
        // the row.
        levelMeter->setBounds(row.removeFromRight(sideWidth > 0 ? sideWidth : row.getWidth() / 6));
        row.removeFromRight(gap);
        input.box->setBounds(row);
    }

    for (auto* channels : {&outputChannels, &inputChannels})
    {
        if (channels->list == nullptr)
            continue;

        // Channel rows are at most 22 high. The list asks for the height of all its rows up to 100
        // and scrolls beyond that.
        channels->list->setRowHeight(juce::jmin(22, rowHeight));
        const auto area = nextRow(channels->list->heightForRows(channelListMaxHeight));
        channels->list->setBounds(area);
        // The caption runs from the left edge to the column and is centred on the list's height.
        channels->label->setBounds(0, area.getCentreY() - rowHeight / 2, columnX, rowHeight);
    }

    // Extra space sets the advanced part apart from the device part.
    y += 2 * gap;

    if (advancedButton != nullptr)
    {
        advancedButton->setBounds(nextRow(rowHeight));
        advancedButton->changeWidthToFitText();
    }

    const bool advanced = advancedShown();

    for (auto* row : {&rate, &size})
    {
        if (row->box == nullptr)
            continue;

        // Hidden rows keep their boxes but take no height, so turning advanced on adds their rows
        // and the owner is asked for the new height.
        row->box->setVisible(advanced);
        if (advanced)
            row->box->setBounds(nextRow(rowHeight));
    }

    y += gap;

    if (controlPanelButton != nullptr || resetButton != nullptr)
    {
        auto row = nextRow(rowHeight);
        for (auto* button : {controlPanelButton.get(), resetButton.get()})
        {
            if (button == nullptr)
                continue;

            button->setVisible(advanced);
            button->changeWidthToFitText(rowHeight);
            button->setBounds(row.removeFromLeft(button->getWidth()));
            row.removeFromLeft(gap);
        }
    }

    // The height includes the gap after the last row.
    return y;
}

juce::Range<int> BCAudioDeviceSettingsPanel::controlColumn(juce::LookAndFeel& laf, int width, int rowHeight)
{
    // The column starts at 35 % of the width and ends 60 % further on, at 95 %: a width of 600
    // gives 210 and 570.
    const int share = juce::roundToInt((float)width * 0.35f);
    const int right = share + juce::roundToInt((float)width * 0.6f);

    // Measured as JUCE measures a caption it places beside its control.
    juce::Label caption;
    // The measuring label has a caption's height, so a look that picks its font from the label
    // sees what a real caption would get.
    caption.setSize(0, rowHeight);
    int widest = 0;
    for (const auto& text : BCDeviceTexts::captions())
    {
        caption.setText(text, juce::dontSendNotification);
        const auto font = laf.getLabelFont(caption);
        // The text's width, rounded, plus the label's left and right borders: the room a caption
        // needs to show in full.
        widest = juce::jmax(widest, juce::roundToInt(font.getStringWidthFloat(text) + 0.5f) +
                                        laf.getLabelBorderSize(caption).getLeftAndRight());
    }

    // A caption wider than 35 % pushes the column right: a caption of 230 on a width of 600 gives
    // a column from 230 to 570. If the caption passes 95 %, the range is empty and starts at left.
    const int left = juce::jmax(share, widest);
    return {left, juce::jmax(left, right)};
}

void BCAudioDeviceSettingsPanel::paint(juce::Graphics& g)
{
    const auto height = (float)getHeight();

    g.setColour(BCColours::activeButton);
    // Each channel list gets an outline whose corner and line are sized from the panel's height.
    for (auto* channels : {&outputChannels, &inputChannels})
        if (channels->list != nullptr)
            g.drawRoundedRectangle(channels->list->getBounds().toFloat(), BCLayout::percentOf(height, 1.0f),
                                   BCLayout::percentOf(height, 0.5f));
}
