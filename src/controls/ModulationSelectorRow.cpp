/*
 * Shows one selector button per modulation source in a row, with a collapse button in the space
 * left over. The UI manager holds the selection: a click writes it there, and the row then derives
 * toggle, dim and colour states from it. Change messages from the manager run the same refresh, so
 * edits made elsewhere show up too. buttons and sourceIds are parallel lists and must stay the
 * same length and order.
 */
#include "controls/ModulationSelectorRow.h"

#include "controls/ModulationEditing.h"
#include "modulation/editing/ModulationSystem.h"
#include "modulation/editing/ModulationUIManager.h"
#include "themes/ThemeManager.h"

namespace zyo
{
ModulationSelectorRow::ModulationSelectorRow (SharedDataObject* shared, CollapseButton::Host* editorToUse)
    : sharedData (shared), editor (editorToUse)
{
    if (auto* manager = getUIManager (shared))
    {
        // The pointer is kept so that the destructor unregisters from this same manager, which has
        // to outlive the row.
        listenedManager = manager;
        manager->addChangeListener (this);
        createSourceButtons();
    }
    collapseButton = std::make_unique<CollapseButton> (editor);
    addAndMakeVisible (*collapseButton);
}

ModulationSelectorRow::~ModulationSelectorRow()
{
    // Unregistering comes before the buttons go, as the callback walks them.
    if (listenedManager != nullptr)
        listenedManager->removeChangeListener (this);
    collapseButton.reset();
    sourceIds.clear();
    buttons.clear();
}

void ModulationSelectorRow::createSourceButtons()
{
    auto* manager = getUIManager (sharedData);
    if (manager == nullptr)
        return;

    const auto ids = manager->sourceIds;
    for (const auto& id : ids)
    {
        auto button = std::make_unique<ModulationSelectorButton> (id, sharedData);
        button->refreshFromModulationSystem();

        const auto colour = getSourceColour (manager->modulationSystem, id);
        button->setColour (juce::TextButton::buttonOnColourId, colour);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        button->setColour (juce::TextButton::buttonColourId, colour.withAlpha ((juce::uint8) 0x4c));
        button->setColour (juce::TextButton::textColourOffId, colour.brighter (0.4f));
        // The id is captured by value because the loop variable is gone when a click arrives; this
        // stays valid since the row owns the button.
        button->onClick = [this, id] { handleClick (id); };

        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
        sourceIds.push_back (id);
    }
    updateButtonStates();
}

void ModulationSelectorRow::handleClick (const juce::String& id)
{
    // Clicking the selected source again clears the selection: with A selected, a click on A
    // selects nothing and a click on B selects B.
    if (auto* manager = getUIManager (sharedData))
        manager->setSelectedSource (manager->selectedSourceId != id ? id : juce::String());
    updateButtonStates();
}

void ModulationSelectorRow::updateButtonStates()
{
    auto* manager = getUIManager (sharedData);
    if (manager == nullptr)
        return;

    const auto selected = manager->selectedSourceId;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto on = sourceIds[i] == selected;
        // dontSendNotification keeps this from firing onClick, which would call handleClick() and
        // change the selection again.
        buttons[i]->setToggleState (on, juce::dontSendNotification);
        // With nothing selected no button is dimmed. The flag must be set before
        // updateDisplayColour() reads it.
        buttons[i]->setDimmed (! on && selected.isNotEmpty());
        buttons[i]->updateDisplayColour();
    }
}

void ModulationSelectorRow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The refresh resets the display colours, so the states have to be applied after it. Buttons
    // are updated in place, none added or removed.
    for (auto& button : buttons)
        button->refreshFromModulationSystem();
    updateButtonStates();
}

void ModulationSelectorRow::paint (juce::Graphics& g)
{
    const auto background = ThemeManager::getInstance().getCurrentTheme().selectorRowBackground;
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.fillAll (background);
    g.setColour (background.brighter (0.2f));
    g.drawLine (0.0f, 0.0f, w, 0.0f);
    g.drawLine (0.0f, h - 1.0f, w, h - 1.0f);
    if (getWidth() > 0)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.fillRect (0.0f, h - 1.0f, w, 1.0f);
    }
}

void ModulationSelectorRow::resized()
{
    const auto b = juce::jmax (getWidth() - 10, 0);
    const auto h = juce::jmax (getHeight() - 10, 0);

    std::vector<ModulationSelectorButton*> visible;
    // Hidden buttons take no slot and keep their old bounds.
    for (auto& button : buttons)
        if (button->isVisible())
            visible.push_back (button.get());
    const auto n = (int) visible.size();

    if (n == 0)
    {
        collapseButton->setBounds (5, 5, b, h);
        return;
    }

    // Dividing by n + 1 reserves a share for the collapse button. At width 510 with 4 buttons, b
    // is 500 and the share of 100 is capped at 85, so buttons are 80 wide at x = 5, 90, 175 and
    // 260, and the collapse button gets the remaining 160 from x = 345.
    const auto slot = juce::jmin (b / (n + 1), 85) - 5;
    auto x = 5;
    auto remaining = b;
    for (auto* button : visible)
    {
        const auto width = juce::jmin (slot, remaining);
        button->setBounds (x, 5, width, h);
        remaining -= width;
        const auto gap = juce::jmin (remaining, 5);
        x += width + gap;
        remaining -= gap;
    }
    if (remaining > 0)
        collapseButton->setBounds (x, 5, remaining, h);
}
} // namespace zyo
