/*
 * Captures the model's settings into a preset element and applies them back. Both directions walk
 * the attribute places from 1 up to the highest place in use. A place is the loop range, the
 * curve, or a BCSettings entry found by atPresetPlace; a place with none of these is skipped.
 * capture converts each value by its setting's kind, and apply reads it back by kind, leaving out
 * any attribute that gives no usable value.
 */
#include "core/BCPresetSettings.h"

#include "core/BCManager.h"
#include "core/BCPluginType.h"
#include "core/BCQuickPresets.h"
#include "core/BCSettings.h"
#include "core/BCState.h"
#include "core/BCStateTree.h"
#include "core/BCStoredValues.h"
#include "core/BCTreeIdentifiers.h"

#include <algorithm>

namespace ids = BCTreeIdentifiers;

namespace
{
using Setting = BCSettings::Setting;

int lastPlace()
{
    // Seeded with the two fixed places, so the loop range and the curve are walked even when every
    // BCSettings place lies below them.
    int last = std::max(BCPresetSettings::loopRangePlace, BCPresetSettings::curvePlace);
    for (const auto& s : BCSettings::all())
        last = std::max(last, s.presetPlace);
    return last;
}

juce::var storedValue(const Setting& s, double value)
{
    switch (s.kind)
    {
        // Toggles are stored as bools split at 0.5 (0.7 stores true), and whole numbers are
        // truncated (3.9 stores 3).
        case Setting::Kind::toggle: return value >= 0.5;
        case Setting::Kind::whole: return (int)value;
        case Setting::Kind::real: break;
    }
    return value;
}

// The stored value in the model's units, or nullopt when the preset has none that can be used.
std::optional<double> readStored(const Setting& s, const juce::ValueTree& preset)
{
    const auto& id = s.presetAttribute;
    switch (s.kind)
    {
        case Setting::Kind::toggle:
            if (const auto v = BCStoredValues::flag(preset, id))
                return *v ? 1.0 : 0.0;
            return std::nullopt;
        case Setting::Kind::whole:
            // Bounded by the setting's own lowest and highest values.
            if (const auto v = BCStoredValues::integer(preset, id, s.lowest(), s.highest()))
                return (double)*v;
            return std::nullopt;
        case Setting::Kind::real: break;
    }
    if (const auto v = BCStoredValues::real(preset, id))
        return (double)*v;
    return std::nullopt;
}
} // namespace

BCPresetSettings::BCPresetSettings(BCState& owner) : state(owner)
{
}

void BCPresetSettings::capture(juce::ValueTree& preset, int quickChoice)
{
    auto& manager = state.manager;

    // Attributes go in by place, the order presets were always written in.
    preset.setProperty(ids::quickPresetComboSelected,
                       quickChoice == 0 ? BCQuickPresetChoice::none : quickChoice, nullptr);

    // Walking places in ascending order fixes the order in which the attributes are written.
    for (int place = 1, last = lastPlace(); place <= last; ++place)
    {
        if (place == loopRangePlace)
        {
            const auto loopRange = manager.playhead.snapshot().loopRange;
            preset.setProperty(ids::loopRangeMin, loopRange.getStart(), nullptr);
            preset.setProperty(ids::loopRangeMax, loopRange.getEnd(), nullptr);
        }
        else if (place == curvePlace)
        {
            BCStateTree::writeCurve(manager.curve, preset, nullptr);
        }
        else if (const auto* s = BCSettings::atPresetPlace(place))
        {
            // The model's value is read through the setting and converted by its kind before it is
            // stored.
            preset.setProperty(s->presetAttribute, storedValue(*s, s->read(manager)), nullptr);
        }
    }
}

void BCPresetSettings::apply(const juce::ValueTree& preset)
{
    // A setting the element lacks stays as it is.
    auto& manager = state.manager;

    for (int place = 1, last = lastPlace(); place <= last; ++place)
    {
        if (place == loopRangePlace)
        {
            if (const auto v = BCStoredValues::range<double>(preset, ids::loopRangeMin, ids::loopRangeMax))
                manager.playhead.setLoopRange(*v);
        }
        else if (place == curvePlace)
        {
            state.tree.loadCurve(preset, false);
        }
        else if (const auto* s = BCSettings::atPresetPlace(place))
        {
            // Settings that cannot be written are skipped, and so are plug-in-only settings in the
            // standalone program.
            if (s->write == nullptr || (s->pluginOnly && BCPluginType::isStandalone()))
                continue;
            if (const auto v = readStored(*s, preset))
                s->write(manager, *v);
        }
    }
}
