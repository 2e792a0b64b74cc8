#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "support/MessageLoop.h"
#include "controls/CustomPopupMenu.h"
#include "support/PointerEvents.h"
#include "processor/LockableAudioParameterBool.h"
#include "processor/LockableAudioParameterChoice.h"
#include "processor/LockableFloatParameter.h"
#include "processor/ParameterChangeHub.h"
#include "processor/SharedDataObject.h"
#include "support/HeadlessProcessor.h"

#include <memory>
#include <vector>

namespace zyo::test
{
// A synthetic mouse event on a component, at a position in its own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 int clicks = 1, juce::Point<float> downPosition = { -1.0f, -1.0f })
{
    const auto now = juce::Time::getCurrentTime();
    if (downPosition.x < 0.0f)
        downPosition = position;
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, downPosition, now, clicks, false);
}

inline juce::ModifierKeys leftButton (int extra = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
}

inline juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
}

// Closes every open menu as a dismissal (Escape): the program's own and the framework's.
inline void dismissOpenMenus()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* menu = dynamic_cast<CustomPopupMenu*> (desktop.getComponent (i)))
            menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (100);
}

// The program's popup menus that show on the desktop (roots and open submenus).
inline std::vector<CustomPopupMenu*> openPopupMenus()
{
    std::vector<CustomPopupMenu*> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* menu = dynamic_cast<CustomPopupMenu*> (desktop.getComponent (i)))
            if (menu->isVisible())
                menus.push_back (menu);
    return menus;
}

// Clicks a row of an open menu the way a user does: the pointer onto the row, then a left press
// and its release, both in the menu's window (the caller holds the pointer lock).
inline void clickMenuRow (CustomPopupMenu& menu, int row)
{
    int y = 0;
    while (y < menu.getHeight() && menu.getRowAt (y) != row)
        ++y;
    ASSERT_LT (y, menu.getHeight()) << "no row " << row;
    y += CustomPopupMenu::rowHeight / 2;

    juce::Component::SafePointer<CustomPopupMenu> safe (&menu);
    const juce::Point<int> local (menu.getWidth() / 2, y);
    movePointerTo (menu.localPointToGlobal (local), &menu);
    ASSERT_TRUE (pumpMessagesUntil ([&safe, row] { return safe != nullptr && safe->getHighlightedIndex() == row; }, 2000))
        << "the menu did not follow the pointer onto row " << row;
    auto* peer = menu.getPeer();
    ASSERT_NE (peer, nullptr);

    // Clicks far apart in time, so no two count as a double click.
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 1000;
    const auto send = [peer, local] (juce::ModifierKeys mods, juce::int64 when)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when);
    };
    send (leftButton(), time);
    // A window gone before its release takes the release with it, as it does for a user: the
    // mouse source then holds the button into the next press.
    if (safe != nullptr && safe->getPeer() == peer)
        send ({}, time + 10);
    else
        ADD_FAILURE() << "the menu's window went before the release";
    pumpMessages (60);
}

// The parameter state writes changes into its tree from its own timer (20 to 500 ms): run the
// message loop past it.
inline void flushParameterState()
{
    pumpMessages (600);
}

// A parameter state with a few lockable parameters of known ranges, its undo manager and a
// shared data object that hands the undo manager to the controls. As in the processor, the state
// has no undo manager; the hub takes the controls' edits into it.
struct ParameterRig
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "UNIT", 0 }, "Unit",
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "UNIT2", 0 }, "Unit 2",
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "BIPOLAR", 0 }, "Bipolar",
                                                         juce::NormalisableRange<float> (-1.0f, 1.0f), 0.0f));
        l.add (std::make_unique<LockableFloatParameter> (juce::ParameterID { "SKEWED", 0 }, "Skewed",
                                                         juce::NormalisableRange<float> (40.0f, 16000.0f, 0.01f, 0.25f),
                                                         1000.0f));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "PLAIN", 0 }, "Plain",
                                                            juce::NormalisableRange<float> (0.0f, 10.0f), 2.0f));
        l.add (std::make_unique<LockableAudioParameterChoice> (juce::ParameterID { "RETRIG", 0 }, "Retrig",
                                                               juce::StringArray { "None", "Reset", "Rand", "Dummy" }, 0));
        l.add (std::make_unique<LockableAudioParameterBool> (juce::ParameterID { "SWITCH", 0 }, "Switch", false));
        return l;
    }

    ParameterRig() { shared.undoManager = &undoManager; }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state.getParameter (id); }
    float value (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void set (const juce::String& id, float v) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v)); }

    HeadlessProcessor processor;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state { processor, nullptr, "PARAMETERS", layout() };
    ParameterChangeHub hub { processor, &undoManager };
    SharedDataObject shared { 16 };
};
} // namespace zyo::test
