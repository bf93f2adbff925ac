#pragma once

#include "core/BCNotifier.h"

#include <juce_core/juce_core.h>

#include <vector>

class BCManager;

// Every setting that a host parameter, a preset or a learned MIDI command reaches, described once:
// the parameter layout, the parameter sync, the presets and the learned commands all read this
// table. A new setting is one more row.
class BCSettings
{
public:
    struct Setting
    {
        enum class Kind
        {
            real,   // a float parameter
            toggle, // on or off; the model reads 0 or 1
            whole   // an int parameter
        };

        Setting(juce::Identifier id, juce::String name, Kind k, float lo, float hi, float byDefault)
            : parameterId(id), parameterName(name), kind(k), minimum(lo), maximum(hi), defaultValue(byDefault)
        {
        }

        // ---- the host parameter; a null id for a setting without one
        juce::Identifier parameterId;
        juce::String parameterName;
        Kind kind;
        float minimum, maximum, defaultValue;
        // The standalone program has no such parameter and applies no preset's value for it.
        bool pluginOnly = false;

        // ---- the model, in its own units; nullptr where the model has no such value
        double (*read)(BCManager&) = nullptr;
        void (*write)(BCManager&, double) = nullptr;
        // A change from the user, the host's automation or a learned command, where it does more
        // than a load's write (a new grid moves the loop range onto it); nullptr where it does not.
        void (*edit)(BCManager&, double) = nullptr;
        // The parameter's value minus the model's: the grid and the loop length count from 1 as
        // parameters and from 0 in the model.
        int offset = 0;
        // The parameter and the model are kept in step (BCParameterSync). Tempo, host sync and
        // tension never reach the model.
        bool linked = false;
        // Holds the model object's lock for a read-modify-write, such as a toggle.
        BCNotifier::Change (*change)(BCManager&) = nullptr;

        // ---- the presets; a null attribute for a setting that presets leave alone
        juce::Identifier presetAttribute;
        // The attribute's place in a preset element, counted from 1: presets keep the order they
        // were always written in, with the loop range and the curve between (BCPresetSettings).
        int presetPlace = 0;

        // ---- the learned MIDI command; empty for none
        juce::String command;
        // The model value for a controller value 0..127; nullptr for a toggle that flips at 127.
        double (*fromController)(int value) = nullptr;

        // The model's lowest and highest value of a whole setting.
        int lowest() const { return (int)minimum - offset; }
        int highest() const { return (int)maximum - offset; }

        // The model's value as a parameter value, and a parameter value into the model.
        float parameterValue(BCManager& manager) const;
        void applyParameterValue(BCManager& manager, float value) const;

        // Runs the learned command for a controller value.
        void applyController(BCManager& manager, int value) const;

    private:
        void editModel(BCManager& manager, double value) const
        {
            (edit != nullptr ? edit : write)(manager, value);
        }
    };

    // In the order the host lists the parameters.
    static const std::vector<Setting>& all();

    // The setting with this preset place, or nullptr.
    static const Setting* atPresetPlace(int place);
};
