#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/ControlMenu.h"
#include "panels/IGUIModule.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"

namespace zyo
{
// A module panel with the header every panel shares: a title label in the title band, and a
// right-press on the title that opens the panel menu (the three module rows, then an oscillator-
// or filter-type submenu where the panel names one). Message thread only.
class ModulePanel : public juce::Component,
                    public IGUIModule
{
public:
    // Which right-presses count as presses on the title.
    enum class TitlePress
    {
        onLabel,      // on the title component itself; presses on the panel never count
        inTitleArea,  // isRightPressOnTitleArea, in the pressed component's coordinates
        inTitleBounds // within the title's bounds, in the panel's coordinates
    };

    enum class TypeMenu
    {
        none,
        oscillator,
        filter
    };

    ~ModulePanel() override;

    // Opens the menu on a press on the title.
    void mouseDown (const juce::MouseEvent&) override;

    // The panel menu's rows and the handler of a chosen id.
    virtual ControlMenu buildPopupMenu() const;
    virtual void handleMenuResult (int result);

    juce::Label& getTitleLabel() noexcept { return headerLabel; }
    const juce::Label& getTitleLabel() const noexcept { return headerLabel; }

protected:
    // filter: the panel class's guard against a repeated press, consulted before the title test;
    // null for none. It must outlive the panel.
    explicit ModulePanel (TitlePress press = TitlePress::inTitleArea, MenuPressFilter* filter = nullptr);

    // setUpPanelTitle on the panel's title label.
    void setUpTitle (const juce::String& text);
    // The title band for the panel's size and the title's font; layOutTitle also places the title.
    PanelTitleLayout getTitleBands() const;
    PanelTitleLayout layOutTitle();

    // A panel whose title is another component (the label then stays out of the panel).
    void setTitleComponent (juce::Component& component) noexcept { titleComponent = &component; }
    void setMenuTexts (const ModuleMenuTexts& texts) { menuTexts = texts; }
    // The type submenu and the type parameter its choice sets; ownType is the panel's own type.
    void setTypeMenu (TypeMenu kind, juce::RangedAudioParameter* parameter, int ownType) noexcept;

    // Shows the menu when the press is one on the title (true), for panels that handle other presses.
    bool openMenuOnTitlePress (const juce::MouseEvent& event);
    virtual void showPopupMenuCustom();

private:
    bool isTitlePress (const juce::MouseEvent& event) const;

    juce::Label headerLabel;
    juce::Component* titleComponent = &headerLabel;
    TitlePress titlePress;
    MenuPressFilter* menuPressFilter;
    ModuleMenuTexts menuTexts = ModuleMenuTexts::module();
    TypeMenu typeMenu = TypeMenu::none;
    juce::RangedAudioParameter* typeParameter = nullptr;
    int ownType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulePanel)
};
} // namespace zyo
