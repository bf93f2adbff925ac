/*
 * Tests the editor's MIDI output panel: its layout and item lists, how it mirrors the MIDI out
 * model, and what its switch and combo boxes do to the model, the saved tree and the processor's
 * output. Helpers reduce the panel to one comparable line of text. Another helper runs one audio
 * block and collects the control changes it writes, so each check compares plain strings. The menu
 * test puts the editor on the desktop and focuses its window before opening popups. It reaches the
 * panel through the header's MIDI out button.
 */
#include "overlays/BCMidiOutPanel.h"

#include "EditorTestHelpers.h"
#include "core/BCTreeIdentifiers.h"
#include "kit/BCColours.h"

#include <gtest/gtest.h>

using testhelpers::EditorFixture;
using testhelpers::Mouse;
using testhelpers::PopupMenus;

namespace
{
// Returns the child of the parameter state named by noAutoParent, where the MIDI out properties
// are read and marked. If that child is absent, getChildWithName returns an invalid tree.
juce::ValueTree modelTree(BCProcessor& p)
{
    return p.parameters.state.getChildWithName(BCTreeIdentifiers::noAutoParent);
}

// The control changes one block of the audio callback sends, as "channel:controller" texts.
juce::StringArray controlChangesOfOneBlock(BCProcessor& processor)
{
    // Two channels of 256 silent samples: the audio does not matter, only the MIDI the block
    // writes into midi.
    juce::AudioBuffer<float> buffer(2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    testhelpers::runBlock(processor, buffer, midi);

    juce::StringArray sent;
    // Non-controller events are skipped, so other messages the block sends do not affect the
    // comparison. With output on channel 16 and controller 74, one block yields just "16:74".
    for (const auto event : midi)
    {
        const auto m = event.getMessage();
        if (m.isController())
            sent.add(juce::String(m.getChannel()) + ":" + juce::String(m.getControllerNumber()));
    }
    return sent;
}

// The texts one block should produce when the channel is OMNI: one per channel from 1 to 16, in
// that order. For example, controller 74 gives "1:74" through "16:74". StringArray equality
// compares element by element, so the order matters.
juce::StringArray onAllChannels(int controller)
{
    juce::StringArray all;
    for (int channel = 1; channel <= 16; ++channel)
        all.add(juce::String(channel) + ":" + juce::String(controller));
    return all;
}

// What the panel shows, in one line: switch, channel, controller, whether the boxes take input
// and the captions' colours (ON, CC, OFF).
juce::String shown(const BCMidiOutPanel& p)
{
    // Any caption colour other than white text reads as "violet", so this only tells white from
    // not white.
    const auto colour = [](const juce::Label& l)
    { return l.findColour(juce::Label::textColourId) == BCColours::whiteText ? "white" : "violet"; };
    return juce::String(p.onOffSwitch->getToggleState() ? "on" : "off") + " " + p.channelBox->getText() + " " +
           p.ccBox->getText() + " " + (p.channelBox->isEnabled() ? "enabled" : "disabled") + " " +
           (p.ccBox->isEnabled() ? "enabled" : "disabled") + " " + colour(*p.onCaption) + " " +
           colour(*p.ccCaption) + " " + colour(*p.offCaption);
}
} // namespace

TEST(BCMidiOutPanel, LaysOutOneRowAcrossTheCurveArea)
{
    EditorFixture f;
    auto& p = *f.editor().midiOutPanel;
    // Asserted rather than expected: the child bounds below are relative to this panel, so they
    // mean nothing if it moved.
    ASSERT_EQ(p.getBounds(), juce::Rectangle<int>(62, 304, 900, 403));

    const std::pair<juce::Component*, juce::Rectangle<int>> rows[] = {
        {p.channelCaption.get(), {144, 165, 120, 28}}, {p.onCaption.get(), {323, 165, 32, 28}},
        {p.onOffSwitch.get(), {355, 165, 61, 28}},     {p.offCaption.get(), {416, 165, 28, 28}},
        {p.ccCaption.get(), {470, 165, 29, 28}},       {p.ccBox.get(), {499, 165, 61, 28}},
        {p.channelBox.get(), {585, 165, 144, 28}},
    };
    // Each mismatch is reported with the component's ID, to tell which child moved.
    for (const auto& [c, bounds] : rows)
        EXPECT_EQ(c->getBounds(), bounds) << c->getComponentID();

    // There are 17 channel items: OMNI at index 0, then 1 to 16. There are 127 controller items,
    // CC1 to CC127, so CC0 is not listed even though the model accepts 0.
    EXPECT_EQ(p.channelBox->getNumItems(), 17);
    EXPECT_EQ(p.channelBox->getItemText(0), "OMNI");
    EXPECT_EQ(p.channelBox->getItemText(16), "16");
    EXPECT_EQ(p.ccBox->getNumItems(), 127);
    EXPECT_EQ(p.ccBox->getItemText(0), "CC1");
    EXPECT_EQ(p.ccBox->getItemText(126), "CC127");
}

TEST(BCMidiOutPanel, FollowsTheModelWithoutWritingBack)
{
    EditorFixture f;
    auto& p = *f.editor().midiOutPanel;
    auto& midiOut = f.manager().midiOut;
    // Pumped first so that any posted update reaches the panel before it is read.
    testhelpers::pumpMessages();
    EXPECT_EQ(shown(p), "off OMNI CC1 disabled disabled violet violet white");

    struct Case
    {
        bool active;
        int channel, cc;
        const char* expected;
    };
    // The last case returns to the defaults, so the panel is seen to go back to disabled boxes and
    // a white OFF caption.
    const Case cases[] = {
        {true, 3, 74, "on 3 CC74 enabled enabled white white violet"},
        {true, 16, 127, "on 16 CC127 enabled enabled white white violet"},
        {false, 0, 1, "off OMNI CC1 disabled disabled violet violet white"},
    };

    for (const auto& c : cases)
    {
        // A save would overwrite this mark: the setters below save nothing themselves.
        auto tree = modelTree(*f.processor);
        tree.setProperty(BCTreeIdentifiers::midiCcOut, -7, nullptr);

        // As a restored state or a loaded preset sets them.
        midiOut.setOutActive(c.active);
        midiOut.setMidiChannelOut((unsigned char)c.channel);
        midiOut.setCCOut((unsigned char)c.cc);
        testhelpers::pumpMessages();

        EXPECT_EQ(shown(p), c.expected);
        // Checked after pumping, so a save triggered by the panel's own update would also have
        // cleared the mark.
        EXPECT_EQ((int)tree[BCTreeIdentifiers::midiCcOut], -7) << "mirrored quietly, nothing saved";
    }

    // A panel built on a model already set shows it from the start.
    midiOut.setOutActive(true);
    midiOut.setMidiChannelOut(3);
    midiOut.setCCOut(74);
    // The editor is reopened right after the setters with no pump in between, so the new panel
    // must read the model when it is built rather than through a notification.
    f.open();
    EXPECT_EQ(shown(*f.editor().midiOutPanel), "on 3 CC74 enabled enabled white white violet");
}

// Chooses from the combo boxes' popup menus, which need the display's focus.
TEST(BCMidiOutPanelMenus, SwitchChannelAndControllerSteerTheProcessorsMidiOutput)
{
    EditorFixture f;
    f.putOnDesktop();
    auto& e = f.editor();
    auto& p = *e.midiOutPanel;
    auto& processor = *f.processor;
    testhelpers::Keyboard::focusWindow(e);

    // The panel only shows after the header's MIDI out button is clicked. Output is still off, so
    // the first block emits no control change.
    Mouse::clickCentre(*e.header->midiOutButton);
    testhelpers::pumpMessages();
    ASSERT_TRUE(p.isShowing());
    EXPECT_TRUE(controlChangesOfOneBlock(processor).isEmpty());

    // Unlike the model setters in the test above, clicking the switch writes midiOutActive to the
    // tree. With OMNI and CC1, the next block sends controller 1 on all 16 channels.
    Mouse::clickCentre(*p.onOffSwitch);
    testhelpers::pumpMessages();
    EXPECT_TRUE(f.manager().midiOut.snapshot().outActive);
    EXPECT_TRUE((bool)modelTree(processor)[BCTreeIdentifiers::midiOutActive]) << "saved";
    EXPECT_EQ(shown(p), "on OMNI CC1 enabled enabled white white violet");
    EXPECT_EQ(controlChangesOfOneBlock(processor), onAllChannels(1));

    // Asserted: if an item cannot be chosen, the checks below would read stale values.
    ASSERT_TRUE(PopupMenus::choose(*p.channelBox, "16"));
    ASSERT_TRUE(PopupMenus::choose(*p.ccBox, "CC74"));
    EXPECT_EQ(f.manager().midiOut.snapshot().midiChannelOut, 16);
    EXPECT_EQ(f.manager().midiOut.snapshot().ccOut, 74);
    EXPECT_EQ((int)modelTree(processor)[BCTreeIdentifiers::midiOutChannel], 16);
    EXPECT_EQ((int)modelTree(processor)[BCTreeIdentifiers::midiCcOut], 74);
    EXPECT_EQ(controlChangesOfOneBlock(processor), juce::StringArray("16:74"));

    // Back on OMNI, the model stores channel 0, and the controller 74 chosen earlier goes out on
    // all 16 channels.
    ASSERT_TRUE(PopupMenus::choose(*p.channelBox, "OMNI"));
    EXPECT_EQ(f.manager().midiOut.snapshot().midiChannelOut, 0);
    EXPECT_EQ(controlChangesOfOneBlock(processor), onAllChannels(74));

    // Records the panel while on, with OMNI and CC74 showing.
    testhelpers::saveSnapshot(e, "BCMidiOutPanel");

    // Turning off keeps CC74 in the controller box but disables both boxes, and the next block
    // emits nothing.
    Mouse::clickCentre(*p.onOffSwitch);
    testhelpers::pumpMessages();
    EXPECT_FALSE(f.manager().midiOut.snapshot().outActive);
    EXPECT_FALSE((bool)modelTree(processor)[BCTreeIdentifiers::midiOutActive]);
    EXPECT_EQ(shown(p), "off OMNI CC74 disabled disabled violet violet white");
    EXPECT_TRUE(controlChangesOfOneBlock(processor).isEmpty());
}
