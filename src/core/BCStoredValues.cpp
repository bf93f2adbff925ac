/*
 * Turns stored XML into a value tree and reads typed values out of trees. readTree parses the
 * bytes, checks the root tag and the per-node property limit, then keeps only the first copy of
 * each repeated property. For a missing property the accessors return an empty optional, and the
 * numeric ones also do so for NaN.
 */
#include "core/BCStoredValues.h"

#include "core/BCOutsideXml.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
bool isWithinStoredLimits(const juce::ValueTree& tree)
{
    // Checked recursively: a single node over the limit rejects the whole tree.
    if (tree.getNumProperties() > BCStoredValues::maxStoredProperties)
        return false;

    for (const auto& child : tree)
        if (!isWithinStoredLimits(child))
            return false;
    return true;
}

// JUCE's reader keeps every copy of a repeated attribute, its tree reads the first copy and its
// writer keeps the last: only the first copy stays, so that what is read is what is written back.
// Names are pooled, so their text pointers tell them apart.
void dropRepeatedProperties(juce::ValueTree& tree)
{
    std::unordered_set<const void*> seen;
    std::vector<std::pair<juce::Identifier, juce::var>> firstCopies;
    bool repeated = false;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName(i);
        if (seen.insert(name.getCharPointer().getAddress()).second)
            firstCopies.emplace_back(name, tree.getProperty(name));
        else
            repeated = true;
    }

    // The tree is rebuilt only when a duplicate was found, so the first copies keep their order.
    if (repeated)
    {
        tree.removeAllProperties(nullptr);
        for (const auto& [name, value] : firstCopies)
            tree.setProperty(name, value, nullptr);
    }

    for (auto child : tree)
        dropRepeatedProperties(child);
}
} // namespace

juce::ValueTree BCStoredValues::readTree(const void* data, size_t numBytes, const juce::Identifier& type)
{
    const auto xml = BCOutsideXml::parse(data, numBytes);
    // A parse failure or a root of another tag gives an invalid tree.
    if (xml == nullptr || !xml->hasTagName(type.toString()))
        return {};

    auto tree = juce::ValueTree::fromXml(*xml);
    if (!isWithinStoredLimits(tree))
        return {};

    dropRepeatedProperties(tree);
    return tree;
}

std::optional<double> BCStoredValues::number(const juce::ValueTree& tree, const juce::Identifier& id)
{
    if (const auto* v = tree.getPropertyPointer(id))
        return (double)*v;
    return std::nullopt;
}

std::optional<int> BCStoredValues::integer(const juce::ValueTree& tree, const juce::Identifier& id, int lo,
                                           int hi)
{
    const auto n = number(tree, id);
    if (!n || std::isnan(*n))
        return std::nullopt;
    // Out-of-range values are clamped, not rejected: a stored 300 read with hi 255 gives 255. The
    // cast then truncates, so 2.9 gives 2, and an infinity gives lo or hi.
    return (int)juce::jlimit((double)lo, (double)hi, *n);
}

float BCStoredValues::toFloat(double v)
{
    // Infinities and values beyond float range become the largest finite float of their sign, so
    // the cast cannot overflow. NaN passes through unchanged.
    constexpr auto biggest = (double)std::numeric_limits<float>::max();
    return std::isnan(v) ? std::numeric_limits<float>::quiet_NaN()
                         : (float)juce::jlimit(-biggest, biggest, v);
}

std::optional<float> BCStoredValues::real(const juce::ValueTree& tree, const juce::Identifier& id)
{
    const auto n = number(tree, id);
    // Here NaN counts as absent, while number returns it.
    if (!n || std::isnan(*n))
        return std::nullopt;
    return toFloat(*n);
}

std::optional<bool> BCStoredValues::flag(const juce::ValueTree& tree, const juce::Identifier& id)
{
    if (const auto* v = tree.getPropertyPointer(id))
        return (bool)*v;
    return std::nullopt;
}
