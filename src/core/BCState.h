#pragma once

#include "BCGlobal.h"
#include "BCListenerList.h"

#include <juce_data_structures/juce_data_structures.h>

class BCManager;

// The model's state tree, the user presets and the quick presets.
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

    // Writes the model into the state tree.
    void saveState();

    // Reads the model back from the state tree.
    void loadState();

    BCManager& manager;
    juce::UndoManager& undoManager;
    BCListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(BCState)
};
