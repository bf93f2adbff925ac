/*
 * Turns the settings table into host parameters in table order, one for each setting with a valid
 * parameter ID; settings marked plugin-only are left out of the standalone build.
 */
#include "core/BCParameterLayout.h"

#include "core/BCPluginType.h"
#include "core/BCSettings.h"

BCParameterTree::Parameters BCParameterLayout::create()
{
    using Kind = BCSettings::Setting::Kind;

    BCParameterTree::Parameters parameters;
    for (const auto& s : BCSettings::all())
    {
        if (!s.parameterId.isValid() || (s.pluginOnly && BCPluginType::isStandalone()))
            continue;

        const juce::ParameterID id{s.parameterId.toString(), 1};
        // Toggles become bools, on when the default is at least 0.5; whole settings become ints
        // with truncated bounds; the rest become floats over minimum..maximum.
        if (s.kind == Kind::toggle)
            parameters.push_back(
                std::make_unique<juce::AudioParameterBool>(id, s.parameterName, s.defaultValue >= 0.5f));
        else if (s.kind == Kind::whole)
            parameters.push_back(std::make_unique<juce::AudioParameterInt>(
                id, s.parameterName, (int)s.minimum, (int)s.maximum, (int)s.defaultValue));
        else
            parameters.push_back(std::make_unique<juce::AudioParameterFloat>(
                id, s.parameterName, juce::NormalisableRange<float>(s.minimum, s.maximum), s.defaultValue));
    }
    return parameters;
}
