#pragma once

#include <juce_data_structures/juce_data_structures.h>

class BCCurve;
class BCState;

// The model in the state tree: the "sorNonAutoParent" child of the parameter tree, written from the
// model and read back into it. Message thread only, but for loadModel and writeLoadedModel, and for
// takeFallbacks, which the thread building the processor runs.
class BCStateTree
{
public:
    explicit BCStateTree(BCState& owner);

    // The child, created outside the undo history when missing.
    juce::ValueTree getChild();

    void save();
    void load();

    // The model alone from `child`, a state child that no other thread touches: any thread may run
    // this, the model's setters being safe anywhere. Returns whether the MIDI input channel moved.
    bool loadModel(const juce::ValueTree& child);

    // The fallbacks of a state without the child, as the processor is built: the child created,
    // the model loaded from it and saved into it, outside the undo history. On the building thread,
    // which alone reaches the tree then; it asks nothing of the message thread.
    void takeFallbacks();

    // After loadModel ran elsewhere on the child that is now in the tree: reads what else the
    // child holds and saves the model as it is now (the state loaded, or newer edits) into it,
    // outside the undo history, as loading a state is no edit.
    void takeInLoadedModel();

    // Writes the model as it is now into `child`, a state child that no other thread touches, as
    // save would once the message thread has taken that child in. Any thread.
    void writeLoadedModel(juce::ValueTree& child);

    // The curve and its value range from the state child or from a preset element.
    void loadCurve(const juce::ValueTree& source, bool fromState);

    // Writes the curve's points and value range, copied under the curve's lock, into `tree`.
    static void writeCurve(BCCurve& curve, juce::ValueTree& tree, juce::UndoManager* undo);

private:
    // What load reads beyond the model: the preset list, the quick slot and the preset name.
    void loadSettings(const juce::ValueTree& child);
    void writeModel(juce::ValueTree& child, juce::UndoManager* undo, juce::Range<double> loopRange,
                    int quickPreset, const juce::String& presetName);
    static int storedQuickPreset(const juce::ValueTree& child);

    BCState& state;

    // Set while the stock sine of a never-saved state is drawn: that save is no edit of the user's
    // and stays out of the undo history, or one undo too many would empty the curve and the reload
    // would draw and save the sine again, over the redo steps.
    bool savingOutsideUndo = false;
};
