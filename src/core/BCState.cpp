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
{
    loadXmlPresets();
}

BCState::~BCState() = default;

// ---- state tree -------------------------------------------------------------------------------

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

    tree.save();
}

void BCState::loadState()
{
    tree.load();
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
    file.write(file.merge() == BCPresetFile::Status::unreadable);
}

void BCState::savePreset(juce::String name, int quickCombo)
{
    if (name.isEmpty())
        return;

    const auto tag = BCPresetName::makeTag(name);
    const juce::Identifier type(tag);
    const auto fileStatus = file.merge();

    auto parent = getPresetsParent();
    auto preset = parent.getChildWithName(type);
    if (!preset.isValid())
    {
        preset = juce::ValueTree(type);
        parent.appendChild(preset, nullptr);
    }

    settings.capture(preset, quickCombo);

    // The name the row shows.
    currentPresetName = tag;
    selectedPresetRow = parent.indexOf(preset);
    notifyPresetLoaded(-1);

    file.write(fileStatus == BCPresetFile::Status::unreadable);
}

juce::ValueTree BCState::presetAt(int row)
{
    return getPresetsParent().getChild(row);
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

    quickPresets.load(slot);
}

void BCState::addQuickPreset(int slot)
{
    quickPresets.add(slot);
}

void BCState::removeQuickPreset(int row)
{
    quickPresets.removeRow(row);
}

void BCState::removePreset(int row)
{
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
    if (presetFile.existsAsFile())
        presetFile.deleteFile();

    getPresetsParent().removeAllChildren(nullptr);
    file.forget();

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
