#include "core/BCParameterTree.h"

namespace
{
// JUCE's tree keeps its timer as a private base. Converting to a private base with a C-style cast is
// well defined: it is the static conversion, without the access check.
juce::Timer& timerOf(juce::AudioProcessorValueTreeState& tree)
{
    return (juce::Timer&)tree;
}

// JUCE's timer's intervals: while values change, and the range it backs off through while not.
constexpr int changingInterval = 1000 / 50;
constexpr int quietStep = 20, quietMinimum = 50, quietMaximum = 500;
} // namespace

BCParameterTree::BCParameterTree(juce::AudioProcessor& owner, juce::UndoManager* undo,
                                 const juce::Identifier& type, ParameterLayout layout,
                                 std::shared_ptr<BCMessageGate> gate)
    : juce::AudioProcessorValueTreeState(owner, undo, type, std::move(layout))
    , interval(changingInterval)
    , timer(std::move(gate), [this] { writeParameterValues(); })
{
    // Started by JUCE's constructor a moment ago; its first tick is a tenth of a second away.
    timerOf(*this).stopTimer();

    for (auto* parameter : owner.getParameters())
        lastValues.emplace_back(parameter, parameter->getValue());
    timer.start(interval);
}

void BCParameterTree::writeParameterValues()
{
    // JUCE's tick writes what changed and restarts its timer, which stays stopped: the gated timer
    // ticks instead. Both on the message thread, so JUCE's timer never fires in between.
    auto& juceTimer = timerOf(*this);
    juceTimer.timerCallback();
    juceTimer.stopTimer();

    bool changed = false;
    for (auto& [parameter, last] : lastValues)
        if (const auto value = parameter->getValue(); value != last)
        {
            last = value;
            changed = true;
        }

    interval = changed ? changingInterval : juce::jlimit(quietMinimum, quietMaximum, interval + quietStep);
    timer.start(interval);
}
