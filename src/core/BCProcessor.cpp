#include "core/BCProcessor.h"

#include "core/BCParameterLayout.h"
#include "core/BCPluginType.h"

BCProcessor::BCProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , parameters(*this, &undoManager, stateType, BCParameterLayout::create(), gate)
    , manager(*this)
    , playhead(&manager.playhead)
{
    // A new instance pans from the start, whether or not a window ever opens, and a state saved at
    // once holds what it plays. A host's state set after this replaces it.
    manager.state.takeFallbacks();
    hostState.keepBuiltTree();

    built = true;
    // What the members posted while they were being built goes now.
    gate->open();
}

BCProcessor::~BCProcessor()
{
    // From here on nothing of this object runs on the message thread; a callback running at this
    // moment is waited for, and it never waits for this thread.
    gate->close();
}

bool BCProcessor::isStandalone()
{
    return BCPluginType::isStandalone();
}

void BCProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int channels = getTotalNumOutputChannels();
    wetCopy.setSize(channels, juce::jlimit(0, maxPreparedBlockSize, maximumExpectedSamplesPerBlock));
    manager.panner.setNumChannels(channels);
    playhead->setSampleRate(sampleRate);

    auto& midiOut = manager.midiOut;
    const juce::ScopedLock sl(midiOut.lock);
    midiOut.outBuffer.ensureSize(midiOutReserve);
}

void BCProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    audioCallback.process(buffer, midiMessages);
}

bool BCProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

void BCProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    hostState.get(destData);
}

void BCProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    hostState.set(data, sizeInBytes);
}

void BCProcessor::takeInPendingState()
{
    if (built)
        hostState.takeInPending();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BCProcessor();
}
