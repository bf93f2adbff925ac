#include "BCState.h"

#include "BCManager.h"
#include "BCOutsideXml.h"
#include "BCProcessor.h"
#include "BCStorage.h"
#include "BCTreeIdentifiers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ids = BCTreeIdentifiers;

namespace
{
const juce::String noPresetLoaded{"No Preset Loaded"};
constexpr const char* presetFileName = "Sor_Presets.xml";

// ---- values read from a state or a preset: absent is nullopt, and nothing read may be NaN,
// out of int range or otherwise unusable by the model.

std::optional<double> number(const juce::ValueTree& tree, const juce::Identifier& id)
{
    if (const auto* v = tree.getPropertyPointer(id))
        return (double)*v;
    return std::nullopt;
}

// A NaN gives nullopt; anything else is limited to lo..hi, so the cast is always defined.
std::optional<int> integer(const juce::ValueTree& tree, const juce::Identifier& id, int lo, int hi)
{
    const auto n = number(tree, id);
    if (!n || std::isnan(*n))
        return std::nullopt;
    return (int)juce::jlimit((double)lo, (double)hi, *n);
}

float toFloat(double v)
{
    constexpr auto biggest = (double)std::numeric_limits<float>::max();
    return std::isnan(v) ? std::numeric_limits<float>::quiet_NaN()
                         : (float)juce::jlimit(-biggest, biggest, v);
}

std::optional<float> real(const juce::ValueTree& tree, const juce::Identifier& id)
{
    const auto n = number(tree, id);
    if (!n || std::isnan(*n))
        return std::nullopt;
    return toFloat(*n);
}

std::optional<bool> flag(const juce::ValueTree& tree, const juce::Identifier& id)
{
    if (const auto* v = tree.getPropertyPointer(id))
        return (bool)*v;
    return std::nullopt;
}

// A range from two stored ends (a missing start reads 0), the end never below the start; nullopt
// when the end is missing or either end is NaN (the range constructors would quietly turn a NaN
// end into the start).
template <typename T>
std::optional<juce::Range<T>> storedRange(const juce::ValueTree& tree, const juce::Identifier& min,
                                          const juce::Identifier& max)
{
    const auto hi = number(tree, max);
    const auto lo = number(tree, min).value_or(0.0);
    if (!hi || std::isnan(*hi) || std::isnan(lo))
        return std::nullopt;

    const T start = std::is_same<T, float>::value ? (T)toFloat(lo) : (T)lo;
    const T end = std::is_same<T, float>::value ? (T)toFloat(*hi) : (T)*hi;
    return juce::Range<T>(start, juce::jmax(end, start));
}

bool isQuickSlot(int slot)
{
    return slot >= 0 && slot < BCGlobal::numQuickPresets;
}

bool isAsciiLetter(juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isWithinStoredLimits(const juce::ValueTree& tree)
{
    if (tree.getNumProperties() > BCState::maxStoredProperties)
        return false;

    for (const auto& child : tree)
        if (!isWithinStoredLimits(child))
            return false;
    return true;
}

// Writes the curve's points and value range, copied under the curve's lock, into `tree`.
void writeCurve(BCCurve& curve, juce::ValueTree& tree, juce::UndoManager* undo)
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

} // namespace

BCState::BCState(BCManager& owner)
    : dataFolder(BCStorage::storage())
    , manager(owner)
    , processor(owner.processor)
    , presetFile(dataFolder.getChildFile(presetFileName))
    , undoManager(owner.processor.undoManager)
{
    requests.run = [this] { runRequests(); };
    loadXmlPresets();
}

BCState::~BCState()
{
    requests.cancelPendingUpdate();
}

bool BCState::mayTouchTree()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm == nullptr || mm->currentThreadHasLockedMessageManager();
}

void BCState::runRequests()
{
    if (transactionRequested.exchange(false))
        undoManager.beginNewTransaction();

    if (saveRequested.exchange(false))
        saveState();

    const auto slots = quickPresetRequests.exchange(0);
    for (int slot = 0; slot < BCGlobal::numQuickPresets; ++slot)
        if ((slots & (1u << slot)) != 0)
            loadQuickPreset(slot);
}

// ---- state tree -------------------------------------------------------------------------------

juce::ValueTree BCState::getStateChild()
{
    // Created outside the undo history: undoing past its creation would drop the mappings and MIDI
    // settings along with it.
    return processor.parameters.state.getOrCreateChildWithName(ids::noAutoParent, nullptr);
}

void BCState::beginNewTransaction()
{
    if (!mayTouchTree())
    {
        transactionRequested = true;
        requests.triggerAsyncUpdate();
        return;
    }

    undoManager.beginNewTransaction();
}

void BCState::saveState()
{
    if (!mayTouchTree())
    {
        saveRequested = true;
        requests.triggerAsyncUpdate();
        return;
    }

    auto child = getStateChild();

    // Each object is read under its own lock, one at a time, and the tree is written afterwards,
    // so no lock is held while tree listeners run.
    bool outActive;
    int outChannel, outCc, outMin, outMax;
    {
        auto& midiOut = manager.midiOut;
        const juce::ScopedLock sl(midiOut.lock);
        outActive = midiOut.outActive;
        outChannel = midiOut.midiChannelOut;
        outCc = midiOut.ccOut;
        outMin = midiOut.rangeMin;
        outMax = midiOut.rangeMax;
    }

    child.setProperty(ids::midiOutActive, outActive, nullptr);
    child.setProperty(ids::midiOutChannel, outChannel, nullptr);
    child.setProperty(ids::midiCcOut, outCc, nullptr);
    child.setProperty(ids::midiRangeValuesMin, outMin, nullptr);
    child.setProperty(ids::midiRangeValuesMax, outMax, nullptr);

    auto& midiLearn = manager.midiLearn;
    const auto mappings = midiLearn.getMappings();
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
        child.setProperty(juce::Identifier(BCGlobal::midiCommands[k].id), mappings[(size_t)k], nullptr);
    child.setProperty(ids::midiInputChannel, (int)midiLearn.midiInputChannel, nullptr);

    auto* const undo = savingOutsideUndo ? nullptr : &undoManager;
    writeCurve(manager.curve, child, undo);

    // Without the callback lock: a curve operation may call this while holding the curve's lock,
    // which the audio callback takes inside the callback lock.
    const auto loopRange = manager.playhead.loopRange;
    child.setProperty(ids::loopRangeMin, loopRange.getStart(), undo);
    child.setProperty(ids::loopRangeMax, loopRange.getEnd(), undo);

    child.setProperty(ids::quickPresetCurrentLoaded, currentQuickPreset, nullptr);
    child.setProperty(ids::currentPresetName, currentPresetName, nullptr);
}

void BCState::loadState()
{
    auto child = getStateChild();

    manager.playhead.loadState(child);

    auto& midiOut = manager.midiOut;
    midiOut.setOutActive(flag(child, ids::midiOutActive).value_or(false));
    midiOut.setMidiChannelOut(
        (unsigned char)integer(child, ids::midiOutChannel, 0, BCMidiOut::maxChannel).value_or(0));
    const int cc = integer(child, ids::midiCcOut, 0, BCMidiOut::maxController).value_or(0);
    midiOut.setCCOut((unsigned char)(cc == 0 ? 1 : cc));

    loadCurve(child, true);

    auto& midiLearn = manager.midiLearn;
    std::array<int, BCGlobal::numMidiCommands> mappings;
    for (int k = 0; k < BCGlobal::numMidiCommands; ++k)
    {
        const int learned =
            integer(child, juce::Identifier(BCGlobal::midiCommands[k].id), -1, BCGlobal::noMapping)
                .value_or(BCGlobal::noMapping);
        mappings[(size_t)k] =
            learned >= 0 && learned <= BCMidiLearn::maxController ? learned : BCGlobal::noMapping;
    }
    {
        // The audio callback reads the mappings while a host restores a session.
        const juce::ScopedLock sl(midiLearn.criticalSection);
        midiLearn.mappings.assign(mappings.begin(), mappings.end());
    }

    const auto channel = integer(child, ids::midiInputChannel, 0, BCMidiLearn::maxInputChannel).value_or(0);
    const bool channelChanged = midiLearn.setMidiInputChannel((unsigned char)channel);

    loadXmlPresets();

    const auto quick =
        integer(child, ids::quickPresetCurrentLoaded, noQuickPreset, BCGlobal::numQuickPresets);
    currentQuickPreset = quick && isQuickSlot(*quick) ? *quick : noQuickPreset;
    currentPresetName = child.getProperty(ids::currentPresetName).toString();

    if (channelChanged)
        saveState();

    updateQuickPresetsButtonsSates();
}

void BCState::loadCurve(const juce::ValueTree& source, bool fromState)
{
    auto& curve = manager.curve;
    const auto count = integer(source, ids::numOfPoints, 0, maxStoredPoints);
    const auto range = storedRange<float>(source, ids::valueRangeMin, ids::valueRangeMax);

    // A state without a saved range (none, or an end of 0) gets the stock sine; a NaN end counts as
    // a range and leaves the current one.
    const auto storedMax = number(source, ids::valueRangeMax).value_or(0.0);
    const bool drawSine = fromState && toFloat(storedMax) == 0.0f;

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
            const auto pos = real(source, ids::indexed(ids::pointPos, i));
            const auto val = real(source, ids::indexed(ids::pointVal, i));
            if (!pos || !val)
                continue;

            auto type = integer(source, ids::indexed(ids::pointType, i), 0, 255).value_or(0);
            if (type > 2)
                type = 0; // plays as linear anyway

            curve.addPoint(*pos, *val, (BCCurve::Point::Type)type,
                           flag(source, ids::indexed(ids::pointLock, i)).value_or(false), false);
        }

        if (!fromState)
            curve.shape = BCShape::none;
    }

    if (drawSine)
    {
        // Full range first, so the sine keeps its stock values whatever the link switch says.
        const juce::ScopedValueSetter<bool> outsideHistory(savingOutsideUndo, true);
        curve.setValuesRange({0.0f, 1.0f});
        curve.setCurveShape(BCShape::sine);
    }
    else if (!fromState)
    {
        curve.updateUI();
    }
}

// ---- presets ----------------------------------------------------------------------------------

juce::ValueTree BCState::getPresetsParent()
{
    return processor.parameters.state.getOrCreateChildWithName(ids::presetsParent, nullptr);
}

juce::String BCState::makePresetTag(const juce::String& name)
{
    juce::String tag;
    tag.preallocateBytes((size_t)name.length() + 2);

    for (auto p = name.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool keep = isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        tag += juce::String::charToString(keep ? c : (juce::juce_wchar)'_');
    }

    if (tag.isNotEmpty() && !isAsciiLetter(tag[0]) && tag[0] != '_')
        tag = "_" + tag;
    return tag;
}

void BCState::reloadPresetsFromFile()
{
    mergePresetsFromFile();
}

juce::String BCState::unusedPresetName(const juce::String& name)
{
    // What another instance saved counts too.
    mergePresetsFromFile();

    const auto parent = getPresetsParent();
    const auto tag = makePresetTag(name);
    if (tag.isEmpty())
        return tag;

    auto candidate = tag;
    for (int n = 2; parent.getChildWithName(candidate).isValid(); ++n)
        candidate = tag + "_" + juce::String(n);
    return candidate;
}

juce::ValueTree BCState::readStoredTree(const void* data, size_t numBytes, const juce::Identifier& type)
{
    const auto xml = BCOutsideXml::parse(data, numBytes);
    if (xml == nullptr || !xml->hasTagName(type.toString()))
        return {};

    auto tree = juce::ValueTree::fromXml(*xml);
    return isWithinStoredLimits(tree) ? tree : juce::ValueTree();
}

BCState::PresetFile BCState::readPresetFile() const
{
    PresetFile file;
    if (!presetFile.existsAsFile())
        return file;

    file.status = FileStatus::unreadable;

    juce::MemoryBlock data;
    if (presetFile.getSize() > maxPresetFileBytes || !presetFile.loadFileAsData(data))
        return file;

    file.root = readStoredTree(data.getData(), data.getSize(), ids::presetsParent);
    if (!file.root.isValid())
        return file;

    file.status = FileStatus::readable;
    return file;
}

void BCState::loadXmlPresets()
{
    // A missing or unreadable file leaves the presets in memory as they are.
    const auto file = readPresetFile();
    if (file.status != FileStatus::readable)
        return;

    getPresetsParent().copyPropertiesAndChildrenFrom(file.root, nullptr);
    lastFilePresets = file.root.createCopy();
}

BCState::FileStatus BCState::mergePresetsFromFile()
{
    const auto file = readPresetFile();
    if (file.status == FileStatus::unreadable)
        return file.status;

    auto parent = getPresetsParent();
    const auto theirs = file.status == FileStatus::readable ? file.root : juce::ValueTree(ids::presetsParent);
    const auto selectedType = parent.getChild(selectedPresetRow).getType();

    // A three-way merge by element name against the file as this instance last saw it: what this
    // instance changed wins, what only another instance changed comes in, and a preset that one side
    // removed and the other left untouched goes. Names are pooled, so their text pointers serve as
    // keys, and the merge stays linear however many presets a file holds.
    using Key = const void*;
    auto key = [](const juce::ValueTree& t) -> Key { return t.getType().getCharPointer().getAddress(); };
    auto index = [&key](const juce::ValueTree& parentTree)
    {
        std::unordered_map<Key, juce::ValueTree> result;
        for (const auto& c : parentTree)
            result.emplace(key(c), c);
        return result;
    };
    const auto ours = index(parent);
    const auto known = index(lastFilePresets);
    const auto inFile = index(theirs);

    auto changedHere = [&](const juce::ValueTree& own)
    {
        const auto k = known.find(key(own));
        return k == known.end() || !own.isEquivalentTo(k->second);
    };

    std::vector<juce::ValueTree> merged;
    std::unordered_set<Key> mergedKeys;
    auto take = [&](const juce::ValueTree& t)
    {
        if (mergedKeys.insert(key(t)).second)
            merged.push_back(t);
    };

    for (const auto& their : theirs)
    {
        if (mergedKeys.count(key(their)) != 0)
            continue;

        const auto own = ours.find(key(their));
        if (own != ours.end())
            take(changedHere(own->second) ? own->second : their.createCopy());
        else if (known.count(key(their)) == 0)
            take(their.createCopy());
    }

    for (const auto& own : parent)
        if (inFile.count(key(own)) == 0 && changedHere(own))
            take(own);

    parent.removeAllChildren(nullptr);
    for (auto& t : merged)
        parent.appendChild(t, nullptr);

    lastFilePresets = theirs.createCopy();

    // The selection stays on its preset when rows move.
    if (selectedType.isValid())
    {
        const int row = parent.indexOf(parent.getChildWithName(selectedType));
        if (row >= 0)
            selectedPresetRow = row;
    }
    return file.status;
}

bool BCState::writePresetFile(bool fileWasUnreadable)
{
    auto parent = getPresetsParent();
    auto xml = parent.createXml();
    if (xml == nullptr)
        return false;

    // A file this program cannot read may still be dear to its owner: keep a copy before replacing it.
    if (fileWasUnreadable && presetFile.existsAsFile())
        presetFile.copyFileTo(
            presetFile.getSiblingFile("Sor_Presets.unreadable.xml").getNonexistentSibling(false));

    if (presetFile.getParentDirectory().createDirectory().failed())
        return false;

    // Written to a temporary file and moved into place: a failed write leaves the old file whole.
    if (!xml->writeTo(presetFile))
        return false;

    lastFilePresets = parent.createCopy();
    return true;
}

void BCState::savePresetsToXml()
{
    writePresetFile(mergePresetsFromFile() == FileStatus::unreadable);
}

void BCState::savePreset(juce::String name, int quickCombo)
{
    if (name.isEmpty())
        return;

    const auto tag = makePresetTag(name);
    const juce::Identifier type(tag);
    const auto fileStatus = mergePresetsFromFile();

    auto parent = getPresetsParent();
    auto preset = parent.getChildWithName(type);
    if (!preset.isValid())
    {
        preset = juce::ValueTree(type);
        parent.appendChild(preset, nullptr);
    }
    const int previousQuickCombo =
        integer(preset, ids::quickPresetComboSelected, 0, BCGlobal::numQuickPresets + 2).value_or(0);

    float dryWet;
    bool byPass;
    {
        auto& o = manager.dryWet;
        const juce::ScopedLock sl(o.lock);
        dryWet = o.dryWetAmount;
        byPass = o.byPassActive;
    }

    float smooth, threshold;
    bool reverse;
    {
        auto& o = manager.panner;
        const juce::ScopedLock sl(o.lock);
        smooth = o.smooth;
        threshold = o.threshold;
        reverse = o.reverseThresholdActive;
    }

    int loopLength;
    juce::Range<double> loopRange;
    bool sync;
    double bpm;
    {
        auto& o = manager.playhead;
        const juce::ScopedLock sl(processor.getCallbackLock());
        loopLength = o.loopLength;
        loopRange = o.loopRange;
        sync = o.syncToHost;
        bpm = o.bpm;
    }

    int grid, steps;
    bool snap, infinity;
    {
        auto& o = manager.sequencer;
        const juce::ScopedLock sl(o.criticalSection);
        grid = o.gridQuantization;
        snap = o.gridQuantizationActive;
        infinity = o.infinityActive;
        steps = o.infinitySteps;
    }

    auto set = [&preset](const juce::Identifier& id, const juce::var& value)
    { preset.setProperty(id, value, nullptr); };
    set(ids::quickPresetComboSelected, quickCombo == 0 ? 1 : quickCombo);
    set(ids::dryWetAtt, (double)dryWet);
    set(ids::byPassAtt, byPass);
    set(ids::smoothAtt, (double)smooth);
    set(ids::thresholdSliderAtt, (double)threshold);
    set(ids::thresholdReverseButtonAtt, reverse);
    set(ids::loopLengthAtt, loopLength);
    set(ids::loopRangeMin, loopRange.getStart());
    set(ids::loopRangeMax, loopRange.getEnd());
    set(ids::syncToHostAtt, sync);
    set(ids::bpm, bpm);
    writeCurve(manager.curve, preset, nullptr);
    set(ids::gridQuantizationAtt, grid);
    set(ids::snapToGridButtonAtt, snap);
    set(ids::InfinityButtonAtt, infinity);
    set(ids::InfinityCounterAtt, steps);

    // Overwriting a preset that held another quick slot frees that slot: the strip is told.
    const int newQuickCombo = preset[ids::quickPresetComboSelected];
    if (isQuickSlot(previousQuickCombo - 2) && previousQuickCombo != newQuickCombo)
    {
        if (currentQuickPreset == previousQuickCombo - 2)
            currentQuickPreset = noQuickPreset;
        notifyQuickPreset(previousQuickCombo - 2, BCQuickPresetActions::removed);
    }

    // The name the row shows.
    currentPresetName = tag;
    selectedPresetRow = parent.indexOf(preset);
    notifyPresetLoaded(-1);

    writePresetFile(fileStatus == FileStatus::unreadable);
}

juce::ValueTree BCState::presetAt(int row)
{
    return getPresetsParent().getChild(row);
}

juce::String BCState::displayName(const juce::ValueTree& preset)
{
    if (preset.hasProperty(ids::newName))
        return preset.getProperty(ids::newName).toString();
    return preset.getType().toString();
}

void BCState::loadPreset(int row)
{
    loadPresetRow(row);
}

bool BCState::loadPresetRow(int row)
{
    // A row is found in the file by its element name: the file is the truth, and another instance
    // may have added or removed rows since this one read it. A preset the file does not hold
    // changes nothing.
    const auto shown = presetAt(row);
    if (!shown.isValid())
        return false;

    const auto file = readPresetFile();
    if (file.status != FileStatus::readable)
        return false;

    auto preset = file.root.getChild(row);
    if (preset.getType() != shown.getType())
        preset = file.root.getChildWithName(shown.getType());
    if (!preset.isValid())
        return false;

    applyPreset(preset);

    selectedPresetRow = row;
    presetNameChanged(row);

    const int assigned = getAssignedQuickPresetForPreset(row);
    if (isQuickSlot(assigned - 2))
    {
        currentQuickPreset = assigned - 2;
        updateQuickPresetsButtonsSates();
    }
    else
    {
        currentQuickPreset = noQuickPreset;
    }

    saveState();
    return true;
}

void BCState::applyPreset(const juce::ValueTree& preset)
{
    // A setting the element lacks stays as it is.
    auto& dryWet = manager.dryWet;
    if (const auto v = real(preset, ids::dryWetAtt))
        dryWet.setDryWet(*v);
    if (const auto v = flag(preset, ids::byPassAtt))
        dryWet.setByPassActive(*v);

    auto& panner = manager.panner;
    if (const auto v = real(preset, ids::smoothAtt))
        panner.setSmooth(*v);
    if (const auto v = real(preset, ids::thresholdSliderAtt))
        panner.setThreshold(*v);
    if (const auto v = flag(preset, ids::thresholdReverseButtonAtt))
        panner.setReverseThresholdActive(*v);

    auto& playhead = manager.playhead;
    if (const auto v = integer(preset, ids::loopLengthAtt, 0, BCLoopLengths::count - 1))
        playhead.setLoopLength((BCLoopLength)*v);
    if (const auto v = storedRange<double>(preset, ids::loopRangeMin, ids::loopRangeMax))
        playhead.setLoopRange(*v);
    if (!BCProcessor::isStandalone())
        if (const auto v = flag(preset, ids::syncToHostAtt))
            playhead.setSyncToHost(*v, true);

    loadCurve(preset, false);

    auto& sequencer = manager.sequencer;
    if (const auto v = integer(preset, ids::gridQuantizationAtt, 0, BCGridQuantizations::count - 1))
        sequencer.setGridQuantization(*v);
    if (const auto v = flag(preset, ids::snapToGridButtonAtt))
        sequencer.setGridQuantizationActive(*v);
    if (const auto v = flag(preset, ids::InfinityButtonAtt))
        sequencer.setInfinityActive(*v);
    if (const auto v = integer(preset, ids::InfinityCounterAtt, 1, 64))
        sequencer.setInfinitySteps((unsigned char)*v);
}

void BCState::presetNameChanged(int row)
{
    if (row != selectedPresetRow)
        return;

    currentPresetName = displayName(presetAt(row));
    notifyPresetLoaded(row);
}

int BCState::getAssignedQuickPresetForPreset(int row)
{
    // Out-of-range values stay out of the slot range, so readers ignore them.
    return integer(presetAt(row), ids::quickPresetComboSelected, 0, BCGlobal::numQuickPresets + 2)
        .value_or(0);
}

int BCState::getRowByQuickPresetAssigned(int slot)
{
    const int rows = getPresetsParent().getNumChildren();
    for (int row = rows; --row >= 0;)
        if (getAssignedQuickPresetForPreset(row) == slot + 2)
            return row;
    return -1;
}

void BCState::loadQuickPreset(int slot)
{
    if (!isQuickSlot(slot))
        return;

    // A learned command on the audio thread: the file is read and the preset applied on the message
    // thread.
    if (!mayTouchTree())
    {
        quickPresetRequests.fetch_or(1u << slot);
        requests.triggerAsyncUpdate();
        return;
    }

    const int row = getRowByQuickPresetAssigned(slot);
    if (row < 0 || !loadPresetRow(row))
        return;

    currentQuickPreset = slot;
    notifyQuickPreset(slot, BCQuickPresetActions::loaded);
}

void BCState::addQuickPreset(int slot)
{
    if (!isQuickSlot(slot))
        return;

    currentQuickPreset = slot;
    notifyQuickPreset(slot, BCQuickPresetActions::assigned);
}

void BCState::removeQuickPreset(int row)
{
    const int assigned = getAssignedQuickPresetForPreset(row);
    if (assigned >= 2)
        notifyQuickPreset(assigned - 2, BCQuickPresetActions::removed);
}

void BCState::removePreset(int row)
{
    const auto preset = presetAt(row);
    if (!preset.isValid())
        return;

    const auto name = displayName(preset);
    const auto type = preset.getType();
    const auto fileStatus = mergePresetsFromFile();

    auto parent = getPresetsParent();
    parent.removeChild(parent.getChildWithName(type), nullptr);

    if (currentPresetName == name)
    {
        currentPresetName = noPresetLoaded;
        notifyPresetLoaded(-1);
    }

    writePresetFile(fileStatus == FileStatus::unreadable);
}

void BCState::purge()
{
    if (presetFile.existsAsFile())
        presetFile.deleteFile();

    getPresetsParent().removeAllChildren(nullptr);
    lastFilePresets = {};

    // With no presets left no slot is loaded: the strip must not light an empty slot.
    currentQuickPreset = noQuickPreset;
    updateQuickPresetsButtonsSates();
    currentPresetName = noPresetLoaded;
    notifyPresetLoaded(-1);
}

void BCState::updateQuickPresetsButtonsSates()
{
    notifyQuickPreset(0, BCQuickPresetActions::allReset);

    for (int row = 0; row < getPresetsParent().getNumChildren(); ++row)
        notifyQuickPreset(getAssignedQuickPresetForPreset(row) - 2, BCQuickPresetActions::assigned);

    if (isQuickSlot(currentQuickPreset))
        notifyQuickPreset(currentQuickPreset, BCQuickPresetActions::loaded);
}

void BCState::notifyQuickPreset(int slot, BCQuickPresetAction action)
{
    listeners.call([slot, action](Listener& l) { l.quickPresetChanged(slot, action); });
}

void BCState::notifyPresetLoaded(int row)
{
    listeners.call([this, row](Listener& l) { l.presetLoaded(currentPresetName, row); });
}
