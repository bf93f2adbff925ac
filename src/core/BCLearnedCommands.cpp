/*
 * Turns the control changes of one MIDI buffer into plugin actions. handleControlChanges keeps
 * only control changes on the chosen input channel. While MIDI learn is on, it passes the
 * controller to the command picked for learning; otherwise it hands each event to
 * runLearnedCommands. That walks the three groups built in the constructor and lets the first
 * learned command of each group act, through its setting or through runCommand. It then loads
 * quick presets and, when a range moved, saves the state once.
 */
#include "core/BCLearnedCommands.h"

#include "core/BCManager.h"

namespace
{
using namespace BCGlobal;

// The commands in the order they are tried: within a group only the first that learned the
// controller acts, so that one event acts once in each group even when a loaded state gave one
// controller to several commands. Tension does nothing, but its match still ends its group.
const juce::String* const firstToggles[] = {&globalDiceID, &resetSequenceID, &byPassToggleID,
                                            &infinityToggleID, &keyLockID, &keyLockResetID,
                                            &snapToGridID, &drawSineID, &drawRectID, &drawTriID};
// Tried for any controller value, so continuous controllers drive these commands; they are tried
// after the first toggles and before the last ones.
const juce::String* const levels[] = {&byPassAcrossID, &complexityID, &infinityCounterID, &drywetID,
                                      &smootherID, &tensionID, &quantizationID, &sequencerLenghtID,
                                      &curveSelectorID, &rangeLoopLeftID, &rangeLoopRightID,
                                      &rangeValueMaxID, &rangeValueMinID, &thresholdID};
const juce::String* const lastToggles[] = {&reverseThresholdID, &rangeValuesLinkID};

// An ID that getIndexForId does not know becomes numMidiCommands, which the bound check in
// runLearnedCommands never counts as learned.
template <size_t n>
BCLearnedCommands::Group makeGroup(const juce::String* const (&ids)[n], bool onlyAtTop)
{
    BCLearnedCommands::Group group;
    group.onlyAtTop = onlyAtTop;
    for (const auto* id : ids)
        group.commands.push_back(BCMidiLearn::getIndexForId(*id));
    return group;
}
} // namespace

BCLearnedCommands::BCLearnedCommands(BCManager& m)
    : manager(m)
    , groups{makeGroup(firstToggles, true), makeGroup(levels, false), makeGroup(lastToggles, true)}
{
    // Unknown IDs come back as numMidiCommands and are skipped to stay inside the array; a command
    // left without a setting falls to runCommand.
    for (const auto& setting : BCSettings::all())
        if (const auto k = BCMidiLearn::getIndexForId(setting.command); k < BCGlobal::numMidiCommands)
            settingOfCommand[k] = &setting;
}

BCLearnedCommands::CommandNumbers::CommandNumbers()
    : dice(BCMidiLearn::getIndexForId(BCGlobal::globalDiceID))
    , resetSequence(BCMidiLearn::getIndexForId(BCGlobal::resetSequenceID))
    , keyLockReset(BCMidiLearn::getIndexForId(BCGlobal::keyLockResetID))
    , rangeLoopLeft(BCMidiLearn::getIndexForId(BCGlobal::rangeLoopLeftID))
    , rangeLoopRight(BCMidiLearn::getIndexForId(BCGlobal::rangeLoopRightID))
    , rangeValueMax(BCMidiLearn::getIndexForId(BCGlobal::rangeValueMaxID))
    , rangeValueMin(BCMidiLearn::getIndexForId(BCGlobal::rangeValueMinID))
    , drawSine(BCMidiLearn::getIndexForId(BCGlobal::drawSineID))
    , drawRect(BCMidiLearn::getIndexForId(BCGlobal::drawRectID))
    , drawTri(BCMidiLearn::getIndexForId(BCGlobal::drawTriID))
{
    // Slot 0 is looked up under the suffix 1, slot 1 under 2, and so on.
    for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
        quickPresets[slot] = BCMidiLearn::getIndexForId("Quick_Preset_" + juce::String(slot + 1));
}

void BCLearnedCommands::handleControlChanges(const juce::MidiBuffer& midi)
{
    auto& learn = manager.midiLearn;
    // Read lazily, at most once per buffer, so a buffer with no usable control change, or one met
    // while learning, never copies the mappings under their lock.
    Mappings mappings{};
    bool mappingsRead = false;

    for (const auto event : midi)
    {
        if (event.numBytes < 3)
            continue;

        const auto status = event.data[0];
        const int channel = learn.midiInputChannel;
        // Channel 0 accepts every channel. Otherwise system messages, which carry no channel, are
        // dropped, and the zero-based low nibble is compared: status 0xB3 is channel 4.
        if (channel != 0 && (status >= 0xF0 || (status & 0x0F) + 1 != channel))
            continue;

        // Data bytes above 127 make no control change.
        const int cc = event.data[1], value = event.data[2];
        if ((status & 0xF0) != 0xB0 || cc > 127 || value > 127)
            continue;

        // While learning, no learned command runs. The controller is taught only when a command
        // has been picked; otherwise the event is swallowed.
        if (learn.active)
        {
            if (learn.mappingComponent != BCGlobal::noMapping)
                learn.learnController((unsigned char)cc);
            continue;
        }

        if (!mappingsRead)
        {
            mappings = learn.getMappings();
            mappingsRead = true;
        }
        runLearnedCommands(cc, value, mappings);
    }
}

void BCLearnedCommands::runLearnedCommands(int cc, int value, const Mappings& mappings)
{
    // The bound rejects the numMidiCommands that unknown IDs produce; a match needs the stored
    // controller to equal this one.
    const auto learned = [&mappings, cc](juce::uint8 command)
    { return command < mappings.size() && mappings[command] != BCGlobal::noMapping && mappings[command] == cc; };

    bool rangeChanged = false;
    for (const auto& group : groups)
    {
        // The toggle groups act only on 127, so a controller that then returns to another value
        // does not fire them a second time.
        if (group.onlyAtTop && value != 127)
            continue;

        for (const auto command : group.commands)
        {
            if (!learned(command))
                continue;

            // A setting gets the raw 0 to 127 value. runCommand is written first in the `||` so
            // that it runs even when an earlier group already changed a range.
            if (const auto* setting = settingOfCommand[command])
                setting->applyController(manager, value);
            else
                rangeChanged = runCommand(command, value) || rangeChanged;
            // The group ends here even when the command did nothing.
            break;
        }
    }

    // Quick presets sit outside the groups, so every slot learned to this controller loads, in
    // slot order.
    if (value == 127)
        for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
            if (learned(commands.quickPresets[slot]))
                manager.state.loadQuickPreset(slot);

    // Stored as the interface stores its own range edits, one undo step each, so that reopening the
    // editor, undo or redo never bring the old range back. Off the message thread both are requests
    // that the message thread carries out in this order.
    if (rangeChanged)
    {
        manager.state.beginNewTransaction();
        manager.state.saveState();
    }
}

bool BCLearnedCommands::runCommand(juce::uint8 command, int value)
{
    auto& curve = manager.curve;
    auto& playhead = manager.playhead;
    const auto& c = commands;
    const auto is = [command](juce::uint8 number) { return command == number; };

    // One-shot curve commands. They fall through to the range tests below, match none and return
    // false.
    if (is(c.dice))
        curve.generateRandomCurve();
    else if (is(c.resetSequence))
        curve.removeUnlockedPoints(true);
    else if (is(c.keyLockReset))
        curve.resetLock();
    else if (is(c.drawSine))
        curve.setCurveShape(BCShapes::sine);
    else if (is(c.drawRect))
        curve.setCurveShape(BCShapes::rectangle);
    else if (is(c.drawTri))
        curve.setCurveShape(BCShapes::sawtooth);

    if (is(c.rangeLoopLeft))
    {
        const auto range = playhead.loopRange;
        // The start runs from 0 up to one before the end: with the end at 16, value 0 gives 0 and
        // 127 gives 15.
        const double start = (range.getEnd() - 1.0) * value / 127.0;
        playhead.setLoopRange({start, juce::jmax(range.getEnd(), start)});
        return true;
    }
    if (is(c.rangeLoopRight))
    {
        const auto range = playhead.loopRange;
        const double first = range.getStart() + 1.0;
        // The end runs from one past the start up to 64: with the start at 4, value 0 gives 5 and
        // 127 gives 64.
        const double end = (64.0 - first) * value / 127.0 + first;
        playhead.setLoopRange({range.getStart(), juce::jmax(end, range.getStart())});
        return true;
    }
    if (is(c.rangeValueMax))
    {
        const auto changing = curve.change();
        const auto range = curve.settings().valuesRange;
        const float lowest = range.getStart() + BCCurve::minimumRangeSpan;
        // The end runs from the start plus minimumRangeSpan up to 1: with the start at 0.2, value
        // 127 gives 1.
        const float end = (1.0f - lowest) * (float)value / 127.0f + lowest;
        curve.setValuesRange({range.getStart(), juce::jmax(end, range.getStart())});
        return true;
    }
    if (is(c.rangeValueMin))
    {
        const auto changing = curve.change();
        const auto range = curve.settings().valuesRange;
        const float highest = range.getEnd() - BCCurve::minimumRangeSpan;
        // Inverted: value 0 puts the start at the end minus minimumRangeSpan, and 127 puts it at
        // 0. With the end at 0.8 and a span of 0.05, value 0 gives 0.75.
        const float start = (-highest) * (float)value / 127.0f + highest;
        curve.setValuesRange({start, juce::jmax(range.getEnd(), start)});
        return true;
    }
    return false;
}
