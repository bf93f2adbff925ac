#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>

// Keys of the standalone program's settings file.
namespace BCStandaloneSettings
{
static const char* const audioSetup = "audioSetup";
static const char* const shouldMuteInput = "shouldMuteInput";
static const char* const gateState = "gateState";
static const char* const windowX = "windowX";
static const char* const windowY = "windowY";

// Stored window position meaning "never placed": the window is centred instead.
static constexpr int unsetWindowPosition = -100;
} // namespace BCStandaloneSettings

// Stands where a host would in the standalone program: owns the processor, opens the audio and
// MIDI devices, runs the processor from the device callback, mutes the input against feedback
// and keeps the device setup, the mute flag and the processor's state in the settings file.
class BCStandalonePluginHolder : public juce::AudioIODeviceCallback
{
public:
    // The settings are not owned; without them nothing is restored or stored.
    explicit BCStandalonePluginHolder(juce::PropertySet* settingsToUse);
    ~BCStandalonePluginHolder() override;

    void audioDeviceIOCallbackWithContext(const float* const* inputChannelData, int numInputChannels,
                                          float* const* outputChannelData, int numOutputChannels,
                                          int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    virtual void createPlugin();
    virtual void deletePlugin();

    void init(bool enableAudioInput, const juce::String& preferredDefaultDeviceName);
    void savePluginState();

    // Decodes a stored "gateState". Text that is not exactly what MemoryBlock::toBase64Encoding
    // writes is refused before decoding: JUCE's decoder trusts the byte count in front and
    // would allocate whatever a damaged file claims.
    static bool decodeState(const juce::String& text, juce::MemoryBlock& destData);

    juce::OptionalScopedPointer<juce::PropertySet> settings;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player;
    bool processorHasPotentialFeedbackLoop = true;
    juce::Value shouldMuteInput;
    juce::AudioBuffer<float> emptyBuffer;

private:
    // The device thread reads the mute flag from here: a Value may not be touched off the
    // message thread.
    struct MuteFollower : juce::Value::Listener
    {
        explicit MuteFollower(std::atomic<bool>& f) : flag(f) {}
        void valueChanged(juce::Value& value) override { flag.store((bool)value.getValue()); }
        std::atomic<bool>& flag;
    };

    std::atomic<bool> inputMuted{true};
    MuteFollower muteFollower{inputMuted};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BCStandalonePluginHolder)
};
