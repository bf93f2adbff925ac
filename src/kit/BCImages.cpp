#include "kit/BCImages.h"

#include <BinaryData.h>

BCImages& BCImages::images()
{
    static BCImages instance;
    return instance;
}

juce::Drawable* BCImages::get(const juce::String& name)
{
    auto& table = images();
    const auto found = table.map.find(name);

    if (found != table.map.end() && found->second != nullptr)
        return found->second.get();

    jassertfalse; // every name the program asks for should be drawn and decodable
    return &table.emptyImage;
}

BCImages::Map BCImages::loadEmbeddedImages()
{
    Map result;
    result.max_load_factor(1.0f);

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name(BinaryData::namedResourceList[i]);

        // The font and anything else that is not an image stays out of the table.
        if (!name.endsWithIgnoreCase("_svg") && !name.endsWithIgnoreCase("_png"))
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource(BinaryData::namedResourceList[i], size);
        result[name.dropLastCharacters(4)] = juce::Drawable::createFromImageData(data, (size_t)size);
    }

    return result;
}
