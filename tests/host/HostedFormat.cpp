#include "HostedFormat.h"

#include <cstdlib>

namespace
{
// Where the install put the plug-ins: the VST3 bundle, and the folder of LV2 bundles, which LV2_PATH
// names when set (JUCE's LV2 host does not read LV2_PATH itself; it is handed the folder).
juce::File vst3Bundle()
{
    return juce::File(SORVANI_VST3_BUNDLE);
}

juce::FileSearchPath lv2SearchPath()
{
    if (auto* path = std::getenv("LV2_PATH"); path != nullptr && *path != 0)
        return juce::FileSearchPath(juce::String(path).replaceCharacter(':', ';'));
    return juce::FileSearchPath(SORVANI_LV2_FOLDER);
}

juce::AudioPluginFormat* findFormat(juce::AudioPluginFormatManager& formats, const juce::String& name)
{
    for (auto* format : formats.getFormats())
        if (format->getName() == name)
            return format;
    return nullptr;
}

// JUCE's LV2 client stores the plug-in's blob as one Base64 literal under this key.
const juce::String lv2StateKey = juce::String(SORVANI_LV2_URI) + ":StateString> \"";

juce::Range<int> lv2StateLiteral(const juce::String& hostState)
{
    const auto start = hostState.indexOf(lv2StateKey);
    if (start < 0)
        return {};
    const auto begin = start + lv2StateKey.length();
    const auto end = hostState.indexOfChar(begin, '"');
    return end < 0 ? juce::Range<int>() : juce::Range<int>(begin, end);
}
} // namespace

const HostedFormat HostedFormat::vst3Format{Kind::vst3, "VST3", true};
const HostedFormat HostedFormat::lv2Format{Kind::lv2, "LV2", false};

std::unique_ptr<juce::AudioPluginInstance> HostedFormat::load(juce::AudioPluginFormatManager& formats,
                                                              double sampleRate, int blockSize,
                                                              juce::String& error) const
{
    auto* format = findFormat(formats, name);
    if (format == nullptr)
    {
        error = juce::String("no ") + name + " hosting compiled in";
        return {};
    }

    juce::String fileOrIdentifier;
    if (kind == Kind::vst3)
    {
        fileOrIdentifier = vst3Bundle().getFullPathName();
    }
    else
    {
        format->searchPathsForPlugins(lv2SearchPath(), true, false);
        fileOrIdentifier = SORVANI_LV2_URI;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile(types, fileOrIdentifier);
    if (types.isEmpty())
    {
        error = juce::String(name) + " host finds no plug-in at " + fileOrIdentifier;
        return {};
    }
    return formats.createPluginInstance(*types.getFirst(), sampleRate, blockSize, error);
}

juce::String HostedFormat::declaredVersion(const juce::PluginDescription& description) const
{
    if (kind == Kind::vst3)
        return description.version;

    // The release the bundle declares: doap:revision "x.y.z" in the plug-in's data.
    const auto search = lv2SearchPath();
    for (int i = 0; i < search.getNumPaths(); ++i)
    {
        for (const auto& ttl : search[i].findChildFiles(juce::File::findFiles, true, "*.ttl"))
        {
            const auto text = ttl.loadFileAsString();
            if (!text.contains("<" + description.fileOrIdentifier + ">"))
                continue;
            const auto revision = text.fromFirstOccurrenceOf("doap:revision \"", false, false);
            if (revision.isNotEmpty())
                return revision.upToFirstOccurrenceOf("\"", false, false);
        }
    }
    return {};
}

juce::MemoryBlock HostedFormat::unwrapState(const juce::MemoryBlock& hostState) const
{
    juce::MemoryBlock pluginState;
    if (kind == Kind::vst3)
    {
        // JUCE's VST3 host keeps the component's state as Base64 text in its own XML.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize()))
            if (auto* component = xml->getChildByName("IComponent"))
                pluginState.fromBase64Encoding(component->getAllSubText());
        return pluginState;
    }

    const auto text = hostState.toString();
    if (const auto literal = lv2StateLiteral(text); !literal.isEmpty())
        pluginState.fromBase64Encoding(text.substring(literal.getStart(), literal.getEnd()));
    return pluginState;
}

juce::MemoryBlock HostedFormat::wrapState(juce::AudioPluginInstance& instance,
                                          const juce::MemoryBlock& pluginState) const
{
    juce::MemoryBlock hostState;
    if (kind == Kind::vst3)
    {
        juce::XmlElement xml("VST3PluginState");
        xml.createNewChildElement("IComponent")->addTextElement(pluginState.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary(xml, hostState);
        return hostState;
    }

    // The LV2 host's state is a small Turtle document; the instance's own serves as the template.
    instance.getStateInformation(hostState);
    auto text = hostState.toString();
    const auto literal = lv2StateLiteral(text);
    jassert(!literal.isEmpty());
    text = text.replaceSection(literal.getStart(), literal.getLength(), pluginState.toBase64Encoding());
    hostState.replaceAll(text.toRawUTF8(), text.getNumBytesAsUTF8());
    return hostState;
}

// JUCE 7.0.5's LV2 host loads its lilv world again for every plug-in search, and lilv keeps what
// the earlier loads read until the process ends. The leak is JUCE's, in the test host only:
// the plug-in's own allocations stay checked.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:lilv_world_load_all\nleak:lilv_world_set_option\n";
}
