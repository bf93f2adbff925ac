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
                                 const juce::Identifier& type, Parameters parameters,
                                 std::shared_ptr<BCMessageGate> gate)
    // Every constructor of JUCE's starts its timer before anything else, and the first tick may come
    // at once. This one takes no parameters, so that a tick within its few instructions finds none;
    // they join once the timer is stopped, and no tick walks them while a host thread adds them.
    : juce::AudioProcessorValueTreeState(owner, undo)
    , interval(changingInterval)
    , timer(std::move(gate), [this] { writeParameterValues(); })
{
    timerOf(*this).stopTimer();

    for (auto& parameter : parameters)
        createAndAddParameter(std::move(parameter));
    // As JUCE's constructor ends once it has the parameters: an entry for each in a new tree.
    state = juce::ValueTree(type);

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
