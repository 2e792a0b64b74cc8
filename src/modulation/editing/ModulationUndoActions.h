/*
 * Declares the undoable edits for modulation connections: one amount, all sources of one
 * parameter, or all targets of one source. Each holds keys and amounts by value and a plain
 * pointer to the system, so the system must outlive the undo history.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace zyo
{
class ModulationSystem;

// One knob or pad gesture: the amount of one connection from oldAmount to newAmount.
class ModulationAmountAction : public juce::UndoableAction
{
public:
    ModulationAmountAction (ModulationSystem* system, const juce::String& parameterID, const juce::String& sourceKey,
                            float oldAmount, float newAmount);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 40; }

    ModulationSystem* system = nullptr;
    juce::String parameterID;
    juce::String sourceKey;
    float oldAmount = 0.0f;
    float newAmount = 0.0f;
};

// One connection as it was before the clear, with the amount that undo restores.
struct BulkClearEntry
{
    juce::String parameterID;
    juce::String sourceKey;
    float amount = 0.0f;
};

// Clears every source's modulation of one parameter.
class ModulationBulkClearAction : public juce::UndoableAction
{
public:
    ModulationBulkClearAction (ModulationSystem* system, const juce::String& parameterID,
                               std::vector<BulkClearEntry>&& entries);

    bool perform() override;
    bool undo() override;
    // The size grows with the entries so that juce::UndoManager can limit its history by cost: 3
    // entries give 48 + 24 * 3 = 120 units.
    int getSizeInUnits() override { return 48 + 24 * (int) entries.size(); }

    ModulationSystem* system = nullptr;
    juce::String parameterID;
    std::vector<BulkClearEntry> entries;
};

// Needs no source key, because the action holds the one source that all its entries share.
struct SourceClearEntry
{
    juce::String parameterID;
    float amount = 0.0f;
};

// Clears every connection of one source.
class ModulationSourceClearAction : public juce::UndoableAction
{
public:
    ModulationSourceClearAction (ModulationSystem* system, const juce::String& sourceKey,
                                 std::vector<SourceClearEntry> entries);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 48 + 16 * (int) entries.size(); }

    ModulationSystem* system = nullptr;
    juce::String sourceKey;
    std::vector<SourceClearEntry> entries;
};
} // namespace zyo
