/*
 * Checks how BCChannelList switches a row of channels on or off while keeping the count between a
 * least and a most number. Rows stand for single channels or for pairs. The file also checks how a
 * channel pair is named.
 */
#include "standalone/BCChannelList.h"

#include <gtest/gtest.h>

TEST(BCChannelList, SwitchingKeepsTheNumberOnBetweenTheLeastAndTheMost)
{
    struct Case
    {
        const char* what;
        juce::int64 before;
        int row;
        int rows;
        BCChannelList::Limits limits;
        juce::int64 after;
    };

    // Each case gives the bits before, the row clicked, the number of rows, the limits as least,
    // most and whether rows are pairs, and the bits expected. In pair cases, row 1 of 2 covers
    // bits 2 and 3.
    const Case cases[] = {
        {"on, below the most", 0b0001, 2, 4, {1, 2, false}, 0b0101},
        {"on at the most: the lowest other goes", 0b0110, 3, 4, {1, 2, false}, 0b1100},
        {"on at a most of one moves the one on", 0b0010, 0, 4, {0, 1, false}, 0b0001},
        {"off, above the least", 0b0101, 0, 4, {1, 2, false}, 0b0100},
        {"off at the least stays on", 0b0100, 2, 4, {1, 2, false}, 0b0100},
        {"no channel may be on", 0b0000, 1, 4, {0, 0, false}, 0b0000},
        {"a pair switches both of its channels", 0b0011, 1, 2, {1, 4, true}, 0b1111},
        {"a pair with one channel on is on, and goes off whole", 0b0110, 0, 2, {1, 4, true}, 0b0100},
        {"at least one channel keeps a whole pair on", 0b1100, 1, 2, {1, 4, true}, 0b1100},
        {"two channels at most are one pair", 0b0011, 1, 2, {1, 2, true}, 0b1100},
    };

    for (const auto& c : cases)
    {
        // The bit set is built from the plain integer, and the result is compared as one again.
        const auto result = BCChannelList::switched(juce::BigInteger(c.before), c.row, c.rows, c.limits);
        EXPECT_EQ(result.toInt64(), c.after) << c.what;
    }
}

TEST(BCChannelList, PairsAreNamedOnceWhereOnlyTheLastWordDiffers)
{
    // The shared words appear once only when the names differ in their last word alone.
    // Surrounding spaces are trimmed first, and otherwise both names are joined whole.
    EXPECT_EQ(BCChannelList::pairName("Out 1", "Out 2"), "Out 1 + 2");
    EXPECT_EQ(BCChannelList::pairName(" Analog Out 3 ", "Analog Out 4"), "Analog Out 3 + 4");
    EXPECT_EQ(BCChannelList::pairName("Left", "Right"), "Left + Right");
    EXPECT_EQ(BCChannelList::pairName("Main L", "Aux R"), "Main L + Aux R");
}
