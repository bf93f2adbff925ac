#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BCManager;

// The column of dots beside the threshold slider that shows the input level. It follows the
// processor's input peaks on a timer, only while it is showing, and repaints only the dots whose
// light changed.
class BCMeter : public juce::Component, public juce::Timer
{
public:
    static constexpr int numDots = 60;

    explicit BCMeter(BCManager& manager);

    void paint(juce::Graphics& g) override;
    // Follows the peaks while the meter is showing.
    void timerCallback() override;

    // One step towards the processor's input peaks, repainting the dots that changed.
    void followPeaks();

    // Dots lit for a level: 0 for silence (or no number), all of them from 1 up.
    static int litDots(float level);

    // Where dot i (0 at the bottom) is drawn at the meter's current size.
    juce::Rectangle<float> dotBounds(int i) const;

    BCManager& manager;
    float level = 0.0f;
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMeter)
};
