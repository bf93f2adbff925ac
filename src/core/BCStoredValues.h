#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

// Values read from a stored state or preset: absent is nullopt, and nothing read may be NaN, out of
// int range or otherwise unusable by the model.
class BCStoredValues
{
public:
    // Curve points read from a state or a preset are limited to this many. Nobody clicks that
    // many points; the limit keeps a broken count from hanging a load (the tree looks properties
    // up one by one, so the cost of a load grows with the square of the count).
    static constexpr int maxStoredPoints = 1024;

    // A stored element with more properties than this is not read. JUCE's writer looks each
    // attribute up among those written before it, so the time to write an element back grows with
    // the square of its properties: the bound keeps every later save prompt. The program itself
    // writes at most four per curve point (maxStoredPoints of them) plus a few dozen.
    static constexpr int maxStoredProperties = 2 * 4 * maxStoredPoints;

    // The tree that stored bytes from outside the program hold (a host's state blob, the preset
    // file), or an invalid tree when the bytes are refused, do not parse, have another root type
    // or hold an element with more than maxStoredProperties properties. Of a repeated property only
    // the first copy is kept.
    static juce::ValueTree readTree(const void* data, size_t numBytes, const juce::Identifier& type);

    static std::optional<double> number(const juce::ValueTree& tree, const juce::Identifier& id);

    // A NaN gives nullopt; anything else is limited to lo..hi, so the cast is always defined.
    static std::optional<int> integer(const juce::ValueTree& tree, const juce::Identifier& id, int lo,
                                      int hi);

    static std::optional<float> real(const juce::ValueTree& tree, const juce::Identifier& id);
    static std::optional<bool> flag(const juce::ValueTree& tree, const juce::Identifier& id);

    // A range from two stored ends (a missing start reads 0), the end never below the start;
    // nullopt when the end is missing or either end is NaN (the range constructors would quietly
    // turn a NaN end into the start).
    template <typename T>
    static std::optional<juce::Range<T>> range(const juce::ValueTree& tree, const juce::Identifier& min,
                                               const juce::Identifier& max)
    {
        const auto hi = number(tree, max);
        const auto lo = number(tree, min).value_or(0.0);
        if (!hi || std::isnan(*hi) || std::isnan(lo))
            return std::nullopt;

        const T start = std::is_same<T, float>::value ? (T)toFloat(lo) : (T)lo;
        const T end = std::is_same<T, float>::value ? (T)toFloat(*hi) : (T)*hi;
        return juce::Range<T>(start, juce::jmax(end, start));
    }

    // A double as a float, limited to the float range; NaN stays NaN.
    static float toFloat(double v);
};
