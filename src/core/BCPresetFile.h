#pragma once

#include <juce_data_structures/juce_data_structures.h>

class BCState;

// The user presets' file ("Sor_Presets.xml"), shared by every instance of the program: read into
// the "PresetsParent" child of the parameter tree, merged with what other instances wrote since,
// and written back whole. Message thread only.
class BCPresetFile
{
public:
    enum class Status
    {
        missing,
        unreadable,
        readable
    };

    struct Contents
    {
        Status status = Status::missing;
        juce::ValueTree root;
    };

    BCPresetFile(BCState& owner, juce::File file);

    // Files larger than this are not read as presets.
    static constexpr juce::int64 maxBytes = 64 * 1024 * 1024;

    Contents read() const;

    // Replaces the presets in memory by the file's; a missing or unreadable file leaves them.
    void load();

    // Brings what other instances saved into the presets in memory; a file that is missing or
    // unreadable leaves them. Returns the file's status.
    Status merge();

    // Writes the presets in memory; a file that could not be read is copied aside first.
    bool write(bool fileWasUnreadable);

    // Forgets the file as last seen, after it was deleted.
    void forget() { lastFilePresets = {}; }

    const juce::File file;

private:
    BCState& state;

    // "PresetsParent" as the file held it when this instance last read or wrote it, so that a merge
    // can tell what changed here from what changed in another instance.
    juce::ValueTree lastFilePresets;
};
