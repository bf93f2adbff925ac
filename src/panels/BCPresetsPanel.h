#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// The preset browser overlay.
class BCPresetsPanel : public juce::Component
{
public:
    explicit BCPresetsPanel(BCManager& owner) : manager(owner) {}

    // Called by the editor each time before it shows the browser.
    void prepareToShow() {}

    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPresetsPanel)
};
