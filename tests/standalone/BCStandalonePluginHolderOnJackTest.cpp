/*
 * Starts a private JACK server and checks how the plugin holder opens JACK from stored audio
 * setups that name JACK but no usable device. The cases cover empty names, missing names, names of
 * ports that are gone, and an output with no input. For each case a holder is built on a fresh
 * property set holding only that setup. The test then checks that the device manager runs JACK on
 * the expected "system" devices, with the device open and playing. After the holder's block
 * closes, it checks that the stored setup still names JACK.
 */
#include "JackTestServer.h"
#include "standalone/BCStandalonePluginHolder.h"

#include <gtest/gtest.h>

namespace keys = BCStandaloneSettings;

TEST(BCStandalonePluginHolderOnJack, AStoredSetupNamingNoDeviceOpensTheTypesDefaultDevices)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    JackTestServer jack(home.getChildFile("jackd.log"));
    // Ready means a probe client could connect; without this wait the holder could start before
    // the server and fall back from JACK.
    ASSERT_TRUE(jack.waitUntilReady(10000));

    struct Case
    {
        const char* name;
        const char* setup;
        const char* output;
        const char* input;
    };
    const Case cases[] = {
        // What choosing JACK while no server ran leaves in the settings.
        {"empty devices",
         R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="" audioInputDeviceName=""/>)", "system",
         "system"},
        {"no devices", R"(<DEVICESETUP deviceType="JACK"/>)", "system", "system"},
        {"devices that are gone",
         R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="gone" audioInputDeviceName="gone"/>)",
         "system", "system"},
        // A side left without a device by choice stays so.
        {"an output alone",
         R"(<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""/>)",
         "system", ""},
    };

    // Each case gets its own settings and holder, so nothing carries from one case to the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::PropertySet settings;
        settings.setValue(keys::audioSetup, c.setup);
        {
            // The holder lives only in this block, so the setup is read back after it has been
            // destroyed.
            BCStandalonePluginHolder holder(&settings);
            auto& manager = holder.deviceManager;
            EXPECT_EQ(manager.getCurrentAudioDeviceType(), "JACK");
            EXPECT_EQ(manager.getAudioDeviceSetup().outputDeviceName, juce::String(c.output));
            EXPECT_EQ(manager.getAudioDeviceSetup().inputDeviceName, juce::String(c.input));
            auto* device = manager.getCurrentAudioDevice();
            EXPECT_NE(device, nullptr);
            // The null check comes first so that a missing device fails the expectation instead of
            // crashing the test.
            EXPECT_TRUE(device != nullptr && device->isOpen() && device->isPlaying()) << "open and running";
        }
        const auto stored = juce::parseXML(settings.getValue(keys::audioSetup));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->getStringAttribute("deviceType"), "JACK") << "the type chosen stays stored";
    }
}
