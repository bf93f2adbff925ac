#include "core/BCPresetFile.h"

#include "core/BCProcessor.h"
#include "core/BCState.h"
#include "core/BCStoredValues.h"
#include "core/BCTreeIdentifiers.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ids = BCTreeIdentifiers;

BCPresetFile::BCPresetFile(BCState& owner, juce::File presetFile) : file(std::move(presetFile)), state(owner)
{
}

BCPresetFile::Contents BCPresetFile::read() const
{
    Contents contents;
    if (!file.existsAsFile())
        return contents;

    contents.status = Status::unreadable;

    juce::MemoryBlock data;
    if (file.getSize() > maxBytes || !file.loadFileAsData(data))
        return contents;

    contents.root = BCStoredValues::readTree(data.getData(), data.getSize(), ids::presetsParent);
    if (!contents.root.isValid())
        return contents;

    contents.status = Status::readable;
    return contents;
}

void BCPresetFile::load()
{
    // A missing or unreadable file leaves the presets in memory as they are, and they become what
    // the next merge compares with: restored by a host from a project, they are no edits of this
    // instance's, so the merge must neither delete what another instance saved since nor bring
    // back the project's older copies.
    const auto contents = read();
    if (contents.status != Status::readable)
    {
        lastFilePresets = state.processor.parameters.state.getChildWithName(ids::presetsParent).createCopy();
        return;
    }

    state.getPresetsParent().copyPropertiesAndChildrenFrom(contents.root, nullptr);
    lastFilePresets = contents.root.createCopy();
}

BCPresetFile::Status BCPresetFile::merge()
{
    // Only a file that reads tells which presets another instance deleted. One that is gone (moved
    // away by a sync tool or the user) or broken says nothing: the presets in memory stay as they
    // are, the file as last seen stays the base of the next merge, and the next write puts them all
    // back.
    const auto contents = read();
    if (contents.status != Status::readable)
        return contents.status;

    auto parent = state.getPresetsParent();
    const auto& theirs = contents.root;
    const auto selectedType = parent.getChild(state.selectedPresetRow).getType();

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
            state.selectedPresetRow = row;
    }
    return contents.status;
}

bool BCPresetFile::write(bool fileWasUnreadable)
{
    auto parent = state.getPresetsParent();
    auto xml = parent.createXml();
    if (xml == nullptr)
        return false;

    // A file this program cannot read may still be dear to its owner: keep a copy before replacing it.
    if (fileWasUnreadable && file.existsAsFile())
        file.copyFileTo(file.getSiblingFile("Sor_Presets.unreadable.xml").getNonexistentSibling(false));

    if (file.getParentDirectory().createDirectory().failed())
        return false;

    // Written to a temporary file and moved into place: a failed write leaves the old file whole.
    if (!xml->writeTo(file))
        return false;

    lastFilePresets = parent.createCopy();
    return true;
}
