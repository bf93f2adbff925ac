#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// Placeholder for the strip of controls under the header: no content yet.
class BCControlPanel : public juce::Component
{
public:
    explicit BCControlPanel(BCManager& owner) : manager(owner) {}

    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCControlPanel)
};
