/*
 * Stacks a caption, the MIDI input channel combo and the command list, and draws a rounded frame
 * around the list. The combo starts from the snapshot's input channel and writes a new choice back
 * through `setMidiInputChannel`. The combo id is 1 + channel, so a channel value of 0 is OMNI. All
 * sizes are percentages of the component's width and height.
 */
#include "widgets/BCMidiCCMappingList.h"

#include "core/BCManager.h"
#include "kit/BCColours.h"
#include "kit/BCLayout.h"

using BCLayout::percentOf;

BCMidiCCMappingList::BCMidiCCMappingList(BCManager& owner)
    : channelCombo(std::make_unique<juce::ComboBox>())
    , commandList(std::make_unique<BCMidiCCListBox>(owner))
    , manager(owner)
    , caption(std::make_unique<juce::Label>())
{
    caption->setColour(juce::Label::textColourId, BCColours::whiteText);
    caption->setJustificationType(juce::Justification::centredTop);
    caption->setText("MIDI CC Channel", juce::dontSendNotification);
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*caption);

    channelCombo->addItem("OMNI", omniId);
    // Channel n gets id n + 1, so channel 1 is id 2.
    for (int channel = 1; channel <= BCMidiLearn::maxInputChannel; ++channel)
        channelCombo->addItem(juce::String(channel), omniId + channel);
    // For example, a stored channel of 0 selects OMNI and 5 selects id 6.
    channelCombo->setSelectedId(omniId + manager.midiLearn.snapshot().midiInputChannel,
                                juce::dontSendNotification);
    look.compactText = true;
    channelCombo->setLookAndFeel(&look);
    addAndMakeVisible(*channelCombo);

    channelCombo->onChange = [this]
    {
        const int id = channelCombo->getSelectedId();
        // Id 0, which means nothing is selected, sets no channel.
        if (id < omniId)
            return;

        // For example, id 6 gives channel 5, and OMNI gives 0.
        manager.midiLearn.setMidiInputChannel((unsigned char)(id - omniId));
    };

    addAndMakeVisible(*commandList);
}

BCMidiCCMappingList::~BCMidiCCMappingList()
{
    // Detaches the borrowed look-and-feel before the members are destroyed.
    channelCombo->setLookAndFeel(nullptr);
}

void BCMidiCCMappingList::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    caption->setFont(BCLayout::interfaceFont(percentOf((float)w, 3.3f)));
    // The caption is 5.5% of the height tall, at most the whole height, and sits 1% down. For
    // example, h=600 gives 33 at y=6.
    const int a = juce::jmin(h, percentOf(h, 5.5f));
    caption->setBounds(0, percentOf(h, 1.0f), w, a);

    // The combo is 5.8% of the height tall, at most what the caption leaves.
    const int e = juce::jmin(h - a, percentOf(h, 5.8f));
    channelCombo->setBounds(0, a, w, e);

    const int s = percentOf(w, 2.3f);
    // The negative `u` shifts the list left by 1.5% of the width. For example, w=1000 puts it at
    // x=23-15=8 with a width of 954.
    const int u = percentOf(w, -1.5f);
    commandList->setBounds(s + u, a + e + percentOf(h, 3.7f), juce::jmax(0, w - 2 * s),
                           juce::jmax(0, juce::jmin(h - a - e, percentOf(h, 82.5f))));
}

void BCMidiCCMappingList::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto list = commandList->getBounds().toFloat();

    g.setColour(BCColours::activeButton);
    // The frame follows the list's bounds. It starts 1.3% of the height above the list and is 2.6%
    // taller, with a corner radius of 1.5% and a line thickness of 0.2% of the height.
    g.drawRoundedRectangle(list.getX() + percentOf(w, 0.28f), list.getY() - percentOf(h, 1.3f),
                           juce::jmax(0.0f, w - percentOf(w, 1.72f)), list.getHeight() + percentOf(h, 2.6f),
                           percentOf(h, 1.5f), percentOf(h, 0.2f));
}
