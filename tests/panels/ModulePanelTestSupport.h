/*
 * Gives the panel tests access to parameters by ID, a host that puts a panel under an overlay, and
 * menus flattened into tuples. Tests compare rowsOf a menu with moduleRows joined by operator+ to
 * the panel's own rows. PrintTo sits in namespace juce because GoogleTest finds it by
 * argument-dependent lookup.
 */
#pragma once

#include "controls/ConnectionOverlayLayer.h"
#include "panels/PanelTestRig.h"
#include "processor/LockableRangeAudioParameter.h"

#include <tuple>
#include <vector>

namespace juce
{
// Readable rectangles in test failures.
template <typename T>
void PrintTo (const Rectangle<T>& r, std::ostream* os)
{
    *os << r.toString();
}
} // namespace juce

namespace zyo::test
{
inline juce::RangedAudioParameter& parameterOf (PanelRig& rig, const juce::String& id)
{
    // The ID must exist in the rig's state: getParameter returns null for an unknown one.
    return *rig.state().getParameter (id);
}

inline bool isLocked (PanelRig& rig, const juce::String& id)
{
    // A parameter of any other class counts as unlocked.
    auto* lockable = dynamic_cast<LockableRangeAudioParameter*> (&parameterOf (rig, id));
    return lockable != nullptr && lockable->isLocked();
}

inline void lockParameter (PanelRig& rig, const juce::String& id, bool locked = true)
{
    // Does nothing for a parameter that cannot be locked.
    if (auto* lockable = dynamic_cast<LockableRangeAudioParameter*> (&parameterOf (rig, id)))
        lockable->setLocked (locked);
}

// An editor stand-in: the panel under a connection overlay, which sync drawers rise into.
struct OverlayHost : juce::Component
{
    struct Overlay : juce::Component, ConnectionOverlayLayer
    {
        // The overlay covers the whole host, so without this it would catch the clicks meant for
        // the panel.
        Overlay() { setInterceptsMouseClicks (false, false); }
    };

    OverlayHost (juce::Component& panel, juce::Rectangle<int> panelBounds)
    {
        setBounds (0, 0, 1600, 900);
        addAndMakeVisible (panel);
        panel.setBounds (panelBounds);
        // Added after the panel so that it lies on top.
        addAndMakeVisible (overlay);
        overlay.setBounds (getLocalBounds());
    }

    // Only detaches the children: the panel belongs to the caller and the overlay is a member.
    ~OverlayHost() override { removeAllChildren(); }

    Overlay overlay;
};

// One row of a menu: id, text, enabled (separators as id 0, text "-").
using MenuRow = std::tuple<int, juce::String, bool>;

inline std::vector<MenuRow> rowsOf (const std::vector<ControlMenu::Item>& items)
{
    std::vector<MenuRow> rows;
    for (const auto& item : items)
    {
        if (item.kind == ControlMenu::Item::Kind::separator)
            rows.emplace_back (0, "-", false);
        else
            rows.emplace_back (item.id, item.text, item.enabled);
    }
    return rows;
}

inline std::vector<MenuRow> rowsOf (const ControlMenu& menu)
{
    return rowsOf (menu.getItems());
}

// The three module rows with the given states.
inline std::vector<MenuRow> moduleRows (bool randomizeAndLock, bool unlock)
{
    return { { 1, "Randomize Module", randomizeAndLock }, { 2, "Lock Module", randomizeAndLock },
             { 3, "Unlock Module", unlock } };
}

inline std::vector<MenuRow> operator+ (std::vector<MenuRow> a, const std::vector<MenuRow>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace zyo::test
