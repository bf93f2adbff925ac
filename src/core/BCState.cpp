#include "core/BCState.h"

#include "core/BCManager.h"
#include "core/BCPresetName.h"
#include "core/BCProcessor.h"
#include "core/BCStorage.h"
#include "core/BCTreeIdentifiers.h"

namespace ids = BCTreeIdentifiers;

namespace
{
const juce::String noPresetLoaded{"No Preset Loaded"};
constexpr const char* presetFileName = "Sor_Presets.xml";
} // namespace

BCState::BCState(BCManager& owner)
    : listeners(owner.gate)
    , dataFolder(BCStorage::storage())
    , manager(owner)
    , processor(owner.processor)
    , presetFile(dataFolder.getChildFile(presetFileName))
    , undoManager(owner.processor.undoManager)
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

    undoManager.beginNewTransaction();
}

void BCState::saveState()
{
    if (!BCStateRequests::mayTouchTree())
        return requests.requestSave();

    // No take-in here: the model's operations save while they hold their own locks, which the
    // take-in's lock must never wait inside. A save into the tree that a pending state replaces is
    // lost to nothing, as the take-in saves the model as it is then into the state.
    tree.save();
}

void BCState::loadState()
{
    takeInHostState();
    tree.load();
}

bool BCState::undo()
{
    return stepHistory(true);
}

bool BCState::redo()
{
    return stepHistory(false);
}

bool BCState::stepHistory(bool back)
{
    takeInHostState();
    const bool stepped =
        back ? undoManager.canUndo() && undoManager.undo() : undoManager.canRedo() && undoManager.redo();
    if (stepped)
        loadState();
    return stepped;
}

void BCState::takeFallbacks()
{
    tree.takeFallbacks();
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

juce::ValueTree BCState::storedWindowSize()
{
    return processor.parameters.state.getOrCreateChildWithName(ids::windowsSize, nullptr).createCopy();
}

void BCState::storeWindowSize(int width, int height)
{
    auto size = processor.parameters.state.getOrCreateChildWithName(ids::windowsSize, nullptr);
    size.setProperty(ids::windowsWidth, width, nullptr);
    size.setProperty(ids::windowsHeight, height, nullptr);
}

// ---- presets ----------------------------------------------------------------------------------

BCState::Snapshot BCState::snapshot() const
{
    Snapshot now{currentPresetName, selectedPresetRow, currentQuickPreset, {}};
    const auto parent = processor.parameters.state.getChildWithName(ids::presetsParent);
    now.presets.reserve((size_t)parent.getNumChildren());
    for (int row = 0; row < parent.getNumChildren(); ++row)
        now.presets.push_back({BCPresetName::displayName(parent.getChild(row)),
                               BCQuickPresets::choiceOf(parent.getChild(row))});
    return now;
}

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
        notifyQuickPreset(previousSlot, BCQuickPresetAction::removed);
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

void BCState::loadPreviousPreset()
{
    takeInHostState();
    const int rows = getPresetsParent().getNumChildren();
    if (rows == 0 || selectedPresetRow <= 0)
        return;

    // After a delete or a purge the selection may point past the last row: step back from the end.
    loadPresetRow(juce::jmin(selectedPresetRow, rows) - 1);
}

void BCState::loadNextPreset()
{
    takeInHostState();
    const int rows = getPresetsParent().getNumChildren();
    if (rows == 0)
        return;

    loadPresetRow(selectedPresetRow >= -1 && selectedPresetRow < rows - 1 ? selectedPresetRow + 1 : 0);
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

bool BCState::renamePreset(int row, const juce::String& text)
{
    takeInHostState();
    auto preset = presetAt(row);
    if (!preset.isValid())
        return true;

    const auto name = BCPresetName::sanitise(text);
    if (!BCPresetName::isUsable(name))
        return false;

    preset.setProperty(ids::newName, name, nullptr);
    presetNameChanged(row);
    savePresetsToXml();
    return true;
}

void BCState::assignQuickSlot(int row, int choice)
{
    takeInHostState();
    auto parent = getPresetsParent();
    auto preset = parent.getChild(row);
    if (!preset.isValid() || choice < BCQuickPresetChoice::none ||
        choice > BCQuickPresetChoice::fromSlot(BCGlobal::numQuickPresets - 1))
        return;

    const int previous = quickPresets.choiceOfRow(row);

    // A slot belongs to one preset at most.
    for (auto child : parent)
        if ((int)child[ids::quickPresetComboSelected] == choice)
            child.setProperty(ids::quickPresetComboSelected, BCQuickPresetChoice::none, nullptr);
    preset.setProperty(ids::quickPresetComboSelected, choice, nullptr);

    if (currentQuickPreset != noQuickPreset)
    {
        if (currentQuickPreset == BCQuickPresetChoice::toSlot(previous))
            currentQuickPreset =
                choice > BCQuickPresetChoice::none ? BCQuickPresetChoice::toSlot(choice) : noQuickPreset;
        else if (quickPresets.rowOfSlot(currentQuickPreset) < 0)
            currentQuickPreset = noQuickPreset;
    }

    updateQuickPresetsButtonsSates();
    savePresetsToXml();
}

void BCState::removePreset(int row)
{
    takeInHostState();
    const auto preset = presetAt(row);
    if (!preset.isValid())
        return;

    const int slot = BCQuickPresetChoice::toSlot(quickPresets.choiceOfRow(row));
    if (slot >= 0 && slot == currentQuickPreset)
        currentQuickPreset = noQuickPreset;
    removeQuickPreset(row);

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

void BCState::clickQuickSlot(int slot)
{
    if (!BCQuickPresetChoice::isSlot(slot))
        return;

    takeInHostState();
    if (quickPresets.rowOfSlot(slot) >= 0)
        return loadQuickPreset(slot);

    // Another instance may have bound the slot since: then it is not empty after all.
    reloadPresetsFromFile();
    if (quickPresets.rowOfSlot(slot) >= 0)
    {
        updateQuickPresetsButtonsSates();
        loadQuickPreset(slot);
        return;
    }

    // A preset that already has this slot's name (stored earlier, its slot since taken away) is
    // kept: the new one gets a name of its own.
    savePreset(unusedPresetName("QuickPreset_" + juce::String(slot + 1)),
               BCQuickPresetChoice::fromSlot(slot));
    addQuickPreset(slot);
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
