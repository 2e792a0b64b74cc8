/*
 * Reshapes, compares, migrates and merges modulation routing trees. Connections are read from a
 * synth-wide list directly below the root; a tree that instead holds VOICE children must first be
 * normalised, which the comparison does itself but migration and merging do not. A comparison
 * reduces both routings to maps of amounts, so child order, timestamps and version marks do not
 * count. Migration writes into the caller's tree, while normalising and merging return new trees.
 * No state is kept between calls, and edits are made without an undo manager.
 */
#include "presets/PresetModulation.h"

#include "common/FloatTolerance.h"
#include "presets/ParameterTreeValues.h"

#include <cmath>
#include <limits>

namespace zyo
{
namespace
{
const juce::Identifier systemType { "MODULATION_SYSTEM" };
const juce::Identifier connectionsType { "MODULATION_CONNECTIONS" };
const juce::Identifier connectionType { "CONNECTION" };
const juce::Identifier versionProperty { "version" };
const juce::Identifier numConnectionsProperty { "numConnections" };
const juce::Identifier timestampProperty { "timestamp" };
const juce::Identifier sourceIdProperty { "sourceId" };
const juce::Identifier targetIdProperty { "targetId" };
const juce::Identifier amountProperty { "amount" };
// The modulation matrix leaves out connections with amounts from this size on.
constexpr float refusedAmount = 1.0e30f;

// Builds a new list on each call, because ValueTree handles share their node and a node can have
// only one parent.
juce::ValueTree emptyConnectionList()
{
    juce::ValueTree list (connectionsType);
    list.setProperty (versionProperty, juce::String ("1.0"), nullptr);
    list.setProperty (numConnectionsProperty, 0, nullptr);
    return list;
}

juce::int64 now()
{
    return juce::Time::currentTimeMillis();
}
} // namespace

juce::ValueTree PresetModulation::createEmptyModulationState()
{
    juce::ValueTree state (systemType);
    state.appendChild (emptyConnectionList(), nullptr);
    return state;
}

juce::ValueTree PresetModulation::normaliseModulationState (const juce::ValueTree& routing)
{
    if (! routing.isValid())
        return createEmptyModulationState();

    // A list directly below the root takes precedence over VOICE children. The copy keeps the
    // caller's tree apart from later edits to the result.
    if (routing.getChildWithName (connectionsType).isValid())
        return routing.createCopy();

    for (const auto& child : routing)
    {
        // A VOICE child without a voiceIndex reads as -1, so it is not taken for voice 0.
        if (! child.hasType ("VOICE") || (int) child.getProperty ("voiceIndex", -1) != 0)
            continue;

        juce::ValueTree result (systemType);
        const auto list = child.getChildWithName (connectionsType);
        // Copied because the list still belongs to the voice node and cannot have a second parent.
        result.appendChild (list.isValid() ? list.createCopy() : emptyConnectionList(), nullptr);
        return result;
    }

    return createEmptyModulationState();
}

PresetModulation::AmountMap PresetModulation::collectConnectionAmounts (const juce::ValueTree& routing)
{
    AmountMap amounts;
    const auto list = routing.getChildWithName (connectionsType);

    for (const auto& connection : list)
    {
        if (! connection.hasType (connectionType))
            continue;

        const auto amount = (float) (double) connection.getProperty (amountProperty, 0.0);

        // Amounts the routing refuses (not finite, or beyond its sanity bound) never reach the
        // sound: a routing that names one compares like one without it.
        if (std::isfinite (amount) && std::abs (amount) > std::numeric_limits<float>::min() && std::abs (amount) < refusedAmount)
            amounts[connection.getProperty (sourceIdProperty).toString() + "->"
                    + connection.getProperty (targetIdProperty).toString()] = amount;
    }

    return amounts;
}

// An invalid routing is normalised to an empty list, so it equals a routing whose amounts are all
// left out.
bool PresetModulation::connectionsEqual (const juce::ValueTree& routing, const juce::ValueTree& reference)
{
    const auto first = collectConnectionAmounts (normaliseModulationState (routing));
    const auto second = collectConnectionAmounts (normaliseModulationState (reference));

    // Keys are unique in each map, so with equal sizes a one-way search is enough: a key found
    // only in the second map implies one missing from it as well.
    if (first.size() != second.size())
        return false;

    for (const auto& [key, amount] : first)
    {
        const auto other = second.find (key);

        if (other == second.end() || ! presetValuesEqual (amount, other->second))
            return false;
    }

    return true;
}

juce::String PresetModulation::targetParameterId (const juce::String& targetId)
{
    const auto at = targetId.indexOfChar ('@');
    // The test is for more than 0, so an '@' in first place does not cut the name down to nothing:
    // "@3" stays "@3".
    return at > 0 ? targetId.substring (0, at) : targetId;
}

// Returns true when the tree was changed, including when only an empty list was added, and false
// when it is invalid or its list is not of version "1.0". parameterTree must hold the values that
// belong to this routing, since each converted amount depends on the base value of its target.
bool PresetModulation::migrateConnections (const juce::ValueTree& routingTree, const juce::ValueTree& parameterTree,
                                           const juce::AudioProcessorValueTreeState& parameters)
{
    if (! routingTree.isValid())
        return false;

    auto routing = routingTree;   // shares the caller's object
    auto list = routing.getChildWithName (connectionsType);

    if (! list.isValid())
    {
        juce::ValueTree created (connectionsType);
        created.setProperty (versionProperty, juce::String ("1.1"), nullptr);
        created.setProperty (numConnectionsProperty, 0, nullptr);
        created.setProperty (timestampProperty, now(), nullptr);
        routing.appendChild (created, nullptr);
        routing.setProperty (versionProperty, juce::String ("1.1"), nullptr);
        routing.setProperty (timestampProperty, now(), nullptr);
        return true;
    }

    // A list without a version counts as "1.0". This test, with the version written at the end,
    // keeps a second call from converting amounts that are already normalised.
    if (list.getProperty (versionProperty, "1.0").toString() != "1.0")
        return false;

    for (auto connection : list)
    {
        if (! connection.hasType (connectionType))
            continue;

        const auto target = connection.getProperty (targetIdProperty).toString();
        const auto amount = (float) (double) connection.getProperty (amountProperty, 0.0);

        // A non-finite amount stays as it is: the routing leaves such a connection out.
        if (target.isEmpty() || amount == 0.0f || ! std::isfinite (amount))
            continue;

        const auto parameterId = targetParameterId (target);
        auto* parameter = parameters.getParameter (parameterId);

        // Without a parameter there is no range to convert with, so the amount keeps its value and
        // is only stored back as a number.
        if (parameter == nullptr)
        {
            connection.setProperty (amountProperty, (double) amount, nullptr);
            continue;
        }

        const auto& range = parameter->getNormalisableRange();

        // The base is the start of the range when the tree has no value for the target, and the
        // parameter's default when the stored value is not finite.
        auto base = range.start;
        const auto baseParam = parameterTree.getChildWithProperty ("id", parameterId);

        if (baseParam.isValid() && baseParam.hasProperty ("value"))
        {
            const auto stored = (float) (double) baseParam.getProperty ("value");
            base = std::isfinite (stored) ? stored : ParameterTreeValues::defaultPlainValue (*parameter);
        }

        // The amount becomes the distance between two normalised positions, because in a skewed
        // range the same plain amount covers different distances from different bases. The end
        // point is clamped first: in a linear range of 0 to 100, base 80 and amount 50 end at 100
        // instead of 130, which gives 1.0 - 0.8 = 0.2.
        auto endPoint = base + amount;
        endPoint = endPoint < range.start ? range.start : juce::jmin (endPoint, range.end);
        const auto normalised = range.convertTo0to1 (endPoint) - range.convertTo0to1 (base);
        connection.setProperty (amountProperty, (double) normalised, nullptr);
    }

    list.setProperty (versionProperty, juce::String ("1.1"), nullptr);
    routing.setProperty (versionProperty, juce::String ("1.1"), nullptr);
    list.setProperty (timestampProperty, now(), nullptr);
    routing.setProperty (timestampProperty, now(), nullptr);
    return true;
}

// Both trees must be in the synth-wide form, as only a list directly below the root is read.
// Migrate an incoming "1.0" list before merging: live amounts are copied unchanged below the
// incoming version, so a later migration would convert them too.
juce::ValueTree PresetModulation::mergeLockedConnections (const juce::ValueTree& incoming, const juce::ValueTree& live,
                                                          const LockQuery& isLocked)
{
    const auto lockedTarget = [&isLocked] (const juce::ValueTree& connection)
    {
        return connection.hasType (connectionType)
            && isLocked (targetParameterId (connection.getProperty (targetIdProperty).toString()));
    };

    auto retained = emptyConnectionList();

    for (const auto& connection : live.getChildWithName (connectionsType))
        if (lockedTarget (connection))
            retained.appendChild (connection.createCopy(), nullptr);

    auto merged = incoming.createCopy();
    auto incomingList = merged.getChildWithName (connectionsType);

    if (! incomingList.isValid())
    {
        juce::ValueTree onlyRetained (systemType);
        onlyRetained.appendChild (retained, nullptr);
        return onlyRetained;
    }

    // Runs backwards so that a removal does not shift the indices still to be visited. A locked
    // target loses its incoming connections even when the live routing has none for it.
    for (int i = incomingList.getNumChildren(); --i >= 0;)
        if (lockedTarget (incomingList.getChild (i)))
            incomingList.removeChild (i, nullptr);

    for (const auto& connection : retained)
        incomingList.appendChild (connection.createCopy(), nullptr);

    // Removing and appending leave the incoming count out of date, so it is taken again from the
    // final list.
    incomingList.setProperty (numConnectionsProperty, incomingList.getNumChildren(), nullptr);
    return merged;
}
} // namespace zyo
