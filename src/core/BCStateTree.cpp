#include "core/BCStateTree.h"

#include "core/BCManager.h"
#include "core/BCProcessor.h"
#include "core/BCQuickPresets.h"
#include "core/BCState.h"
#include "core/BCStateRequests.h"
#include "core/BCStoredValues.h"
#include "core/BCTreeIdentifiers.h"

#include <array>
#include <vector>

namespace ids = BCTreeIdentifiers;

BCStateTree::BCStateTree(BCState& owner) : state(owner)
{
}

juce::ValueTree BCStateTree::getChild()
{
    // Created outside the undo history: undoing past its creation would drop the mappings and MIDI
    // settings along with it.
    return state.processor.parameters.state.getOrCreateChildWithName(ids::noAutoParent, nullptr);
}

void BCStateTree::save()
{
    auto child = getChild();

    // Without the callback lock: a curve operation may call this while holding the curve's lock,
    // which the audio callback takes inside the callback lock.
    writeModel(child, savingOutsideUndo ? nullptr : &state.undoManager, state.manager.playhead.loopRange,
               state.currentQuickPreset, state.currentPresetName);
}

void BCStateTree::writeLoadedModel(juce::ValueTree& child)
{
    // A host thread holds no model lock here, and the audio thread may move the loop range.
    writeModel(child, nullptr, state.manager.playhead.snapshot().loopRange, storedQuickPreset(child),
               child.getProperty(ids::currentPresetName).toString());
}

int BCStateTree::storedQuickPreset(const juce::ValueTree& child)
{
    const auto quick = BCStoredValues::integer(child, ids::quickPresetCurrentLoaded, BCState::noQuickPreset,
                                               BCGlobal::numQuickPresets);
    return quick && BCQuickPresetChoice::isSlot(*quick) ? *quick : BCState::noQuickPreset;
}

void BCStateTree::writeModel(juce::ValueTree& child, juce::UndoManager* undo, juce::Range<double> loopRange,
                             int quickPreset, const juce::String& presetName)
{
    // Each object is read through its snapshot, one at a time, and the tree is written afterwards,
    // so no lock is held while tree listeners run.
    const auto midiOut = state.manager.midiOut.snapshot();
    child.setProperty(ids::midiOutActive, midiOut.outActive, nullptr);
    child.setProperty(ids::midiOutChannel, (int)midiOut.midiChannelOut, nullptr);
    child.setProperty(ids::midiCcOut, (int)midiOut.ccOut, nullptr);
    child.setProperty(ids::midiRangeValuesMin, midiOut.rangeMin, nullptr);
    child.setProperty(ids::midiRangeValuesMax, midiOut.rangeMax, nullptr);

    auto& midiLearn = state.manager.midiLearn;
    const auto mappings = midiLearn.getMappings();
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
        child.setProperty(juce::Identifier(BCGlobal::midiCommands[k].id), mappings[(size_t)k], nullptr);
    child.setProperty(ids::midiInputChannel, (int)midiLearn.midiInputChannel, nullptr);

    writeCurve(state.manager.curve, child, undo);

    child.setProperty(ids::loopRangeMin, loopRange.getStart(), undo);
    child.setProperty(ids::loopRangeMax, loopRange.getEnd(), undo);

    child.setProperty(ids::quickPresetCurrentLoaded, quickPreset, nullptr);
    child.setProperty(ids::currentPresetName, presetName, nullptr);
}

void BCStateTree::load()
{
    const auto child = getChild();
    const bool channelChanged = loadModel(child);
    loadSettings(child);

    if (channelChanged)
        state.saveState();

    state.updateQuickPresetsButtonsSates();
}

void BCStateTree::takeFallbacks()
{
    // The child is new and empty, so the model takes what loading gives a state without one. Its
    // save stays out of the undo history: the stock curve is no edit of the user's, and undo must
    // never step back to an empty curve.
    auto child = getChild();
    loadModel(child);
    writeModel(child, nullptr, state.manager.playhead.snapshot().loopRange, state.currentQuickPreset,
               state.currentPresetName);
}

void BCStateTree::takeInLoadedModel()
{
    loadSettings(getChild());
    {
        const juce::ScopedValueSetter<bool> outsideHistory(savingOutsideUndo, true);
        save();
    }
    state.updateQuickPresetsButtonsSates();
}

bool BCStateTree::loadModel(const juce::ValueTree& source)
{
    auto child = source;
    state.manager.playhead.loadState(child);

    auto& midiOut = state.manager.midiOut;
    midiOut.setOutActive(BCStoredValues::flag(child, ids::midiOutActive).value_or(false));
    midiOut.setMidiChannelOut(
        (unsigned char)BCStoredValues::integer(child, ids::midiOutChannel, 0, BCMidiOut::maxChannel)
            .value_or(0));
    const int cc = BCStoredValues::integer(child, ids::midiCcOut, 0, BCMidiOut::maxController).value_or(0);
    midiOut.setCCOut((unsigned char)(cc == 0 ? 1 : cc));

    loadCurve(child, true);

    auto& midiLearn = state.manager.midiLearn;
    std::array<int, BCGlobal::numMidiCommands> mappings;
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
    {
        const int learned = BCStoredValues::integer(child, juce::Identifier(BCGlobal::midiCommands[k].id), -1,
                                                    BCGlobal::noMapping)
                                .value_or(BCGlobal::noMapping);
        mappings[(size_t)k] =
            learned >= 0 && learned <= BCMidiLearn::maxController ? learned : BCGlobal::noMapping;
    }
    const auto channel =
        BCStoredValues::integer(child, ids::midiInputChannel, 0, BCMidiLearn::maxInputChannel).value_or(0);
    return midiLearn.restore(mappings, (unsigned char)channel);
}

void BCStateTree::loadSettings(const juce::ValueTree& child)
{
    state.loadXmlPresets();
    state.currentQuickPreset = storedQuickPreset(child);
    state.currentPresetName = child.getProperty(ids::currentPresetName).toString();
}

void BCStateTree::loadCurve(const juce::ValueTree& source, bool fromState)
{
    auto& curve = state.manager.curve;
    const auto count = BCStoredValues::integer(source, ids::numOfPoints, 0, BCStoredValues::maxStoredPoints);
    const auto range = BCStoredValues::range<float>(source, ids::valueRangeMin, ids::valueRangeMax);

    // A state without a saved range (none, or an end of 0) gets the stock sine; a NaN end counts as
    // a range and leaves the current one.
    const auto storedMax = BCStoredValues::number(source, ids::valueRangeMax).value_or(0.0);
    const bool drawSine = fromState && BCStoredValues::toFloat(storedMax) == 0.0f;

    // A preset without points keeps the current curve.
    if (!count && !fromState)
    {
        if (range)
            curve.setValuesRange(*range);
        return;
    }

    {
        // The whole rebuild under the lock, so the audio thread never reads a half-loaded curve;
        // the listeners hear of it once the lock is released.
        const auto changing = curve.change();
        curve.points.clear();
        curve.requestRepaint();

        // The range goes first, onto the empty curve, so that a linked range cannot rescale the
        // points it was saved with.
        if (range && !drawSine)
            curve.setValuesRange(*range);

        // Last to first: addPoint goes before points at the same position, so points stacked at
        // one position keep their saved order.
        for (int i = count.value_or(0); --i >= 0;)
        {
            const auto pos = BCStoredValues::real(source, ids::indexed(ids::pointPos, i));
            const auto val = BCStoredValues::real(source, ids::indexed(ids::pointVal, i));
            if (!pos || !val)
                continue;

            auto type = BCStoredValues::integer(source, ids::indexed(ids::pointType, i), 0, 255).value_or(0);
            if (type > 2)
                type = 0; // plays as linear anyway

            curve.addPoint(*pos, *val, (BCCurve::Point::Type)type,
                           BCStoredValues::flag(source, ids::indexed(ids::pointLock, i)).value_or(false),
                           false);
        }

        if (!fromState)
            curve.shape = BCShapes::none;
    }

    if (drawSine)
    {
        // Full range first, so the sine keeps its stock values whatever the link switch says.
        curve.setValuesRange({0.0f, 1.0f});
        curve.placeShape(BCShapes::sine);

        // Saved at once, outside the undo history, where this thread may write the tree. Elsewhere
        // nothing is asked of the message thread: the take-in of a host's state, or the processor
        // taking its fallbacks, saves the model as it is then.
        if (BCStateRequests::mayTouchTree())
        {
            state.beginNewTransaction();
            const juce::ScopedValueSetter<bool> outsideHistory(savingOutsideUndo, true);
            save();
        }
        curve.updateUI();
    }
    else if (!fromState)
    {
        curve.updateUI();
    }
}

void BCStateTree::writeCurve(BCCurve& curve, juce::ValueTree& tree, juce::UndoManager* undo)
{
    const auto copy = curve.snapshot();
    const auto& points = copy.points;
    const auto valuesRange = copy.valuesRange;

    tree.setProperty(ids::numOfPoints, (int)points.size(), undo);
    for (int i = 0; i < (int)points.size(); ++i)
    {
        const auto& p = points[(size_t)i];
        tree.setProperty(ids::indexed(ids::pointPos, i), (double)p.pos, undo);
        tree.setProperty(ids::indexed(ids::pointVal, i), (double)p.val, undo);
        tree.setProperty(ids::indexed(ids::pointType, i), (int)p.type, undo);
        tree.setProperty(ids::indexed(ids::pointLock, i), p.lock, undo);
    }
    tree.setProperty(ids::valueRangeMin, (double)valuesRange.getStart(), undo);
    tree.setProperty(ids::valueRangeMax, (double)valuesRange.getEnd(), undo);
}
