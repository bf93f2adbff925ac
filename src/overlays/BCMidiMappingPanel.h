#pragma once

#include "core/BCGlobal.h"
#include "core/BCListenerList.h"
#include "core/BCMidiLearn.h"
#include "kit/BCSettingsPanelLAF.h"
#include "overlays/BCOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class BCLearnTargets;
class BCManager;

// One box of the MIDI-learn overlay, lying exactly over the control of one command. Clicking it
// picks that command for learning; it shows the controller number learned for it and a button
// that forgets it.
class BCMidiMappingBox : public juce::Button
{
public:
    // All boxes share one radio group: one is picked at a time, and a click never unpicks.
    static constexpr int radioGroup = 845;

    explicit BCMidiMappingBox(juce::Component* targetToCover);

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;

    // Shows the controller learned for the command, or nothing for BCGlobal::noMapping.
    void showMapping(int controller);

    std::unique_ptr<juce::DrawableButton> removeButton;
    std::unique_ptr<juce::Label> ccLabel;
    // Null when the command has no control in the window.
    juce::Component::SafePointer<juce::Component> target;
    juce::uint8 cc = BCGlobal::noMapping;
    float removeButtonSize = 15.0f;
    bool mapped = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiMappingBox)
};

// The MIDI-learn overlay: darkens the window and lays one box over the control that the panels
// registered for each of the 42 learnable commands. MIDI learn is on exactly while it is open.
class BCMidiMappingPanel : public juce::Component, public BCOverlay, private BCMidiLearn::Listener
{
public:
    // What the info line asks of the user.
    enum MidiLearnAssignedState
    {
        pickAControl = 0,
        moveAController = 1
    };

    static inline const juce::String pickAControlText{"Click a control to activate it for midi learn mode."};
    static inline const juce::String moveAControllerText{
        "Move a slider/knob on your \r midi controller to associate it."};

    BCMidiMappingPanel(BCManager& owner, const BCLearnTargets& learnTargets);
    ~BCMidiMappingPanel() override;

    // Every box shows the mapping as the model holds it now, and only the command under learn, if
    // any, is picked.
    void prepareToShow() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    void showInfo(MidiLearnAssignedState state);

    BCManager& manager;
    BCMidiLearn& learn;
    BCSettingsPanelLAF look;
    std::unique_ptr<juce::Label> infoLabel;
    std::array<std::unique_ptr<BCMidiMappingBox>, BCGlobal::numMidiCommands> boxes;
    std::unique_ptr<juce::TextButton> clearButton;

private:
    void refresh();
    void learnCommand(int command);

    void midiLearnActiveChanged(bool) override;
    void mappedComponentChanged(unsigned char cc, unsigned char command) override;
    void removeMappingChanged(unsigned char command) override;

    // Last: the callbacks use the boxes above.
    BCConnection learnConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiMappingPanel)
};
