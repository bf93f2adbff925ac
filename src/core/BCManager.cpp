#include "BCManager.h"

BCManager::BCManager(BCProcessor& owner)
    : processor(owner), playhead(owner), panner(*this), dryWet(*this), sequencer(*this), curve(*this),
      midiOut(*this), state(*this), midiLearn(*this)
{
}

void BCManager::setCurrenExtraPanel(BCExtraPanel panel)
{
    if (panel == currentExtraPanel)
        return;

    currentExtraPanel = panel;

    const bool learn = panel == BCExtraPanels::midiLearn;
    if (learn != midiLearn.active)
        midiLearn.setActive(learn);

    listeners.call([this](Listener& l) { l.currentExtraPanelChanged(currentExtraPanel); });
}

void BCManager::setCollapseWindow()
{
    listeners.call([](Listener& l) { l.collapsedChanged(); });
}
