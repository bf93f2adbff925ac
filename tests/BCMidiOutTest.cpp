#include "BCProcessor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct MidiOutLog : BCMidiOut::Listener
{
    void activeOutChanged(bool v) override { active.push_back(v); }
    void midiChannelOutChanged(unsigned char v) override { channels.push_back(v); }
    void ccOutChanged(unsigned char v) override { ccs.push_back(v); }

    std::vector<bool> active;
    std::vector<int> channels, ccs;
};

struct BCMidiOutTest : testing::Test
{
    BCProcessor processor;
    BCMidiOut& midiOut = processor.manager.midiOut;
    MidiOutLog log;
    const BCConnection connection = midiOut.listeners.connect(&log);
};
} // namespace

TEST_F(BCMidiOutTest, StartsOffOnAllChannelsWithController1)
{
    EXPECT_FALSE(midiOut.outActive);
    EXPECT_EQ(midiOut.midiChannelOut, 0);
    EXPECT_EQ(midiOut.ccOut, 1);
    EXPECT_EQ(midiOut.rangeMin, 0);
    EXPECT_EQ(midiOut.rangeMax, 127);
    EXPECT_TRUE(midiOut.outBuffer.isEmpty());
}

TEST_F(BCMidiOutTest, NotificationsArePostedEvenFromTheMessageThread)
{
    midiOut.setOutActive(true);
    midiOut.setOutActive(true);
    midiOut.setMidiChannelOut(3);
    midiOut.setMidiChannelOut(3);
    midiOut.setCCOut(74);
    EXPECT_TRUE(midiOut.outActive);
    EXPECT_TRUE(log.active.empty() && log.channels.empty() && log.ccs.empty());

    testhelpers::pumpMessages();
    EXPECT_EQ(log.active, std::vector<bool>{true});
    EXPECT_EQ(log.channels, std::vector<int>{3});
    EXPECT_EQ(log.ccs, std::vector<int>{74});
}

TEST_F(BCMidiOutTest, ChannelAndControllerStayInTheirMidiRanges)
{
    const std::pair<int, int> channels[] = {{16, 16}, {17, 16}, {255, 16}, {0, 0}, {1, 1}};
    for (auto [in, out] : channels)
    {
        midiOut.setMidiChannelOut((unsigned char)in);
        EXPECT_EQ(midiOut.midiChannelOut, out) << in;
    }

    const std::pair<int, int> controllers[] = {{127, 127}, {128, 127}, {255, 127}, {0, 0}};
    for (auto [in, out] : controllers)
    {
        midiOut.setCCOut((unsigned char)in);
        EXPECT_EQ(midiOut.ccOut, out) << in;
    }
}
