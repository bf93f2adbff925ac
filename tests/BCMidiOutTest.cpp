/*
 * Tests the MIDI out model on its own: its defaults, and that a block sends nothing while output
 * is off. It also checks that notifications are posted rather than delivered at once, one per
 * changed kind, and that the setters clamp channel and controller into MIDI ranges. The fixture
 * builds a whole processor and records the MIDI out object's notifications.
 */
#include "ProcessorTestHelpers.h"
#include "core/BCProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct BCMidiOutTest : testing::Test
{
    BCProcessor processor;
    BCMidiOut& midiOut = processor.manager.midiOut;
    testhelpers::Recorder log{midiOut};
};
} // namespace

TEST_F(BCMidiOutTest, StartsOffOnAllChannelsWithController1)
{
    EXPECT_FALSE(midiOut.snapshot().outActive);
    EXPECT_EQ(midiOut.snapshot().midiChannelOut, 0);
    EXPECT_EQ(midiOut.snapshot().ccOut, 1);
    EXPECT_EQ(midiOut.snapshot().rangeMin, 0);
    EXPECT_EQ(midiOut.snapshot().rangeMax, 127);

    // Off: a block sends nothing.
    processor.prepareToPlay(44100.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    testhelpers::runBlock(processor, buffer, midi);
    EXPECT_TRUE(midi.isEmpty());
}

TEST_F(BCMidiOutTest, NotificationsArePostedEvenFromTheMessageThread)
{
    // Repeated identical sets still give one event per kind. The log lists them here in the order
    // the kinds were first set.
    midiOut.setOutActive(true);
    midiOut.setOutActive(true);
    midiOut.setMidiChannelOut(3);
    midiOut.setMidiChannelOut(3);
    midiOut.setCCOut(74);
    EXPECT_TRUE(midiOut.snapshot().outActive);
    EXPECT_TRUE(log.events.empty());

    testhelpers::pumpMessages();
    EXPECT_EQ(log.events,
              (testhelpers::Texts{"activeOutChanged true", "midiChannelOutChanged 3", "ccOutChanged 74"}));
}

TEST_F(BCMidiOutTest, ChannelAndControllerStayInTheirMidiRanges)
{
    // Channels above 16, up to 255 at the top of unsigned char, clamp to 16. A channel of 0 (OMNI)
    // stays 0.
    const std::pair<int, int> channels[] = {{16, 16}, {17, 16}, {255, 16}, {0, 0}, {1, 1}};
    for (auto [in, out] : channels)
    {
        midiOut.setMidiChannelOut((unsigned char)in);
        EXPECT_EQ(midiOut.snapshot().midiChannelOut, out) << in;
    }

    // Controllers above 127 clamp to 127, and 0 is kept.
    const std::pair<int, int> controllers[] = {{127, 127}, {128, 127}, {255, 127}, {0, 0}};
    for (auto [in, out] : controllers)
    {
        midiOut.setCCOut((unsigned char)in);
        EXPECT_EQ(midiOut.snapshot().ccOut, out) << in;
    }
}
