#include "core/BCSettings.h"
#include "core/BCMidiLearn.h"
#include "core/BCPresetSettings.h"

#include <gtest/gtest.h>

#include <set>

// A row that shares its preset place or its command with another would be dropped silently by the
// presets or the learned commands; a linked or stored row without a model side would crash.
TEST(BCSettingsTest, EveryRowIsCompleteAndOwnsItsPlaceAndCommand)
{
    std::set<int> places{BCPresetSettings::loopRangePlace, BCPresetSettings::curvePlace};
    std::set<juce::uint8> commands;

    for (const auto& s : BCSettings::all())
    {
        SCOPED_TRACE(s.parameterId.isValid() ? s.parameterId.toString() : s.command);

        if (s.linked)
        {
            EXPECT_TRUE(s.parameterId.isValid());
            EXPECT_NE(s.write, nullptr);
        }
        if (s.linked || s.presetAttribute.isValid())
        {
            EXPECT_NE(s.read, nullptr);
        }
        if (s.presetAttribute.isValid())
        {
            EXPECT_TRUE(places.insert(s.presetPlace).second) << "place " << s.presetPlace;
        }

        if (s.command.isNotEmpty())
        {
            const auto k = BCMidiLearn::getIndexForId(s.command);
            EXPECT_LT(k, BCGlobal::numMidiCommands);
            EXPECT_TRUE(commands.insert(k).second);
            EXPECT_NE(s.write, nullptr);
            if (s.fromController == nullptr)
            {
                EXPECT_EQ(s.kind, BCSettings::Setting::Kind::toggle);
                EXPECT_NE(s.change, nullptr);
            }
        }
    }

    // Places run from 1 without a gap.
    EXPECT_EQ(*places.begin(), 1);
    EXPECT_EQ(*places.rbegin(), (int)places.size());
}
