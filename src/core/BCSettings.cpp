/*
 * Builds the one table of settings and the conversions that carry a value between a host
 * parameter, a MIDI controller and the model. makeTable fills one row per setting with captureless
 * lambdas, stored as plain function pointers, that read and write the model through BCManager.
 * all() builds that table once and returns the same vector on every call. A parameter value enters
 * the model through applyParameterValue and a controller value through applyController. Both end
 * in editModel, which uses a row's edit where it has one, so a grid chosen this way also moves the
 * loop range.
 */
#include "core/BCSettings.h"

#include "core/BCManager.h"
#include "core/BCProcessor.h"
#include "core/BCTreeIdentifiers.h"

#include <atomic>
#include <cmath>

namespace
{
namespace ids = BCTreeIdentifiers;
using Kind = BCSettings::Setting::Kind;

// The switch point wherever a double becomes a toggle's state: 0.5 itself counts as on, and NaN as
// off, since any comparison with NaN is false.
bool isOn(double value)
{
    return value >= 0.5;
}

double unit(int controllerValue)
{
    // Maps controller 0..127 onto 0..1, computed in float and then widened: 127 gives 1.0, and 64
    // gives about 0.504.
    return (double)((float)controllerValue / 127.0f);
}

// The nearest whole value in lo..hi; a value that is no number gives lo.
int wholeWithin(double value, int lo, int hi)
{
    // For example, 1.6 within 0..2 gives 2 and -3 gives 0; an infinity gives lo, as NaN does.
    return std::isfinite(value) ? juce::roundToInt(juce::jlimit((double)lo, (double)hi, value)) : lo;
}

// A controller value as one of the whole steps 0..steps.
double stepOf(int controllerValue, float steps)
{
    // Scales to 0..steps and truncates. With steps 11, controller 0 gives (int)1 - 1 = 0, 64 gives
    // (int)6.54 - 1 = 5, and 127 gives (int)12 - 1 = 11, so only 127 reaches the top step.
    return (double)((int)((float)controllerValue / 127.0f * steps + 1.0f) - 1);
}

// Rows are pushed in the order all() hands them out; each lambda captures nothing, so it converts
// to the Setting's function pointer.
std::vector<BCSettings::Setting> makeTable()
{
    using S = BCSettings::Setting;
    std::vector<S> table;

    S dryWet{ids::dryWetAtt, BCGlobal::drywetID, Kind::real, 0.0f, 1.0f, BCGlobal::dryWetDefault};
    dryWet.read = [](BCManager& m) { return (double)m.dryWet.snapshot().dryWetAmount; };
    dryWet.write = [](BCManager& m, double v) { m.dryWet.setDryWet((float)v); };
    dryWet.linked = true;
    dryWet.presetAttribute = ids::dryWetAtt;
    // Preset places follow the preset element's order, not the table's: dry/wet is first there,
    // smooth third.
    dryWet.presetPlace = 1;
    dryWet.command = BCGlobal::drywetID;
    dryWet.fromController = unit;
    table.push_back(dryWet);

    S smooth{ids::smoothAtt, BCGlobal::smootherID, Kind::real, 0.0f, 1.0f, BCGlobal::smoothDefault};
    smooth.read = [](BCManager& m) { return (double)m.panner.snapshot().smooth; };
    smooth.write = [](BCManager& m, double v) { m.panner.setSmooth((float)v); };
    smooth.linked = true;
    smooth.presetAttribute = ids::smoothAtt;
    smooth.presetPlace = 3;
    smooth.command = BCGlobal::smootherID;
    smooth.fromController = unit;
    table.push_back(smooth);

    // Nothing follows the tension; its learned command does nothing.
    table.push_back({ids::tensionAtt, BCGlobal::tensionID, Kind::real, 0.0f, 1.0f, BCGlobal::tensionDefault});

    S byPass{ids::byPassAtt, BCGlobal::byPassToggleID, Kind::toggle, 0.0f, 1.0f, 1.0f};
    byPass.read = [](BCManager& m) { return (double)m.dryWet.snapshot().byPassActive; };
    byPass.write = [](BCManager& m, double v) { m.dryWet.setByPassActive(isOn(v)); };
    byPass.linked = true;
    // With no fromController, the learned command flips bypass only at 127, inside
    // dryWet.change().
    byPass.change = [](BCManager& m) { return m.dryWet.change(); };
    byPass.presetAttribute = ids::byPassAtt;
    byPass.presetPlace = 2;
    byPass.command = BCGlobal::byPassToggleID;
    table.push_back(byPass);

    S complexity{ids::complexModeAtt, BCGlobal::complexityID, Kind::whole, 0.0f, 2.0f, 1.0f};
    complexity.read = [](BCManager& m) { return (double)m.curve.settings().complexity; };
    complexity.write = [](BCManager& m, double v)
    { m.curve.setComplexity((BCComplexity)wholeWithin(v, 0, 2)); };
    complexity.linked = true;
    complexity.command = BCGlobal::complexityID;
    // Splits the controller into thirds: 0..41 gives 0, 42..79 gives 1, and 80..127 gives 2.
    complexity.fromController = [](int v) { return v < 42 ? 0.0 : v < 80 ? 1.0 : 2.0; };
    table.push_back(complexity);

    S keyLock{ids::keyLockAtt, BCGlobal::keyLockID, Kind::toggle, 0.0f, 1.0f, 0.0f};
    keyLock.read = [](BCManager& m) { return (double)m.curve.settings().lockActive; };
    keyLock.write = [](BCManager& m, double v) { m.curve.setLockActive(isOn(v)); };
    keyLock.linked = true;
    keyLock.change = [](BCManager& m) { return m.curve.change(); };
    keyLock.command = BCGlobal::keyLockID;
    table.push_back(keyLock);

    S infinity{ids::InfinityButtonAtt, BCGlobal::infinityToggleID, Kind::toggle, 0.0f, 1.0f, 0.0f};
    infinity.read = [](BCManager& m) { return (double)m.sequencer.snapshot().infinityActive; };
    infinity.write = [](BCManager& m, double v) { m.sequencer.setInfinityActive(isOn(v)); };
    infinity.linked = true;
    infinity.change = [](BCManager& m) { return m.sequencer.change(); };
    infinity.presetAttribute = ids::InfinityButtonAtt;
    infinity.presetPlace = 13;
    infinity.command = BCGlobal::infinityToggleID;
    table.push_back(infinity);

    S steps{ids::InfinityCounterAtt, BCGlobal::infinityCounterID, Kind::whole, 1.0f, 64.0f, 1.0f};
    steps.read = [](BCManager& m) { return (double)m.sequencer.snapshot().infinitySteps; };
    // Rounded and clamped to 1..64 before the narrowing cast, so 300.0 becomes 64 instead of
    // wrapping past 255 in the unsigned char.
    steps.write = [](BCManager& m, double v)
    { m.sequencer.setInfinitySteps((unsigned char)juce::jlimit(1, 64, juce::roundToInt(v))); };
    steps.linked = true;
    steps.presetAttribute = ids::InfinityCounterAtt;
    steps.presetPlace = 14;
    steps.command = BCGlobal::infinityCounterID;
    // Integer arithmetic: 0 gives 1, 64 gives 4032 / 127 + 1 = 32, and 127 gives 64.
    steps.fromController = [](int v) { return (double)(63 * v / 127 + 1); };
    table.push_back(steps);

    S curveTool{ids::editorToolsAtt, BCGlobal::curveSelectorID, Kind::whole, 0.0f, 2.0f, 1.0f};
    curveTool.read = [](BCManager& m) { return (double)m.curve.settings().selectedCurve; };
    curveTool.write = [](BCManager& m, double v)
    { m.curve.setSelectedCurve((BCCurve::Point::Type)wholeWithin(v, 0, 2)); };
    curveTool.linked = true;
    curveTool.command = BCGlobal::curveSelectorID;
    // Integer division: 0..63 give 0, 64..126 give 1, and only 127 gives 2.
    curveTool.fromController = [](int v) { return (double)(2 * v / 127); };
    table.push_back(curveTool);

    // The parameter counts 1..12 with default 8 while the model holds 0..11, hence offset 1:
    // parameter 8 is model grid 7.
    S grid{ids::gridQuantizationAtt, BCGlobal::quantizationID, Kind::whole, 1.0f, 12.0f, 8.0f};
    grid.read = [](BCManager& m) { return (double)m.sequencer.snapshot().gridQuantization; };
    grid.write = [](BCManager& m, double v) { m.sequencer.setGridQuantization(juce::roundToInt(v)); };
    // write keeps the loop range where it is; edit, reached through editModel, also snaps the
    // range onto the new grid. setGridQuantization clamps whatever roundToInt gives.
    grid.edit = [](BCManager& m, double v) { m.sequencer.chooseGridQuantization(juce::roundToInt(v)); };
    grid.offset = 1;
    grid.linked = true;
    grid.presetAttribute = ids::gridQuantizationAtt;
    grid.presetPlace = 11;
    grid.command = BCGlobal::quantizationID;
    // Already in model units (0..11), so no offset is taken off controller values.
    grid.fromController = [](int v) { return stepOf(v, 11.0f); };
    table.push_back(grid);

    S loopLength{ids::loopLengthAtt, BCGlobal::sequencerLenghtID, Kind::whole, 1.0f, 9.0f, 5.0f};
    loopLength.read = [](BCManager& m) { return (double)m.playhead.snapshot().loopLength; };
    // Clamped to the model's 0..count - 1 before the cast; parameter 1..9 arrives here as 0..8
    // once the offset is taken off, and stepOf(v, 8) gives the same 0..8.
    loopLength.write = [](BCManager& m, double v)
    { m.playhead.setLoopLength((BCLoopLength)juce::jlimit(0, BCLoopLengths::count - 1, juce::roundToInt(v))); };
    loopLength.offset = 1;
    loopLength.linked = true;
    loopLength.presetAttribute = ids::loopLengthAtt;
    loopLength.presetPlace = 6;
    loopLength.command = BCGlobal::sequencerLenghtID;
    loopLength.fromController = [](int v) { return stepOf(v, 8.0f); };
    table.push_back(loopLength);

    S snap{ids::snapToGridButtonAtt, BCGlobal::snapToGridID, Kind::toggle, 0.0f, 1.0f, 1.0f};
    snap.read = [](BCManager& m) { return (double)m.sequencer.snapshot().gridQuantizationActive; };
    snap.write = [](BCManager& m, double v) { m.sequencer.setGridQuantizationActive(isOn(v)); };
    snap.linked = true;
    snap.change = [](BCManager& m) { return m.sequencer.change(); };
    snap.presetAttribute = ids::snapToGridButtonAtt;
    snap.presetPlace = 12;
    snap.command = BCGlobal::snapToGridID;
    table.push_back(snap);

    S threshold{ids::thresholdSliderAtt, BCGlobal::thresholdID, Kind::real, 0.0f, 1.0f, 1.0f};
    threshold.read = [](BCManager& m) { return (double)m.panner.snapshot().threshold; };
    threshold.write = [](BCManager& m, double v) { m.panner.setThreshold((float)v); };
    threshold.linked = true;
    threshold.presetAttribute = ids::thresholdSliderAtt;
    threshold.presetPlace = 4;
    threshold.command = BCGlobal::thresholdID;
    threshold.fromController = unit;
    table.push_back(threshold);

    S reverse{ids::thresholdReverseButtonAtt, BCGlobal::reverseThresholdID, Kind::toggle, 0.0f, 1.0f, 0.0f};
    reverse.read = [](BCManager& m) { return (double)m.panner.snapshot().reverseThresholdActive; };
    reverse.write = [](BCManager& m, double v) { m.panner.setReverseThresholdActive(isOn(v)); };
    reverse.linked = true;
    reverse.change = [](BCManager& m) { return m.panner.change(); };
    reverse.presetAttribute = ids::thresholdReverseButtonAtt;
    reverse.presetPlace = 5;
    reverse.command = BCGlobal::reverseThresholdID;
    table.push_back(reverse);

    S link{ids::linkRangeButtonAtt, BCGlobal::rangeValuesLinkID, Kind::toggle, 0.0f, 1.0f, 0.0f};
    link.read = [](BCManager& m) { return (double)m.curve.settings().linkRangeActive; };
    link.write = [](BCManager& m, double v) { m.curve.setLinkRangeValuesActive(isOn(v)); };
    link.linked = true;
    link.change = [](BCManager& m) { return m.curve.change(); };
    link.command = BCGlobal::rangeValuesLinkID;
    table.push_back(link);

    // The tempo the playhead played at is stored with a preset but never taken from one.
    S tempo{ids::bpmSliderAtt, "bpm", Kind::real, 10.0f, 999.0f, 120.0f};
    // Read only: without write, neither a parameter nor a command ever applies this row, and
    // without linked the parameter is not kept in step with the model.
    tempo.read = [](BCManager& m) { return m.playhead.snapshot().bpm; };
    tempo.presetAttribute = ids::bpm;
    tempo.presetPlace = 9;
    table.push_back(tempo);

    S sync{ids::syncToHostAtt, "Synch to Host", Kind::toggle, 0.0f, 1.0f, 1.0f};
    sync.pluginOnly = true;
    sync.read = [](BCManager& m) { return (double)m.playhead.snapshot().syncToHost; };
    sync.write = [](BCManager& m, double v) { m.playhead.setSyncToHost(isOn(v), true); };
    sync.presetAttribute = ids::syncToHostAtt;
    sync.presetPlace = 8;
    table.push_back(sync);

    // Below 60 the wet signal is sent across.
    S across{{}, {}, Kind::toggle, 0.0f, 1.0f, 0.0f};
    // No parameter id, name or preset attribute: only the learned command reaches this row, and
    // controller values 60..127 switch it off.
    across.read = [](BCManager& m) { return (double)m.dryWet.snapshot().acrossActive; };
    across.write = [](BCManager& m, double v) { m.dryWet.setAcrossActive(isOn(v)); };
    across.command = BCGlobal::byPassAcrossID;
    across.fromController = [](int v) { return v < 60 ? 1.0 : 0.0; };
    table.push_back(across);

    return table;
}
} // namespace

const std::vector<BCSettings::Setting>& BCSettings::all()
{
    // A function-local static, built on the first call, and the language makes that build happen
    // once even across threads. Every later call, and every pointer atPresetPlace returns, refers
    // to this same vector for the rest of the program.
    static const auto table = makeTable();
    return table;
}

const BCSettings::Setting* BCSettings::atPresetPlace(int place)
{
    // A linear search that returns the first match. A place no row has gives nullptr, while 0
    // matches the first row left without a place, which is tension.
    for (const auto& s : all())
        if (s.presetPlace == place)
            return &s;
    return nullptr;
}

float BCSettings::Setting::parameterValue(BCManager& manager) const
{
    // Needs read. The offset turns model units into the parameter's: grid 7 becomes 8.0.
    return (float)(read(manager) + offset);
}

void BCSettings::Setting::applyParameterValue(BCManager& manager, float value) const
{
    // A toggle gets 1 from 0.5 and above. A whole value is rounded, then has the offset taken off,
    // so grid parameter 8.4 becomes 8 and then model 7. A real value passes as it is. All three go
    // through editModel, which needs edit or write.
    if (kind == Kind::toggle)
        editModel(manager, isOn(value) ? 1.0 : 0.0);
    else if (kind == Kind::whole)
        editModel(manager, (double)(juce::roundToInt(value) - offset));
    else
        editModel(manager, (double)value);
}

void BCSettings::Setting::applyController(BCManager& manager, int value) const
{
    // Rows the model never takes values from, such as tension and tempo, ignore commands.
    if (write == nullptr)
        return;

    if (fromController != nullptr)
    {
        // The mapped value also goes through editModel, so a learned grid command moves the loop
        // range too.
        editModel(manager, fromController(value));
        return;
    }

    // A toggle flips at 127, reading and writing inside one change of its object, so that a change
    // from the interface in between is not lost.
    if (value == 127 && change != nullptr)
    {
        // changing holds the lock until the closing brace. Values 0..126 leave a toggle as it is,
        // and a row with neither fromController nor change does nothing.
        const auto changing = change(manager);
        editModel(manager, isOn(read(manager)) ? 0.0 : 1.0);
    }
}
