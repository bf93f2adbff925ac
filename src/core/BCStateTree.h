#pragma once

#include <juce_data_structures/juce_data_structures.h>

class BCCurve;
class BCState;

// The model in the state tree: the "sorNonAutoParent" child of the parameter tree, written from the
// model and read back into it. Message thread only.
class BCStateTree
{
public:
    explicit BCStateTree(BCState& owner);

    // The child, created outside the undo history when missing.
    juce::ValueTree getChild();

    void save();
    void load();

    // The curve and its value range from the state child or from a preset element.
    void loadCurve(const juce::ValueTree& source, bool fromState);

    // Writes the curve's points and value range, copied under the curve's lock, into `tree`.
    static void writeCurve(BCCurve& curve, juce::ValueTree& tree, juce::UndoManager* undo);

private:
    BCState& state;

    // Set while the stock sine of a never-saved state is drawn: that save is no edit of the user's
    // and stays out of the undo history, or one undo too many would empty the curve and the reload
    // would draw and save the sine again, over the redo steps.
    bool savingOutsideUndo = false;
};
