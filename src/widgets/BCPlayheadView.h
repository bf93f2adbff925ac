#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class BCPlayhead;

// The thin line over the curve editor that shows where in the loop range the audio reads the
// curve. It follows the playhead on a timer and repaints only the columns the line leaves and
// enters.
class BCPlayheadView : public juce::Component, public juce::Timer
{
public:
    explicit BCPlayheadView(BCPlayhead* source);

    void paint(juce::Graphics& g) override;
    void resized() override {}

    // One step of the timer: reads the playhead and repaints the line where it moved.
    void timerCallback() override;

    // The column the line is drawn in, -1 while the transport is stopped.
    int getDrawnX() const { return drawnX; }

    BCPlayhead* playhead;

private:
    // The x the playhead gives at this view's width, -1 while stopped, or nothing when the audio
    // block holds the playhead just now.
    std::optional<int> readX() const;
    void repaintColumn(int x);

    int drawnX = -1;
    int currentX = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCPlayheadView)
};
