#include "BCState.h"

#include "BCManager.h"
#include "BCPresetName.h"
#include "BCProcessor.h"
#include "BCStorage.h"
#include "BCTreeIdentifiers.h"

namespace ids = BCTreeIdentifiers;

namespace
{
const juce::String noPresetLoaded{"No Preset Loaded"};
constexpr const char* presetFileName = "Sor_Presets.xml";
} // namespace

BCState::BCState(BCManager& owner)
    : dataFolder(BCStorage::storage())
    , manager(owner)
    , processor(owner.processor)
    , presetFile(dataFolder.getChildFile(presetFileName))
    , undoManager(owner.processor.undoManager)
    , listeners(owner.gate)
{
    loadXmlPresets();
}

BCState::~BCState() = default;

// ---- state tree -------------------------------------------------------------------------------

void BCState::takeInHostState()
{
    if (BCStateRequests::mayTouchTree())
        processor.takeInPendingState();
}

void BCState::beginNewTransaction()
{
    if (!BCStateRequests::mayTouchTree())
        return requests.requestTransaction();

    takeInHostState();
    undoManager.beginNewTransaction();
}

void BCState::saveState()
{
    if (!BCStateRequests::mayTouchTree())
        return requests.requestSave();

    takeInHostState();
    tree.save();
}

void BCState::loadState()
{
    takeInHostState();
    tree.load();
}

bool BCState::undo()
{
    takeInHostState();
    if (!undoManager.canUndo() || !undoManager.undo())
        return false;
    loadState();
    return true;
}

bool BCState::redo()
{
    takeInHostState();
    if (!undoManager.canRedo() || !undoManager.redo())
        return false;
    loadState();
    return true;
}

void BCState::loadModel(const juce::ValueTree& stateTree)
{
    tree.loadModel(stateTree.getChildWithName(ids::noAutoParent));
}

void BCState::takeInLoadedModel()
{
    tree.takeInLoadedModel();
}

void BCState::writeModel(juce::ValueTree& stateTree)
{
    auto child = stateTree.getOrCreateChildWithName(ids::noAutoParent, nullptr);
    tree.writeLoadedModel(child);
}

// ---- presets ----------------------------------------------------------------------------------

juce::ValueTree BCState::getPresetsParent()
{
    return processor.parameters.state.getOrCreateChildWithName(ids::presetsParent, nullptr);
}

juce::String BCState::makePresetTag(const juce::String& name)
{
    return BCPresetName::makeTag(name);
}

void BCState::reloadPresetsFromFile()
{
    takeInHostState();
    file.merge();
}

juce::String BCState::unusedPresetName(const juce::String& name)
{
    takeInHostState();
    // What another instance saved counts too.
    file.merge();

    const auto parent = getPresetsParent();
    const auto shown = BCPresetName::sanitise(name);
    if (shown.isEmpty())
        return shown;

    auto candidate = shown;
    for (int n = 2; parent.getChildWithName(makePresetTag(candidate)).isValid(); ++n)
        candidate = shown + "_" + juce::String(n);
    return candidate;
}

juce::ValueTree BCState::readStoredTree(const void* data, size_t numBytes, const juce::Identifier& type)
{
    return BCStoredValues::readTree(data, numBytes, type);
}

void BCState::loadXmlPresets()
{
    file.load();
}

void BCState::savePresetsToXml()
{
    takeInHostState();
    file.write(file.merge() == BCPresetFile::Status::unreadable);
}

void BCState::savePreset(juce::String name, int quickCombo)
{
    if (name.isEmpty())
        return;

    takeInHostState();
    const auto shown = BCPresetName::sanitise(name);
    const juce::Identifier type(BCPresetName::makeTag(shown));
    const auto fileStatus = file.merge();

    auto parent = getPresetsParent();
    auto preset = parent.getChildWithName(type);
    if (!preset.isValid())
    {
        preset = juce::ValueTree(type);
        parent.appendChild(preset, nullptr);
    }
    const int previousChoice =
        BCStoredValues::integer(preset, ids::quickPresetComboSelected, 0, BCQuickPresetChoice::lastItem)
            .value_or(0);

    settings.capture(preset, quickCombo);

    // A name the element's name cannot spell goes with the preset, so that its row shows it. A new
    // name given in the browser stays.
    if (BCPresetName::needsShownName(shown) && !preset.hasProperty(ids::newName))
        preset.setProperty(ids::newName, shown, nullptr);

    // Overwriting a preset that held another quick slot frees that slot: the strip is told.
    const int previousSlot = BCQuickPresetChoice::toSlot(previousChoice);
    const int newChoice = preset[ids::quickPresetComboSelected];
    if (BCQuickPresetChoice::isSlot(previousSlot) && previousChoice != newChoice)
    {
        if (currentQuickPreset == previousSlot)
            currentQuickPreset = noQuickPreset;
        notifyQuickPreset(previousSlot, BCQuickPresetActions::removed);
    }

    currentPresetName = shown;
    selectedPresetRow = parent.indexOf(preset);
    notifyPresetLoaded(-1);

    file.write(fileStatus == BCPresetFile::Status::unreadable);
}

juce::ValueTree BCState::presetAt(int row)
{
    return getPresetsParent().getChild(row);
}

juce::String BCState::displayName(const juce::ValueTree& preset)
{
    return BCPresetName::displayName(preset);
}

void BCState::loadPreset(int row)
{
    takeInHostState();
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

    const auto contents = file.read();
    if (contents.status != BCPresetFile::Status::readable)
        return false;

    auto preset = contents.root.getChild(row);
    if (preset.getType() != shown.getType())
        preset = contents.root.getChildWithName(shown.getType());
    if (!preset.isValid())
        return false;

    settings.apply(preset);

    selectedPresetRow = row;
    presetNameChanged(row);

    const int slot = BCQuickPresetChoice::toSlot(quickPresets.choiceOfRow(row));
    if (BCQuickPresetChoice::isSlot(slot))
    {
        currentQuickPreset = slot;
        updateQuickPresetsButtonsSates();
    }
    else
    {
        currentQuickPreset = noQuickPreset;
    }

    saveState();
    return true;
}

void BCState::presetNameChanged(int row)
{
    if (row != selectedPresetRow)
        return;

    currentPresetName = BCPresetName::displayName(presetAt(row));
    notifyPresetLoaded(row);
}

int BCState::getAssignedQuickPresetForPreset(int row)
{
    return quickPresets.choiceOfRow(row);
}

int BCState::getRowByQuickPresetAssigned(int slot)
{
    return quickPresets.rowOfSlot(slot);
}

void BCState::loadQuickPreset(int slot)
{
    // A learned command on the audio thread: the file is read and the preset applied on the message
    // thread.
    if (!BCStateRequests::mayTouchTree())
    {
        if (BCQuickPresetChoice::isSlot(slot))
            requests.requestQuickPreset(slot);
        return;
    }

    takeInHostState();
    quickPresets.load(slot);
}

void BCState::addQuickPreset(int slot)
{
    takeInHostState();
    quickPresets.add(slot);
}

void BCState::removeQuickPreset(int row)
{
    takeInHostState();
    quickPresets.removeRow(row);
}

void BCState::removePreset(int row)
{
    takeInHostState();
    const auto preset = presetAt(row);
    if (!preset.isValid())
        return;

    const auto name = BCPresetName::displayName(preset);
    const auto type = preset.getType();
    const auto fileStatus = file.merge();

    auto parent = getPresetsParent();
    parent.removeChild(parent.getChildWithName(type), nullptr);

    if (currentPresetName == name)
    {
        currentPresetName = noPresetLoaded;
        notifyPresetLoaded(-1);
    }

    file.write(fileStatus == BCPresetFile::Status::unreadable);
}

void BCState::purge()
{
    takeInHostState();
    if (presetFile.existsAsFile())
        presetFile.deleteFile();

    getPresetsParent().removeAllChildren(nullptr);
    file.forget();

    // With no presets left no slot is loaded: the strip must not light an empty slot.
    currentQuickPreset = noQuickPreset;
    updateQuickPresetsButtonsSates();
    currentPresetName = noPresetLoaded;
    notifyPresetLoaded(-1);
}

void BCState::updateQuickPresetsButtonsSates()
{
    quickPresets.updateButtons();
}

void BCState::notifyQuickPreset(int slot, BCQuickPresetAction action)
{
    listeners.call([slot, action](Listener& l) { l.quickPresetChanged(slot, action); });
}

void BCState::notifyPresetLoaded(int row)
{
    listeners.call([this, row](Listener& l) { l.presetLoaded(currentPresetName, row); });
}
