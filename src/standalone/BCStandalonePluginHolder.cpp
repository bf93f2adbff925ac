#include "standalone/BCStandalonePluginHolder.h"

#include "core/BCProcessor.h"

namespace keys = BCStandaloneSettings;

BCStandalonePluginHolder::BCStandalonePluginHolder(juce::PropertySet* settingsToUse)
    : settings(settingsToUse, false)
    , shouldMuteInput(juce::var(true))
{
    shouldMuteInput.addListener(&muteFollower);
    createPlugin();
    init(processor->getMainBusNumInputChannels() > 0, {});
}

BCStandalonePluginHolder::~BCStandalonePluginHolder()
{
    deletePlugin();

    if (settings != nullptr)
    {
        const auto setup = deviceManager.createStateXml();
        settings->setValue(keys::audioSetup,
                           setup != nullptr
                               ? setup->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())
                               : juce::String());
        settings->setValue(keys::shouldMuteInput, (bool)shouldMuteInput.getValue());
    }

    deviceManager.removeMidiInputDeviceCallback({}, &player);
    deviceManager.removeAudioCallback(this);
    shouldMuteInput.removeListener(&muteFollower);
}

void BCStandalonePluginHolder::createPlugin()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    // The plug-in's creation function, the same one the plug-in formats call.
    processor.reset(::createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

    // Before the window asks for the editor: its settings panel shows these devices.
    if (auto* effect = dynamic_cast<BCProcessor*>(processor.get()))
        effect->setStandaloneDevices(&deviceManager);

    processor->disableNonMainBuses();
    // Placeholders until a device starts.
    processor->setRateAndBufferSizeDetails(44100.0, 512);

    processorHasPotentialFeedbackLoop =
        processor->getMainBusNumInputChannels() > 0 && processor->getMainBusNumOutputChannels() > 0;
}

void BCStandalonePluginHolder::deletePlugin()
{
    player.setProcessor(nullptr);
    processor = nullptr;
}

void BCStandalonePluginHolder::init(bool enableAudioInput, const juce::String& preferredDefaultDeviceName)
{
    deviceManager.addAudioCallback(this);
    deviceManager.addMidiInputDeviceCallback({}, &player);

    std::unique_ptr<juce::XmlElement> savedSetup;

    if (settings != nullptr)
    {
        savedSetup = juce::parseXML(settings->getValue(keys::audioSetup));
        // Only a stored "0" unmutes: a damaged value must not open a feedback loop.
        const bool mute = settings->getValue(keys::shouldMuteInput).trim() != "0";
        shouldMuteInput = mute;
        inputMuted = mute;
    }

    // A failure here leaves the program without a device; the user can choose one later.
    const int inputs = enableAudioInput ? processor->getMainBusNumInputChannels() : 0;
    const int outputs = processor->getMainBusNumOutputChannels();
    deviceManager.initialise(inputs, outputs, savedSetup.get(), true, preferredDefaultDeviceName, nullptr);

    // A setup stored while its type had no device to offer (JACK chosen while no server ran) names
    // none and would open none at every start. The type's default devices open instead, as for a
    // stored device that is gone; the stored choice stays until the user makes another.
    const auto opened = deviceManager.getAudioDeviceSetup();
    if (savedSetup != nullptr && opened.outputDeviceName.isEmpty() && opened.inputDeviceName.isEmpty())
        deviceManager.initialise(inputs, outputs, nullptr, true, preferredDefaultDeviceName, nullptr);

    if (settings != nullptr)
    {
        juce::MemoryBlock state;

        if (decodeState(settings->getValue(keys::gateState), state))
            processor->setStateInformation(state.getData(), (int)state.getSize());
    }

    player.setProcessor(processor.get());
}

void BCStandalonePluginHolder::savePluginState()
{
    if (settings == nullptr || processor == nullptr)
        return;

    juce::MemoryBlock state;
    processor->getStateInformation(state);

    // An empty state would replace a good stored one with nothing.
    if (state.getSize() > 0)
        settings->setValue(keys::gateState, state.toBase64Encoding());
}

bool BCStandalonePluginHolder::decodeState(const juce::String& text, juce::MemoryBlock& destData)
{
    const auto dot = text.indexOfChar('.');

    if (dot <= 0 || dot > 10)
        return false;

    const auto countText = text.substring(0, dot);
    const auto data = text.substring(dot + 1);

    if (!countText.containsOnly("0123456789") || !data.containsOnly(".+0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                    "abcdefghijklmnopqrstuvwxyz"))
        return false;

    const auto numBytes = countText.getLargeIntValue();

    if (numBytes <= 0 || numBytes > std::numeric_limits<int>::max() ||
        (numBytes * 8 + 5) / 6 != data.length())
        return false;

    return destData.fromBase64Encoding(text) && destData.getSize() == (size_t)numBytes;
}

void BCStandalonePluginHolder::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    emptyBuffer.setSize(device->getActiveInputChannels().countNumberOfSetBits(),
                        device->getCurrentBufferSizeSamples());
    emptyBuffer.clear();

    player.audioDeviceAboutToStart(device);
    player.setMidiOutput(deviceManager.getDefaultMidiOutput());
}

void BCStandalonePluginHolder::audioDeviceIOCallbackWithContext(
    const float* const* inputChannelData, int numInputChannels, float* const* outputChannelData,
    int numOutputChannels, int numSamples, const juce::AudioIODeviceCallbackContext& context)
{
    if (inputMuted.load(std::memory_order_relaxed))
    {
        emptyBuffer.clear();

        // Some devices (JACK after a buffer size change) deliver more than they announced; the
        // silent buffer is not read past its end: with no input channels the player feeds the
        // processor silence itself.
        if (numSamples <= emptyBuffer.getNumSamples())
        {
            inputChannelData = emptyBuffer.getArrayOfReadPointers();
            numInputChannels = juce::jmin(numInputChannels, emptyBuffer.getNumChannels());
        }
        else
        {
            inputChannelData = nullptr;
            numInputChannels = 0;
        }
    }

    player.audioDeviceIOCallbackWithContext(inputChannelData, numInputChannels, outputChannelData,
                                            numOutputChannels, numSamples, context);
}

void BCStandalonePluginHolder::audioDeviceStopped()
{
    player.setMidiOutput(nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize(0, 0);
}
