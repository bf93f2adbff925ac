#include "BCProcessor.h"

#include "BCEditor.h"
#include "BCOutsideXml.h"
#include "BCTreeIdentifiers.h"

#include <cmath>
#include <optional>

namespace
{
// Lets a host thread work on the state tree: the message thread does nothing meanwhile.
class MessageThreadAccess
{
public:
    MessageThreadAccess()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        if (mm != nullptr && !mm->currentThreadHasLockedMessageManager())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;
};
} // namespace

BCProcessor::BCProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , parameters(*this, &undoManager, stateType, createParameterLayout())
    , manager(*this)
    , playhead(&manager.playhead)
{
}

BCProcessor::~BCProcessor() = default;

bool BCProcessor::isStandalone()
{
    return juce::PluginHostType::jucePlugInClientCurrentWrapperType ==
           juce::AudioProcessor::wrapperType_Standalone;
}

const juce::String BCProcessor::stateType{"PARAMETERS"};

juce::AudioProcessorValueTreeState::ParameterLayout BCProcessor::createParameterLayout()
{
    namespace ids = BCTreeIdentifiers;
    using juce::AudioParameterBool;
    using juce::AudioParameterFloat;
    using juce::AudioParameterInt;
    using juce::ParameterID;

    const juce::NormalisableRange<float> unit(0.0f, 1.0f);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::dryWetAtt, 1}, BCGlobal::drywetID, unit,
                                                     BCGlobal::dryWetDefault));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::smoothAtt, 1}, BCGlobal::smootherID,
                                                     unit, BCGlobal::smoothDefault));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::tensionAtt, 1}, BCGlobal::tensionID,
                                                     unit, BCGlobal::tensionDefault));
    layout.add(
        std::make_unique<AudioParameterBool>(ParameterID{ids::byPassAtt, 1}, BCGlobal::byPassToggleID, true));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::complexModeAtt, 1},
                                                   BCGlobal::complexityID, 0, 2, 1));
    layout.add(
        std::make_unique<AudioParameterBool>(ParameterID{ids::keyLockAtt, 1}, BCGlobal::keyLockID, false));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::InfinityButtonAtt, 1},
                                                    BCGlobal::infinityToggleID, false));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::InfinityCounterAtt, 1},
                                                   BCGlobal::infinityCounterID, 1, 64, 1));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::editorToolsAtt, 1},
                                                   BCGlobal::curveSelectorID, 0, 2, 1));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::gridQuantizationAtt, 1},
                                                   BCGlobal::quantizationID, 1, 12, 8));
    layout.add(std::make_unique<AudioParameterInt>(ParameterID{ids::loopLengthAtt, 1},
                                                   BCGlobal::sequencerLenghtID, 1, 9, 5));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::snapToGridButtonAtt, 1},
                                                    BCGlobal::snapToGridID, true));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::thresholdSliderAtt, 1},
                                                     BCGlobal::thresholdID, unit, 1.0f));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::thresholdReverseButtonAtt, 1},
                                                    BCGlobal::reverseThresholdID, false));
    layout.add(std::make_unique<AudioParameterBool>(ParameterID{ids::linkRangeButtonAtt, 1},
                                                    BCGlobal::rangeValuesLinkID, false));
    layout.add(std::make_unique<AudioParameterFloat>(ParameterID{ids::bpmSliderAtt, 1}, "bpm",
                                                     juce::NormalisableRange<float>(10.0f, 999.0f), 120.0f));
    if (!isStandalone())
        layout.add(
            std::make_unique<AudioParameterBool>(ParameterID{ids::syncToHostAtt, 1}, "Synch to Host", true));
    return layout;
}

void BCProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int channels = getTotalNumOutputChannels();
    wetCopy.setSize(channels, juce::jmax(0, maximumExpectedSamplesPerBlock));
    manager.panner.setNumChannels(channels);
    playhead->setSampleRate(sampleRate);
}

void BCProcessor::processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
}

bool BCProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorEditor* BCProcessor::createEditor()
{
    return new BCEditor(*this);
}

void BCProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const MessageThreadAccess access;
    manager.state.saveState();

    // copyState writes the parameters' current values into the tree first: the tree's own timer
    // may not have run since the last change.
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary(*xml, destData);
}

juce::ValueTree BCProcessor::readStateBlock(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != stateMagic)
        return {};

    // The length counts the text without its terminator; a block shorter than it says is cut off.
    const auto length = (juce::int64)juce::ByteOrder::littleEndianInt(bytes + 4);
    if (length <= 0 || length > (juce::int64)sizeInBytes - 8)
        return {};

    const auto xml = BCOutsideXml::parse(bytes + 8, (size_t)length);
    if (xml == nullptr || !xml->hasTagName(stateType))
        return {};

    auto tree = juce::ValueTree::fromXml(*xml);

    // A parameter value that is no number keeps the parameter's current value; the parameter tree
    // limits every other value to the parameter's range.
    static const juce::Identifier paramType{"PARAM"}, paramId{"id"}, paramValue{"value"};
    for (auto child : tree)
    {
        if (!child.hasType(paramType) || !child.hasProperty(paramValue))
            continue;

        if (auto* parameter = parameters.getParameter(child.getProperty(paramId).toString()))
            if (!std::isfinite((double)child.getProperty(paramValue)))
                child.setProperty(paramValue, parameter->convertFrom0to1(parameter->getValue()), nullptr);
    }
    return tree;
}

void BCProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    auto tree = readStateBlock(data, sizeInBytes);
    if (!tree.isValid())
        return;

    const MessageThreadAccess access;

    // Assigned, not replaced through the parameter tree: the undo history stays.
    parameters.state = tree;
    manager.state.loadState();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BCProcessor();
}
