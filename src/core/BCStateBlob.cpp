#include "core/BCStateBlob.h"

#include "core/BCState.h"
#include "core/BCTreeIdentifiers.h"

#include <cmath>

void BCStateBlob::write(const juce::ValueTree& tree, juce::MemoryBlock& destData)
{
    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, destData);
}

juce::ValueTree BCStateBlob::read(const void* data, int sizeInBytes,
                                  juce::AudioProcessorValueTreeState& parameters)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != magic)
        return {};

    // The length counts the text without its terminator; a block shorter than it says is cut off.
    const auto length = (juce::int64)juce::ByteOrder::littleEndianInt(bytes + 4);
    if (length <= 0 || length > (juce::int64)sizeInBytes - 8)
        return {};

    auto tree = BCState::readStoredTree(bytes + 8, (size_t)length, type);
    if (!tree.isValid())
        return {};

    // A parameter value that is no number keeps the parameter's current value; the parameter tree
    // limits every other value to the parameter's range.
    using BCTreeIdentifiers::paramId, BCTreeIdentifiers::paramType, BCTreeIdentifiers::paramValue;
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
