#pragma once

#include "core/BCListenerList.h"
#include "core/BCMidiOut.h"
#include "kit/BCMidiOutComboLAF.h"
#include "kit/BCMidiSwitchButtonLAF.h"
#include "overlays/BCOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BCManager;

// The overlay over the curve area that switches the pan position's MIDI output and picks its channel
// and controller. Every user change goes to BCMidiOut and is saved; every change of BCMidiOut is
// mirrored here without notification.
class BCMidiOutPanel : public juce::Component,
                       public BCOverlay,
                       private juce::ComboBox::Listener,
                       private juce::Button::Listener,
                       private BCMidiOut::Listener
{
public:
    // Channel box ids: "OMNI" (all 16 channels) is 1, channel n is n + 1.
    static constexpr int omniId = 1;

    explicit BCMidiOutPanel(BCManager& owner);
    ~BCMidiOutPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    BCManager& manager;
    BCMidiOutComboLAF comboLook;
    BCMidiSwitchButtonLAF switchLook;
    std::unique_ptr<juce::TextButton> onOffSwitch;
    std::unique_ptr<juce::ComboBox> channelBox;
    std::unique_ptr<juce::ComboBox> ccBox;
    std::unique_ptr<juce::Label> offCaption;
    std::unique_ptr<juce::Label> onCaption;
    std::unique_ptr<juce::Label> channelCaption;
    std::unique_ptr<juce::Label> ccCaption;

private:
    void setLabel(std::unique_ptr<juce::Label>& slot, const juce::String& text, juce::Justification);

    void comboBoxChanged(juce::ComboBox*) override;
    void buttonClicked(juce::Button*) override;

    void activeOutChanged(bool active) override;
    void midiChannelOutChanged(unsigned char channel) override;
    void ccOutChanged(unsigned char cc) override;

    // The square badge just right of the channel caption.
    juce::Rectangle<float> badgeArea() const;

    // Last: the callbacks use the widgets above.
    BCConnection midiOutConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCMidiOutPanel)
};
