#include "BCParameterTree.h"

namespace
{
// JUCE's tree keeps its timer as a private base. Converting to a private base with a C-style cast is
// well defined: it is the static conversion, without the access check.
juce::Timer& timerOf(juce::AudioProcessorValueTreeState& tree)
{
    return (juce::Timer&)tree;
}

// As often as JUCE's timer writes while values change.
constexpr int writeIntervalMilliseconds = 20;
} // namespace

BCParameterTree::BCParameterTree(juce::AudioProcessor& owner, juce::UndoManager* undo,
                                 const juce::Identifier& type, ParameterLayout layout,
                                 std::shared_ptr<BCMessageGate> gate)
    : juce::AudioProcessorValueTreeState(owner, undo, type, std::move(layout))
    , timer(std::move(gate), [this] { writeParameterValues(); })
{
    // Started by JUCE's constructor a moment ago; its first tick is a tenth of a second away.
    timerOf(*this).stopTimer();
    timer.start(writeIntervalMilliseconds);
}

void BCParameterTree::writeParameterValues()
{
    // JUCE's tick writes what changed and restarts its timer, which stays stopped: the gated timer
    // ticks instead. Both on the message thread, so JUCE's timer never fires in between.
    auto& juceTimer = timerOf(*this);
    juceTimer.timerCallback();
    juceTimer.stopTimer();
}
