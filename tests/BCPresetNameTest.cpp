#include "core/BCPresetName.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
juce::String utf8(const char* text)
{
    return juce::String(juce::CharPointer_UTF8(text));
}

bool isAscii(const juce::String& s)
{
    for (auto* p = s.toRawUTF8(); *p != 0; ++p)
        if ((unsigned char)*p >= 0x80)
            return false;
    return true;
}
} // namespace

TEST(BCPresetName, TypedNamesKeepTheirLettersAndDigitsAndBecomeValidElementNames)
{
    struct Row
    {
        juce::String typed, name;
        bool usable;
    };
    const Row rows[] = {
        {"My preset 1.0", "My_preset_1_0", true},
        {"a/b c", "a_b_c", true},
        {utf8("Caf\xc3\xa9 \xd0\x9f\xd1\x80 2"), utf8("Caf\xc3\xa9_\xd0\x9f\xd1\x80_2"), true},
        {utf8("\xce\x89\xcf\x87\xce\xbf\xcf\x82 \xce\xb1"), utf8("\xce\x89\xcf\x87\xce\xbf\xcf\x82_\xce\xb1"),
         true},
        // Japanese, with the katakana middle dot and a full-width digit an XML name may hold.
        {utf8("\xe6\x97\xa5\xe6\x9c\xac\xe3\x83\xbb\xef\xbc\x92"),
         utf8("\xe6\x97\xa5\xe6\x9c\xac\xe3\x83\xbb\xef\xbc\x92"), true},
        // Arabic-Indic digits, and an e followed by a combining acute accent.
        {utf8("\xd9\xa1\xd9\xa2"), utf8("\xd9\xa1\xd9\xa2"), true},
        {utf8("e\xcc\x81t\xc3\xa9"), utf8("e\xcc\x81t\xc3\xa9"), true},
        // Could not start an element: a digit, a hyphen, a combining mark.
        {"1st", "_1st", true},
        {"-dash", "_dash", true},
        {utf8("\xcc\x81x"), utf8("_\xcc\x81x"), true},
        // The separators replaced although an XML name may hold them, and what it may not hold.
        {utf8("\xc2\xbfQu\xc3\xa9? (\xc2\xb7)"), utf8("_Qu\xc3\xa9_____"), true},
        {"a<b>&\"c'd,e\\g\th", "a_b___c_d_e_g_h", true},
        // Spaces of other kinds, a private-use character, multiplication and division signs.
        {utf8("x\xc2\xa0y\xe3\x80\x80z\xee\x80\x80"), "x_y_z_", true},
        {utf8("\xc3\x97\xc3\xb7"), "__", false},
        // Nothing a name can say: separators, an emoji, a currency sign, a lone joiner.
        {" .-. ", "_____", false},
        {utf8("\xf0\x9f\x98\x80"), utf8("\xf0\x9f\x98\x80"), false},
        {utf8("\xe2\x82\xac"), utf8("\xe2\x82\xac"), false},
        {utf8("5\xe2\x82\xac"), utf8("_5\xe2\x82\xac"), true},
        {utf8("\xe2\x80\x8d"), utf8("\xe2\x80\x8d"), false},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.typed);
        const auto name = BCPresetName::sanitise(row.typed);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(BCPresetName::sanitise(name), name) << "sanitising twice changes nothing";
        EXPECT_TRUE(juce::XmlElement::isValidXmlName(name));
        EXPECT_EQ(BCPresetName::isUsable(name), row.usable);
    }

    EXPECT_EQ(BCPresetName::sanitise({}), juce::String());
    EXPECT_FALSE(BCPresetName::isUsable({}));
}

TEST(BCPresetName, EveryNameHasItsOwnAsciiElementName)
{
    struct Row
    {
        juce::String name, tag;
    };
    const Row rows[] = {
        // ASCII names are their own element names, as the file always held them.
        {"Warm_Pad", "Warm_Pad"},
        {"_dith_s_2nd", "_dith_s_2nd"},
        {"QuickPreset_3", "QuickPreset_3"},
        {utf8("Caf\xc3\xa9_\xd0\x9f\xd1\x80_2"), "_Caf.E9-_.41F-.440-_2"},
        {utf8("Caf\xc3\xa9"), "_Caf.E9-"},
        {utf8("Cafe\xcc\x81"), "_Cafe.301-"},
        {utf8("_Caf\xc3\xa9"), "__Caf.E9-"},
        {utf8("\xf0\x9f\x98\x80"), "_.1F600-"},
        {utf8("\xe6\x97\xa5\xe6\x9c\xac"), "_.65E5-.672C-"},
    };

    std::set<juce::String> tags;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const auto tag = BCPresetName::makeTag(row.name);
        EXPECT_EQ(tag, row.tag);
        EXPECT_TRUE(isAscii(tag) && juce::XmlElement::isValidXmlName(tag));
        EXPECT_EQ(BCPresetName::needsShownName(row.name), tag != row.name);
        tags.insert(tag);
    }
    EXPECT_EQ(tags.size(), std::size(rows)) << "no two names share an element name";

    // Unsanitised text gets the element name of its sanitised name.
    EXPECT_EQ(BCPresetName::makeTag(utf8("Caf\xc3\xa9 \xd0\x9f\xd1\x80 2")), "_Caf.E9-_.41F-.440-_2");
    EXPECT_EQ(BCPresetName::makeTag("Plain_Name-2.0"), "Plain_Name_2_0");
}

TEST(BCPresetName, ARowShowsItsNewNameElseItsElementName)
{
    juce::ValueTree preset("Alpha");
    EXPECT_EQ(BCPresetName::displayName(preset), "Alpha");
    preset.setProperty("newName", utf8("\xce\x91\xce\xbb\xcf\x86\xce\xb1"), nullptr);
    EXPECT_EQ(BCPresetName::displayName(preset), utf8("\xce\x91\xce\xbb\xcf\x86\xce\xb1"));
}
