/*
 * Builds the MIDI output overlay: an on/off switch, a channel box with OMNI plus one entry per
 * channel, a controller box and four captions, all set from one BCMidiOut snapshot. User changes
 * go from the combo and button listeners into BCMidiOut, and each is followed by a saveState()
 * call. BCMidiOut's own listener callbacks go the other way: they update the widgets without
 * notification, so nothing loops back into the model. The listener connection is made only after
 * every widget exists, and activeOutChanged is then run once by hand to set which widgets are
 * enabled and how the captions are coloured.
 */
#include "overlays/BCMidiOutPanel.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCMidiOutPanel::BCMidiOutPanel(BCManager& owner) : manager(owner)
{
    const auto now = manager.midiOut.snapshot();

    onOffSwitch = std::make_unique<juce::TextButton>();
    onOffSwitch->setClickingTogglesState(true);
    // Set quietly, so construction never reaches buttonClicked and never saves.
    onOffSwitch->setToggleState(now.outActive, juce::dontSendNotification);
    onOffSwitch->setLookAndFeel(&switchLook);
    onOffSwitch->addListener(this);
    addAndMakeVisible(*onOffSwitch);

    channelBox = std::make_unique<juce::ComboBox>();
    channelBox->addItem("OMNI", omniId);
    // Channel n gets id n + 1, so a stored channel of 0 selects OMNI and a stored 3 selects id 4,
    // shown as "3".
    for (int channel = 1; channel <= BCMidiOut::maxChannel; ++channel)
        channelBox->addItem(juce::String(channel), channel + 1);
    // Quietly: re-applying the selection later would write a value read before the editor loaded
    // the stored state over the one just loaded.
    channelBox->setSelectedId(now.midiChannelOut + 1, juce::dontSendNotification);
    channelBox->setLookAndFeel(&comboLook);
    channelBox->addListener(this);
    addAndMakeVisible(*channelBox);

    ccBox = std::make_unique<juce::ComboBox>();
    // Item ids equal controller numbers starting at 1. A stored ccOut of 0 matches no item, and
    // the box then shows no text.
    for (int cc = 1; cc <= BCMidiOut::maxController; ++cc)
        ccBox->addItem("CC" + juce::String(cc), cc);
    ccBox->setSelectedId(now.ccOut, juce::dontSendNotification);
    ccBox->setLookAndFeel(&comboLook);
    ccBox->addListener(this);
    addAndMakeVisible(*ccBox);

    // The captions must exist before activeOutChanged colours them below.
    setLabel(channelCaption, "MIDI CHANNEL OUT", juce::Justification::centredLeft);
    setLabel(ccCaption, "CC", juce::Justification::centredLeft);
    setLabel(offCaption, "OFF", juce::Justification::centredLeft);
    setLabel(onCaption, "ON", juce::Justification::centredRight);

    midiOutConnection = manager.midiOut.listeners.connect(this);
    // Applies the enabled state and caption colours for the snapshot's on/off value, which setting
    // the switch alone does not do.
    activeOutChanged(now.outActive);
}

BCMidiOutPanel::~BCMidiOutPanel()
{
    // Detaches the panel-owned looks from the widgets before the members are torn down.
    onOffSwitch->setLookAndFeel(nullptr);
    channelBox->setLookAndFeel(nullptr);
    ccBox->setLookAndFeel(nullptr);
}

void BCMidiOutPanel::setLabel(std::unique_ptr<juce::Label>& slot, const juce::String& text,
                              juce::Justification justification)
{
    slot = std::make_unique<juce::Label>();
    slot->setJustificationType(justification);
    slot->setText(text, juce::dontSendNotification);
    addAndMakeVisible(*slot);
}

void BCMidiOutPanel::comboBoxChanged(juce::ComboBox* box)
{
    auto& midiOut = manager.midiOut;

    // Id 0 means that nothing is selected, and it is skipped; otherwise the id is turned back into
    // the model's value, so OMNI's id 1 becomes channel 0.
    if (box == channelBox.get() && channelBox->getSelectedId() > 0)
        midiOut.setMidiChannelOut((unsigned char)(channelBox->getSelectedId() - 1));
    else if (box == ccBox.get() && ccBox->getSelectedId() > 0)
        midiOut.setCCOut((unsigned char)ccBox->getSelectedId());

    // Saves after every combo change, including one that the guard above did not pass on.
    manager.state.saveState();
}

void BCMidiOutPanel::buttonClicked(juce::Button* button)
{
    // The toggle state has already flipped when the listener runs, so it holds the new on/off
    // value.
    if (button == onOffSwitch.get())
        manager.midiOut.setOutActive(onOffSwitch->getToggleState());

    manager.state.saveState();
}

void BCMidiOutPanel::activeOutChanged(bool active)
{
    onOffSwitch->setToggleState(active, juce::dontSendNotification);
    // Channel and controller can be changed only while output is on.
    channelBox->setEnabled(active);
    ccBox->setEnabled(active);

    // When on, the ON and CC captions are white and OFF is in the button colour; when off, the
    // colours swap.
    const auto lit = active ? BCColours::whiteText : BCColours::activeButton;
    const auto unlit = active ? BCColours::activeButton : BCColours::whiteText;
    onCaption->setColour(juce::Label::textColourId, lit);
    ccCaption->setColour(juce::Label::textColourId, lit);
    offCaption->setColour(juce::Label::textColourId, unlit);
}

void BCMidiOutPanel::midiChannelOutChanged(unsigned char channel)
{
    // Same id mapping as in the constructor, set quietly so that comboBoxChanged does not write
    // the value back and save again.
    channelBox->setSelectedId(channel + 1, juce::dontSendNotification);
}

void BCMidiOutPanel::ccOutChanged(unsigned char cc)
{
    // Ids equal controller numbers, so no conversion is needed.
    ccBox->setSelectedId(cc, juce::dontSendNotification);
}

juce::Rectangle<float> BCMidiOutPanel::badgeArea() const
{
    const auto caption = channelCaption->getBounds();
    // A square as tall as the channel caption, level with it, at a fixed share of the panel width.
    return juce::Rectangle<int>(percentOf(getWidth(), 30.2f), caption.getY(),
                                juce::jmax(0, caption.getHeight()), caption.getHeight())
        .toFloat();
}

void BCMidiOutPanel::paint(juce::Graphics& g)
{
    const auto h = (float)getHeight();
    const auto badge = badgeArea();

    g.setColour(BCColours::activeButton);
    g.fillRoundedRectangle(badge, percentOf(h, 1.5f));

    g.setColour(BCColours::whiteText);
    g.setFont(BCLayout::interfaceFont(percentOf(h, 3.0f)));
    // Fits the text into the badge on a single line.
    g.drawFittedText("1", badge.toNearestInt(), juce::Justification::centred, 1);
}

void BCMidiOutPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // The row top is clamped to the panel and the row height to what lies below it, so neither
    // goes past the bottom edge.
    const int y0 = juce::jmin(h, percentOf(h, 41.0f));
    const int rowHeight = juce::jmin(juce::jmax(0, h - y0), percentOf(h, 7.1f));
    const int margin = percentOf(w, 16.0f);

    int x = margin;
    // What the row may still use between the two margins; it never goes below 0.
    int free = juce::jmax(0, w - 2 * margin);

    // Each piece takes its share of the width, or what is left of the row.
    const auto place = [&](juce::Component* piece, float share)
    {
        // Worked example: with 10 pixels left and a piece asking for 30, the piece gets 10 and
        // free drops to 0, so every later piece gets width 0 at the end of the row.
        const int width = juce::jmin(free, percentOf(w, share));
        // A null piece is only a gap that moves x on.
        if (piece != nullptr)
            piece->setBounds(x, y0, width, rowHeight);
        x += width;
        free -= width;
    };

    // Left to right: channel caption, gap, ON, switch, OFF, gap, CC caption, controller box, gap,
    // channel box.
    place(channelCaption.get(), 13.4f);
    place(nullptr, 6.6f);
    place(onCaption.get(), 3.6f);
    place(onOffSwitch.get(), 6.8f);
    place(offCaption.get(), 3.2f);
    place(nullptr, 2.9f);
    place(ccCaption.get(), 3.3f);
    place(ccBox.get(), 6.8f);
    place(nullptr, 2.8f);
    place(channelBox.get(), 16.1f);

    // The captions share one font scaled to the panel height; the combos and the switch are not
    // given a font here.
    const auto captionFont = BCLayout::interfaceFont(percentOf((float)h, 3.0f));
    for (auto* caption : {channelCaption.get(), onCaption.get(), offCaption.get(), ccCaption.get()})
        caption->setFont(captionFont);
}
