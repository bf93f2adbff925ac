#include "BCProcessor.h"
#include "ProcessorTestHelpers.h"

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
    EXPECT_TRUE(log.events.empty());

    testhelpers::pumpMessages();
    EXPECT_EQ(log.events,
              (testhelpers::Texts{"activeOutChanged true", "midiChannelOutChanged 3", "ccOutChanged 74"}));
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
