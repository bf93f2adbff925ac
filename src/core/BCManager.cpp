#include "core/BCManager.h"

#include "core/BCProcessor.h"

BCManager::BCManager(BCProcessor& owner)
    : processor(owner)
    , gate(owner.gate)
    , playhead(owner)
    , panner(*this)
    , dryWet(*this)
    , sequencer(*this)
    , curve(*this)
    , midiOut(*this)
    , state(*this)
    , midiLearn(*this)
    , listeners(gate)
{
}

void BCManager::setCurrenExtraPanel(BCExtraPanel panel)
{
    if (panel == currentExtraPanel)
        return;

    // A listener callback updates its own component only.
    jassert(!BCDelivery::inProgress());

    currentExtraPanel = panel;

    midiLearn.setActive(panel == BCExtraPanel::midiLearn);

    listeners.call([this](Listener& l) { l.currentExtraPanelChanged(currentExtraPanel); });
}

void BCManager::setCollapseWindow()
{
    // Before the editor resizes in its callback, so that the resize finds the overlay closed.
    if (juce::MessageManager::existsAndIsCurrentThread())
        setCurrenExtraPanel(BCExtraPanel::none);

    listeners.call([](Listener& l) { l.collapsedChanged(); });
}
