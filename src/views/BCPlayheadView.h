#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCPlayhead;

// Placeholder for the playhead line over the curve editor: draws nothing yet.
class BCPlayheadView : public juce::Component
{
public:
    explicit BCPlayheadView(BCPlayhead* source) : playhead(source) { setInterceptsMouseClicks(false, false); }

    BCPlayhead* playhead;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPlayheadView)
};
