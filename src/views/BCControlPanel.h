#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// The strip of engine controls under the header.
class BCControlPanel : public juce::Component
{
public:
    explicit BCControlPanel(BCManager& owner) : manager(owner) {}

    BCManager& manager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCControlPanel)
};
