#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

class BCManager;
class BCProcessor;

// The model's state tree (the "sorNonAutoParent" child of the parameter tree), the user presets
// and the quick presets.
//
// The tree, the undo manager and the preset file belong to the message thread. saveState,
// beginNewTransaction and loadQuickPreset may be called from any thread: elsewhere (the audio
// thread running a learned command or the endless mode) they only raise a request that the message
// thread carries out soon after. A curve operation thus changes the model at once under its lock
// while its undo step and save wait for the message thread; a quick preset, whose settings are in
// the file, is loaded there as a whole. Every other operation is for the message thread (or a
// thread holding the message manager lock).
class BCState
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void quickPresetChanged(int /*slot*/, BCQuickPresetAction) {}
        virtual void presetLoaded(juce::String /*name*/, int /*row*/) {}
    };

    explicit BCState(BCManager& owner);
    ~BCState();

    // ---- state tree ---------------------------------------------------------------------------

    // Writes the model into the state tree.
    void saveState();

    // Reads the model back from the state tree. Stored values the model cannot take are replaced
    // by the nearest it can, or leave the model as it was.
    void loadState();

    // Opens a new undo transaction, so that the following saves form one undo step.
    void beginNewTransaction();

    // ---- presets ------------------------------------------------------------------------------

    void loadXmlPresets();
    // Takes in what other instances wrote to the preset file since this one last read or wrote it,
    // keeping the changes made here.
    void reloadPresetsFromFile();
    void savePresetsToXml();
    void savePreset(juce::String name, int quickCombo);
    void loadPreset(int row);
    void presetNameChanged(int row);
    int getAssignedQuickPresetForPreset(int row);
    int getRowByQuickPresetAssigned(int slot);
    void loadQuickPreset(int slot);
    void addQuickPreset(int slot);
    void removeQuickPreset(int row);
    void removePreset(int row);
    void purge();
    void updateQuickPresetsButtonsSates();

    // The "PresetsParent" child of the parameter tree, created (without undo) when missing.
    juce::ValueTree getPresetsParent();

    // The name a preset shows: its "newName" when it was renamed, else the name it is stored under.
    static juce::String displayName(const juce::ValueTree& preset);

    // The element name a preset is stored under: letters A-Z and a-z, digits, '_', '-' and '.'
    // pass, anything else becomes '_', and a name that does not start with a letter or '_' gets
    // a leading '_'. Kept to ASCII because JUCE's reader accepts other letters only under
    // some locales, and one host's locale must not make the file unreadable in another.
    static juce::String makePresetTag(const juce::String& name);

    // The tag of `name`, or, when a preset (here or in the file) already has that tag, the first
    // of tag_2, tag_3, ... that none has: for a save that must not overwrite.
    juce::String unusedPresetName(const juce::String& name);

    // Curve points read from a state or a preset are limited to this many. Nobody clicks that
    // many points; the limit keeps a broken count from hanging a load (the tree looks properties
    // up one by one, so the cost of a load grows with the square of the count).
    static constexpr int maxStoredPoints = 1024;

    // A stored element with more properties than this is not read: the tree looks properties up
    // one by one, so a flood of them would stall every load and save. The program itself writes
    // at most four per curve point plus a few dozen.
    static constexpr int maxStoredProperties = 65536;

    // The tree that stored bytes from outside the program hold (a host's state blob, the preset
    // file), or an invalid tree when the bytes are refused, do not parse, have another root type
    // or hold an element with more than maxStoredProperties properties.
    static juce::ValueTree readStoredTree(const void* data, size_t numBytes, const juce::Identifier& type);

    // Files larger than this are not read as presets.
    static constexpr juce::int64 maxPresetFileBytes = 64 * 1024 * 1024;

    static constexpr int noQuickPreset = -1;

    juce::File dataFolder;
    juce::String currentPresetName{"Default"};
    int selectedPresetRow = -1;
    // Quick slot (0..15) of the preset loaded or stored last, noQuickPreset for none. Saved as
    // it is in "quickPresetCurrentLoaded"; a state without that property has none.
    int currentQuickPreset = noQuickPreset;
    BCManager& manager;
    BCProcessor& processor;
    juce::File presetFile;
    juce::UndoManager& undoManager;
    BCListenerList<Listener> listeners;

private:
    enum class FileStatus
    {
        missing,
        unreadable,
        readable
    };

    struct PresetFile
    {
        FileStatus status = FileStatus::missing;
        juce::ValueTree root;
    };

    // Runs a request raised off the message thread.
    struct Requests : juce::AsyncUpdater
    {
        std::function<void()> run;
        void handleAsyncUpdate() override { run(); }
    };

    static bool mayTouchTree();
    void runRequests();

    juce::ValueTree getStateChild();
    PresetFile readPresetFile() const;
    bool writePresetFile(bool fileWasUnreadable);
    FileStatus mergePresetsFromFile();
    bool loadPresetRow(int row);
    void applyPreset(const juce::ValueTree& preset);
    // The curve and its value range from the state child or from a preset element.
    void loadCurve(const juce::ValueTree& source, bool fromState);
    juce::ValueTree presetAt(int row);
    void notifyQuickPreset(int slot, BCQuickPresetAction action);
    void notifyPresetLoaded(int row);

    // "PresetsParent" as the file held it when this instance last read or wrote it, so that a merge
    // can tell what changed here from what changed in another instance.
    juce::ValueTree lastFilePresets;

    // Set while the stock sine of a never-saved state is drawn: that save is no edit of the user's
    // and stays out of the undo history, or one undo too many would empty the curve and the reload
    // would draw and save the sine again, over the redo steps.
    bool savingOutsideUndo = false;
    std::atomic<bool> transactionRequested{false};
    std::atomic<bool> saveRequested{false};
    std::atomic<juce::uint32> quickPresetRequests{0};
    Requests requests;

    JUCE_DECLARE_NON_COPYABLE(BCState)
};
