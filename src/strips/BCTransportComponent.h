#pragma once

#include "core/BCPlayhead.h"
#include "kit/BCDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The transport box in the header: play/stop, the tempo and, in the plug-in, "SYNC", which hands
// tempo and transport to the host. It talks only to the playhead and mirrors what the playhead says.
class BCTransportComponent : public juce::Component,
                             public BCPlayhead::Listener,
                             public juce::Slider::Listener
{
public:
    // The tempo box: dragging moves it in whole BPM, typing keeps up to two decimals.
    class BCTransportSlider : public juce::Slider
    {
    public:
        double snapValue(double attemptedValue, DragMode dragMode) override;
    };

    // Draws the tempo as a number only, over the transport's own background.
    class BCTransporSlider : public juce::LookAndFeel_V4
    {
    public:
        // The value box: never reacts to the wheel, and its editor overlaps the box a little so
        // that the typed text sits where the number was.
        class DiceSliderTextBox : public juce::Label
        {
        public:
            void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
            void resized() override;

        protected:
            juce::TextEditor* createEditorComponent() override;
        };

        juce::Font getLabelFont(juce::Label&) override;
        void drawLinearSlider(juce::Graphics&, int, int, int, int, float, float, float,
                              juce::Slider::SliderStyle, juce::Slider&) override
        {
        }
        juce::Label* createSliderTextBox(juce::Slider&) override;

        float labelFontPercent = 23.0f;
    };

    // "SYNC": a pill that darkens while host sync is on.
    class BCSequencerModeLAF : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                            bool shouldDrawButtonAsDown) override;
    };

    static constexpr double minimumBpm = 10.0;
    static constexpr double maximumBpm = 999.0;
    static constexpr double bpmInterval = 0.01;
    static constexpr int bpmDragPixels = 3000;

    explicit BCTransportComponent(BCManager& manager);

    void paint(juce::Graphics&) override;
    void resized() override;

    void syncToHostChanged(bool synced) override;
    void transportChanged(bool playing) override;
    void tempoChanged(double bpm) override;

    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override {}
    void sliderDragEnded(juce::Slider*) override {}

    BCManager& manager;
    BCSequencerModeLAF sequencerModeLAF;
    BCTransporSlider transporSliderLAF;
    std::unique_ptr<juce::TextButton> syncButton;
    std::unique_ptr<BCDrawableButton> playButton;
    std::unique_ptr<BCTransportSlider> bpmSlider;

private:
    // Space starts and stops the own clock; while the host drives the transport it does nothing.
    void updateShortcut(bool synced);
    // While the host drives the tempo, the box takes neither drags nor typing.
    void setTempoLive(bool live);

    // Last: the callbacks use the widgets above.
    BCConnection playheadConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCTransportComponent)
};
