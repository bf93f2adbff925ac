#include "BCManager.h"

BCManager::BCManager(BCProcessor& owner)
    : processor(owner)
    , playhead(owner)
    , panner(*this)
    , dryWet(*this)
    , sequencer(*this)
    , curve(*this)
    , midiOut(*this)
    , state(*this)
    , midiLearn(*this)
{
}

void BCManager::setCurrenExtraPanel(BCExtraPanel panel)
{
    if (panel == currentExtraPanel)
        return;

    currentExtraPanel = panel;

    midiLearn.setActive(panel == BCExtraPanels::midiLearn);

    listeners.call([this](Listener& l) { l.currentExtraPanelChanged(currentExtraPanel); });
}

void BCManager::setCollapseWindow()
{
    listeners.call([](Listener& l) { l.collapsedChanged(); });
}
