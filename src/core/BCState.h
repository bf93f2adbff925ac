#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCPresetFile.h"
#include "core/BCPresetSettings.h"
#include "core/BCQuickPresets.h"
#include "core/BCStateRequests.h"
#include "core/BCStateTree.h"
#include "core/BCStoredValues.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <vector>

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
// thread holding the message manager lock, or the one building the processor: the message thread
// runs nothing of a processor being built).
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

    // What loadState gives a state without the model's child (the stock sine over the full value
    // range, and the other settings' fallbacks), taken and saved into the tree outside the undo
    // history as the processor is built, so that a new instance pans whether or not its window ever
    // opens. For the thread building the processor; nothing goes to the message thread.
    void takeFallbacks();

    // loadState in two steps, for a host that restores the state off the message thread: the model
    // from `stateTree` (a whole parameter tree that no other thread touches) on that thread, so
    // that the audio follows at once; then, on the message thread once the tree holds the state's
    // child, the rest of the state, the model being saved into the tree as it is by then.
    void loadModel(const juce::ValueTree& stateTree);
    void takeInLoadedModel();

    // Writes the model as it is now into the child of `stateTree` (a whole parameter tree that no
    // other thread touches), as the message thread would save it. Any thread.
    void writeModel(juce::ValueTree& stateTree);

    // Opens a new undo transaction, so that the following saves form one undo step.
    void beginNewTransaction();

    // One step back or forward in the undo history, the model following the tree. Return whether
    // there was a step.
    bool undo();
    bool redo();

    // Takes in a state that a host set off the message thread and that the tree does not hold yet
    // (see BCHostState): every operation here that reads the tree on the message thread (the
    // model's reload, undo and redo, the preset actions) does so first, so that a restored state is
    // never overwritten by the one it replaced. Never called under a model lock.
    void takeInHostState();

    // The editor's window size as the state keeps it: a copy of the "windowsSize" child (created,
    // empty, when missing), and the size the editor has just taken, kept outside the undo history.
    juce::ValueTree storedWindowSize();
    void storeWindowSize(int width, int height);

    // ---- presets ------------------------------------------------------------------------------

    static constexpr int noQuickPreset = -1;

    // A stored preset as the browser lists it.
    struct PresetRow
    {
        juce::String name;
        // The stored quick-slot choice (see BCQuickPresetChoice), 0 when the preset stores none.
        int quickChoice = 0;
    };

    struct Snapshot
    {
        juce::String currentPresetName;
        int selectedPresetRow = -1;
        // Quick slot (0..15) of the preset loaded or stored last, noQuickPreset for none.
        int currentQuickPreset = noQuickPreset;
        std::vector<PresetRow> presets;
    };

    Snapshot snapshot() const;

    // Where the presets are stored.
    const juce::File& getPresetFile() const { return presetFile; }

    void loadXmlPresets();
    // Takes in what other instances wrote to the preset file since this one last read or wrote it,
    // keeping the changes made here.
    void reloadPresetsFromFile();
    void savePresetsToXml();
    void savePreset(juce::String name, int quickCombo);
    void loadPreset(int row);
    // The preset bar's arrows: the previous row (none before the first) or the next one (after
    // the last, none or a row that no longer exists: the first). The selection moves only when the
    // load succeeds.
    void loadPreviousPreset();
    void loadNextPreset();
    int getAssignedQuickPresetForPreset(int row);
    int getRowByQuickPresetAssigned(int slot);
    void loadQuickPreset(int slot);
    void purge();
    void updateQuickPresetsButtonsSates();

    // The browser's row actions; each writes the preset file. Presets are kept outside the undo
    // history, so none is an undo step.
    //
    // Names the preset on `row` `text` sanitised (see BCPresetName); the loaded preset's name
    // follows. Returns false, changing nothing, when the name is refused: it holds no letter or
    // digit.
    bool renamePreset(int row, const juce::String& text);
    // Binds the preset on `row` to a quick-slot choice (see BCQuickPresetChoice), taking the slot
    // from any other preset. The slot shown as loaded follows its preset, and goes when its slot
    // now holds nothing.
    void assignQuickSlot(int row, int choice);
    // Deletes the preset on `row`, freeing its quick slot.
    void removePreset(int row);

    // What a click on quick slot `slot` does: loads the preset bound to it, or, when the slot is
    // empty (here and in the file), stores the current settings as a new preset bound to it.
    void clickQuickSlot(int slot);

    // The name a preset shows; see BCPresetName.
    static juce::String displayName(const juce::ValueTree& preset);

    // The element name a preset is stored under; see BCPresetName.
    static juce::String makePresetTag(const juce::String& name);

    // `name` sanitised, or, when a preset (here or in the file) is already stored under that name,
    // the first of name_2, name_3, ... that none is: for a save that must not overwrite.
    juce::String unusedPresetName(const juce::String& name);

    static constexpr int maxStoredPoints = BCStoredValues::maxStoredPoints;
    static constexpr int maxStoredProperties = BCStoredValues::maxStoredProperties;

    // See BCStoredValues::readTree.
    static juce::ValueTree readStoredTree(const void* data, size_t numBytes, const juce::Identifier& type);

    BCListenerList<Listener> listeners;

private:
    friend class BCPresetFile;
    friend class BCPresetSettings;
    friend class BCQuickPresets;
    friend class BCStateRequests;
    friend class BCStateTree;

    // The "PresetsParent" child of the parameter tree, created (without undo) when missing.
    juce::ValueTree getPresetsParent();

    void presetNameChanged(int row);
    void addQuickPreset(int slot);
    void removeQuickPreset(int row);
    bool stepHistory(bool back);
    bool loadPresetRow(int row);
    juce::ValueTree presetAt(int row);
    void notifyQuickPreset(int slot, BCQuickPresetAction action);
    void notifyPresetLoaded(int row);

    juce::File dataFolder;
    juce::String currentPresetName{"Default"};
    int selectedPresetRow = -1;
    // Saved as it is in "quickPresetCurrentLoaded"; a state without that property has none.
    int currentQuickPreset = noQuickPreset;
    BCManager& manager;
    BCProcessor& processor;
    juce::File presetFile;
    juce::UndoManager& undoManager;

    // Declared after the members they use.
    BCStateRequests requests{*this};
    BCStateTree tree{*this};
    BCPresetFile file{*this, presetFile};
    BCPresetSettings settings{*this};
    BCQuickPresets quickPresets{*this};

    JUCE_DECLARE_NON_COPYABLE(BCState)
};
