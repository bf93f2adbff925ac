/*
 * Checks that the shared interface font is one object returned by every call, carrying the
 * embedded bold face at the default height and scale, and that sized copies keep that face while
 * the shared font stays unchanged; then checks that each choice list in BCLook has one text per
 * model value.
 */
#include "kit/BCFonts.h"
#include "core/BCGlobal.h"
#include "kit/BCLook.h"

#include <gtest/gtest.h>

TEST(BCFonts, InterfaceFontIsTheEmbeddedBoldFaceAtJuceDefaults)
{
    auto& fonts = BCFonts::fonts();
    EXPECT_EQ(&fonts, &BCFonts::fonts());

    const auto& font = fonts.font;
    auto typeface = font.getTypefacePtr();
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->getName(), "League Spartan");
    EXPECT_EQ(typeface->getStyle(), "Bold");
    EXPECT_FLOAT_EQ(font.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ(font.getHorizontalScale(), 1.0f);
    EXPECT_GT(font.getStringWidthFloat("1/16T"), 0.0f);

    // How every caller uses it: a sized, widened copy that keeps the face.
    const auto copy = font.withHeight(30.0f).withExtraKerningFactor(0.1f);
    EXPECT_EQ(copy.getTypefacePtr(), typeface);
    EXPECT_FLOAT_EQ(copy.getHeight(), 30.0f);
    EXPECT_FLOAT_EQ(font.getHeight(), 14.0f);
}

TEST(BCLook, ChoiceListsHaveOneTextPerModelValue)
{
    // Equal sizes keep indexing by any model value below count inside the list.
    EXPECT_EQ(BCLook::gridQuantizationStrings.size(), (int)BCGridQuantizations::count);
    EXPECT_EQ(BCLook::loopLengthStrings.size(), (int)BCLoopLengths::count);
    EXPECT_EQ(BCLook::gridQuantizationStrings[BCGridQuantizations::sixteenth], "1/16");
    EXPECT_EQ(BCLook::loopLengthStrings[BCLoopLengths::oneBar], "1");
    EXPECT_EQ(BCLook::fixedRangeStrings, juce::StringArray({"100", "75", "50", "25"}));
}
