#include "BCParameterLayout.h"

#include "BCGlobal.h"
#include "BCPluginType.h"
#include "BCTreeIdentifiers.h"

juce::AudioProcessorValueTreeState::ParameterLayout BCParameterLayout::create()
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
    if (!BCPluginType::isStandalone())
        layout.add(
            std::make_unique<AudioParameterBool>(ParameterID{ids::syncToHostAtt, 1}, "Synch to Host", true));
    return layout;
}
