/*
 * Drives the standalone plugin holder directly, with no window or real device, to check that the
 * processor hears the input only while it is unmuted. A fake device announces its active input
 * channels and block size, and test blocks of a sine go through the holder's device callback in
 * the order a device manager uses: about-to-start, callbacks, stopped. Further tests round-trip
 * the mute flag, the device setup and the processor state through the settings file. They also
 * give the holder damaged settings and expect the defaults, then valid values written back. The
 * last test checks that decodeState reads back exactly what JUCE's base64 encoding writes.
 */
#include "standalone/BCStandalonePluginHolder.h"
#include "StandaloneTestHelpers.h"
#include "TestHelpers.h"
#include "core/BCProcessor.h"

#include <gtest/gtest.h>

namespace keys = BCStandaloneSettings;

namespace
{
// A device as JUCE drives one: it announces its channels and block size, then calls back.
class FakeDevice : public juce::AudioIODevice
{
public:
    // Two input and two output names are always reported, but numInputs alone decides how many
    // input channels are active; blockSize is the only offered buffer size and also the current
    // one.
    FakeDevice(int inputs, int announcedBlockSize)
        : juce::AudioIODevice("fake", "fake")
        , numInputs(inputs)
        , blockSize(announcedBlockSize)
    {
    }

    juce::StringArray getOutputChannelNames() override { return {"1", "2"}; }
    juce::StringArray getInputChannelNames() override { return {"1", "2"}; }
    juce::Array<double> getAvailableSampleRates() override { return {48000.0}; }
    juce::Array<int> getAvailableBufferSizes() override { return {blockSize}; }
    int getDefaultBufferSize() override { return blockSize; }
    // Opening, starting and stopping do nothing, and the device always reports itself open and
    // playing, so audio flows only through the test's direct calls on the holder.
    juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start(juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    // The bit mask 3 marks output channels 0 and 1 as active.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override
    {
        juce::BigInteger bits;
        // A count of zero sets no bit, so a device with no inputs reports no active input channel.
        bits.setRange(0, numInputs, true);
        return bits;
    }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    const int numInputs;
    const int blockSize;
};

struct BCStandalonePluginHolderTest : testing::Test
{
    // Runs before each test body so no holder can reach a real audio device.
    BCStandalonePluginHolderTest() { standalonetest::isolateFromAudioDevices(); }

    std::unique_ptr<juce::PropertiesFile> openSettings()
    {
        // Each call opens a new PropertiesFile on the app's options, rereading whatever an earlier
        // object saved.
        return std::make_unique<juce::PropertiesFile>(BCStandaloneFilterApp::getSettingsOptions());
    }

    // Runs one device block of a sine through the holder; returns the output's peak.
    static float runBlock(BCStandalonePluginHolder& holder, int numInputs, int numSamples)
    {
        // The input buffer keeps at least one channel even for a device without inputs, so its
        // pointer array is usable; the callback is still told the real count, which may be 0.
        juce::AudioBuffer<float> in(juce::jmax(1, numInputs), numSamples), out(2, numSamples);
        // Every input channel gets the same sine with amplitude 0.5, so an audible path peaks well
        // above 0.1 and a muted one gives exactly 0.
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                in.setSample(ch, i, 0.5f * std::sin(0.05f * (float)i + 0.3f));
        // The output starts silent, so anything nonzero came from the holder.
        out.clear();

        // The empty callback context passes no host timing information.
        holder.audioDeviceIOCallbackWithContext(in.getArrayOfReadPointers(), numInputs,
                                                out.getArrayOfWritePointers(), 2, numSamples, {});
        // Only channel 0's magnitude is returned.
        return out.getMagnitude(0, numSamples);
    }
};
} // namespace

TEST_F(BCStandalonePluginHolderTest, TheProcessorHearsTheInputOnlyWhileItIsNotMuted)
{
    // Each case gives the mute state, the device's input count, the announced block size and the
    // size actually delivered, including deliveries 4 and 8 times the announced size and a single
    // sample.
    struct Case
    {
        bool muted;
        int deviceInputs, announced, delivered;
    };
    // Deliveries larger than announced happen when a JACK server changes its block size.
    const Case cases[] = {
        {true, 2, 64, 64},    {true, 2, 64, 256}, {true, 2, 64, 1},    {true, 0, 64, 64},
        {true, 1, 512, 4096}, {false, 2, 64, 64}, {false, 2, 64, 256}, {false, 1, 64, 64},
    };

    // A holder without settings starts from the processor's defaults.
    BCStandalonePluginHolder holder(nullptr);
    ASSERT_TRUE(holder.processorHasPotentialFeedbackLoop);
    // The input starts muted, which every later case relies on when it sets the flag.
    ASSERT_TRUE((bool)holder.shouldMuteInput.getValue()) << "the input starts muted";

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "muted " << c.muted << ", inputs " << c.deviceInputs
                                        << ", announced " << c.announced << ", delivered " << c.delivered);
        holder.shouldMuteInput = c.muted;
        // The mute value notifies through the message loop, so pumping lets the holder act on it
        // before any audio runs.
        testhelpers::pumpMessages();

        FakeDevice device(c.deviceInputs, c.announced);
        // Starting the device sizes emptyBuffer to its active input channels and its announced
        // block size, whatever size the blocks later arrive in.
        holder.audioDeviceAboutToStart(&device);
        EXPECT_EQ(holder.emptyBuffer.getNumChannels(), c.deviceInputs);
        EXPECT_EQ(holder.emptyBuffer.getNumSamples(), c.announced);

        // The processor measures what it hears and what it plays.
        auto& sorvani = dynamic_cast<BCProcessor&>(*holder.processor);
        // Three blocks in a row, so anything carried from one block to the next is checked too.
        for (int block = 0; block < 3; ++block)
        {
            const float peak = runBlock(holder, c.deviceInputs, c.delivered);
            // A device with no inputs gives nothing to hear, so it must behave exactly like a
            // muted one.
            if (c.muted || c.deviceInputs == 0)
            {
                // Silence is checked at three points: the device output, the processor's input
                // meter and its output meter.
                EXPECT_EQ(peak, 0.0f);
                EXPECT_EQ(sorvani.inputPeaks[0].load(), 0.0f);
                EXPECT_EQ(sorvani.outputPeaks[0].load(), 0.0f);
            }
            else
            {
                // Unmuted, the device output and the processor's input meter both show the sine.
                EXPECT_GT(peak, 0.1f);
                EXPECT_GT(sorvani.inputPeaks[0].load(), 0.1f);
                // The stock sine pans the sound to one side or the other.
                EXPECT_GT(juce::jmax(sorvani.outputPeaks[0].load(), sorvani.outputPeaks[1].load()), 0.1f);
            }
        }

        // Stopping the device releases emptyBuffer's channels.
        holder.audioDeviceStopped();
        EXPECT_EQ(holder.emptyBuffer.getNumChannels(), 0);
    }
}

TEST_F(BCStandalonePluginHolderTest, SettingsKeepTheMuteFlagDeviceSetupAndStateForTheNextStart)
{
    auto settings = openSettings();
    {
        BCStandalonePluginHolder holder(settings.get());
        // A new settings file starts muted, and the processor is marked as running standalone.
        EXPECT_TRUE((bool)holder.shouldMuteInput.getValue());
        EXPECT_EQ(holder.processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);

        // The edited state sets dryWetAtt to 0.25, which is how the stored state is told from the
        // default of 1.
        const auto edited = standalonetest::editedState(*holder.processor);
        holder.processor->setStateInformation(edited.getData(), (int)edited.getSize());
        holder.shouldMuteInput = false;
        // savePluginState writes the mute flag, the device setup and the processor state into the
        // settings while the holder lives.
        holder.savePluginState();
    }
    // Saving only after the holder is gone shows the values were already in the settings object.
    ASSERT_TRUE(settings->saveIfNeeded());

    const auto stored = standalonetest::readSettings();
    EXPECT_TRUE(stored->containsKey(keys::audioSetup));
    EXPECT_EQ(stored->getValue(keys::audioSetup), "") << "the user never chose a setup";
    EXPECT_EQ(stored->getValue(keys::shouldMuteInput), "0");
    juce::MemoryBlock state;
    // The gate state is kept as text that decodeState turns back into the processor's binary
    // state.
    ASSERT_TRUE(BCStandalonePluginHolder::decodeState(stored->getValue(keys::gateState), state));
    EXPECT_FLOAT_EQ(standalonetest::parameterInState(state, "dryWetAtt"), 0.25f);

    // A fresh settings object and holder stand for the next start and take the unmuted flag and
    // the edited state.
    settings = openSettings();
    BCStandalonePluginHolder holder(settings.get());
    EXPECT_FALSE((bool)holder.shouldMuteInput.getValue());
    EXPECT_FLOAT_EQ(standalonetest::parameterInState(*holder.processor, "dryWetAtt"), 0.25f);
}

TEST_F(BCStandalonePluginHolderTest, DamagedSettingsStartWithTheDefaultsAndAreReplacedByGoodOnes)
{
    juce::MemoryBlock junk;
    // Seventeen bytes, the text's length without its terminator; they encode to valid base64 but
    // are no processor state.
    junk.append("not a state block", 17);
    // Builds an otherwise well-formed settings file, so only the mute flag or the gate state text
    // is damaged.
    const auto withValues = [](const juce::String& mute, const juce::String& gateState)
    {
        return ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"shouldMuteInput\" val=\"" + mute +
                "\"/><VALUE name=\"gateState\" val=\"" + gateState + "\"/></PROPERTIES>")
            .toStdString();
    };

    // The cases damage the whole file or just one value; each is named by what it damages, and
    // every one must start with the defaults.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"garbled file", "<PROPERTIES><VALUE name=\"gateState\" val=\"12.abc"},
        {"binary junk", std::string(40, '\xff')},
        {"mute flag not a number", withValues("yes", "")},
        {"mute flag empty", withValues("", "")},
        {"state without a dot", withValues("1", "abcdef")},
        {"state with a negative size", withValues("1", "-5.AAAAAAAAA")},
        {"state claiming gigabytes", withValues("1", "2000000000.AAAA")},
        {"state longer than its size", withValues("1", "2.AAAAAAAAAAAAAAAAAAAAAAAA")},
        {"state with foreign characters", withValues("1", "3.AA/A")},
        {"state of size zero", withValues("1", "0.")},
        {"state that decodes to junk", withValues("1", junk.toBase64Encoding())},
    };

    for (const auto& [name, content] : cases)
    {
        SCOPED_TRACE(name);
        const auto file = standalonetest::settingsFile();
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        // The bytes go straight to disk before the settings are opened, so the holder reads
        // exactly this content.
        ASSERT_TRUE(file.replaceWithData(content.data(), content.size()));

        auto settings = openSettings();
        {
            BCStandalonePluginHolder holder(settings.get());
            // Every damaged case starts muted, with dryWetAtt at its default of 1.
            EXPECT_TRUE((bool)holder.shouldMuteInput.getValue());
            EXPECT_FLOAT_EQ(standalonetest::parameterInState(*holder.processor, "dryWetAtt"), 1.0f);
            // Saving over damaged values must leave a file that parses, a mute flag of "1" and a
            // gate state that decodeState accepts.
            holder.savePluginState();
        }
        ASSERT_TRUE(settings->saveIfNeeded());

        const auto stored = standalonetest::readSettings();
        EXPECT_TRUE(stored->isValidFile());
        EXPECT_EQ(stored->getValue(keys::shouldMuteInput), "1");
        juce::MemoryBlock state;
        EXPECT_TRUE(BCStandalonePluginHolder::decodeState(stored->getValue(keys::gateState), state));
    }
}

TEST(BCStandalonePluginHolderStateText, DecodesExactlyWhatJuceEncodes)
{
    // The fixed seed gives the same random bytes on every run.
    juce::Random random(7);
    // Sizes 1 to 6 cover each remainder of the length modulo 3 twice, so every base64 padding case
    // is met; 100 and 1001 cover longer blocks.
    for (int size : {1, 2, 3, 4, 5, 6, 100, 1001})
    {
        SCOPED_TRACE(size);
        juce::MemoryBlock original((size_t)size);
        random.fillBitsRandomly(original.getData(), original.getSize());

        juce::MemoryBlock decoded;
        ASSERT_TRUE(BCStandalonePluginHolder::decodeState(original.toBase64Encoding(), decoded));
        EXPECT_EQ(decoded, original);
    }
}
