/*
 * Gives a look-and-feel its starting colours and knob values, then copies the current theme over
 * them in layers. applyTheme writes the theme's base maps, for system modules the defaultSystemGUI
 * section, and last the section with the module's own name, so the later layer wins. The
 * background gradient is chosen alongside by its own rules. Colours go into JUCE's colour table
 * and knob values into a sorted vector. The constructor does not apply the theme; that takes a
 * separate call.
 */
#include "themes/CustomLookAndFeel.h"

#include "services/ZYOSingleton.h"
#include "themes/FontResolver.h"
#include "themes/ThemeManager.h"

#include <algorithm>

namespace zyo
{
namespace
{
void logThemeMessage (const juce::String& message)
{
    // The pointer is null while the singleton is still being constructed; the message is then
    // dropped.
    if (auto* singleton = ZYOSingleton::getInstance())
        singleton->logMessage (message);
}

juce::String hexText (juce::Colour colour)
{
    // Alpha comes first and leading zeros are not padded: 0xFFBD93F9 gives "ffbd93f9", 0x00FFFFFF
    // gives "ffffff".
    return juce::String::toHexString ((int) colour.getARGB());
}

// Returns null both for a missing section and for a disabled gradient. The result points into
// theme, so it must not outlive that section.
const BackgroundGradient* enabledGradient (const ThemeData& theme, const char* sectionName)
{
    const auto* section = theme.findModuleStyle (sectionName);
    return section != nullptr && section->gradient.gradientEnable ? &section->gradient : nullptr;
}
} // namespace

CustomLookAndFeel::CustomLookAndFeel (const juce::String& name)
    : moduleName (name)
{
    FontResolver::ensureFallbackFont();
    setDefaultFloatValues();
    lockStyle = 1;

    // LookAndFeel_V4 knows none of these ids, and findColour asserts on an id without a colour.
    // These values cover whatever a theme leaves out.
    const std::pair<int, juce::Colour> defaults[] = {
        { negativeSliderFillerTrackId, juce::Colours::red },
        { SliderTickId, juce::Colours::white },
        { buttonNormal, juce::Colours::darkgrey },
        { buttonOver, juce::Colours::grey },
        { buttonPressed, juce::Colours::lightgrey },
        { buttonInactive, juce::Colours::darkslategrey },
        { toggleAltColour, juce::Colours::orange },
        { padXColour, juce::Colours::blue },
        { padYColour, juce::Colours::green },
        { joystickColour, juce::Colours::yellow },
        { padBackgroundColour, juce::Colours::darkgrey },
        { graphColour, juce::Colours::cyan },
        { graphBackground, juce::Colours::black },
        { graphXAxis, juce::Colours::darkgrey },
        { graphYAxis, juce::Colours::darkgrey },
        { popUpOutline, juce::Colours::white },
        { padTitleColour, juce::Colours::white },
        { listBoxCellBackground, juce::Colours::darkgrey },
        { moduleBorderColor, juce::Colours::darkgrey },
        { padTitleBackgroundColour, juce::Colours::black },
        { panelAnnotationColour, juce::Colours::lightgrey },
        { selectedRowColourId, juce::Colours::blue },
        { presetButtonBackground, juce::Colours::darkslategrey },
        { headerBackground, juce::Colours::black },
        { nonModulatableThumbColourId, juce::Colours::white },
        { nonModulatableRotarySliderFillColourId, juce::Colours::darkgrey },
        { nonModulatableRotarySliderOutlineColourId, juce::Colours::lightgrey },
    };

    for (const auto& [id, colour] : defaults)
        setColour (id, colour);
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

const juce::StringArray& CustomLookAndFeel::systemLookAndFeelNames()
{
    // The comparison in applyTheme is case-sensitive, so a module name must match one of these
    // exactly to get the system layer.
    static const juce::StringArray names { "MenuBar", "PresetManagerUI", "PresetExplorer", "Settings" };
    return names;
}

//==============================================================================
void CustomLookAndFeel::setDefaultFloatValues()
{
    setFloatValue (knobRelativeDiameterId, 0.7f);
    setFloatValue (KnobRelativeSpacingId, 0.09f);
    setFloatValue (KnobRelativeTrackThicknessId, 0.1f);
    setFloatValue (knobRelativeBorderSizeId, 0.1f);
    setFloatValue (knobThumbWidthId, 0.1f);
    setFloatValue (knobThumbLengthId, 1.1f);
    setFloatValue (knobTickSizeId, 0.1f);
}

std::optional<float> CustomLookAndFeel::getFloatValue (int id) const
{
    const auto found = std::lower_bound (floatValues.begin(), floatValues.end(), id,
                                         [] (const FloatValue& v, int key) { return v.id < key; });
    // lower_bound gives the first entry whose id is not smaller, which may be another id: with 1,
    // 2 and 5 stored, a search for 3 lands on 5, and the test turns that into no value.
    if (found != floatValues.end() && found->id == id)
        return found->value;
    return std::nullopt;
}

void CustomLookAndFeel::setFloatValue (int id, float value)
{
    // The same search gives the insertion point, which keeps the vector sorted as the binary
    // search requires: a new 3 goes in before 5.
    const auto found = std::lower_bound (floatValues.begin(), floatValues.end(), id,
                                         [] (const FloatValue& v, int key) { return v.id < key; });
    if (found != floatValues.end() && found->id == id)
        found->value = value;
    else
        floatValues.insert (found, { id, value });
}

float CustomLookAndFeel::floatOrOne (int id) const
{
    // Here a missing id reads as 1, whereas getFloatValue leaves the default to its caller.
    return getFloatValue (id).value_or (1.0f);
}

void CustomLookAndFeel::setBackgroundGradient (const BackgroundGradient& gradient)
{
    backgroundGradient = std::make_unique<juce::ColourGradient> (gradient.color1, gradient.x1, gradient.y1,
                                                                 gradient.color2, gradient.x2, gradient.y2,
                                                                 gradient.isRadial);
    // Flag and pointer change together here and in clearBackgroundGradient, so either one tells
    // whether a gradient is set.
    hasBackgroundGradient = true;
}

void CustomLookAndFeel::clearBackgroundGradient()
{
    backgroundGradient.reset();
    hasBackgroundGradient = false;
}

//==============================================================================
void CustomLookAndFeel::applyColourMap (const std::map<int, juce::Colour>& colourMap, const juce::String& logPrefix, bool log)
{
    for (const auto& [id, colour] : colourMap)
    {
        // The bits add up over all layers and are not cleared here. A theme that supplies fill and
        // thumb leaves 1 | 4 = 5, so applyTheme derives only the outline.
        if (id == nonModulatableRotarySliderFillColourId)
            nonModulatableOverrides |= 1;
        else if (id == nonModulatableRotarySliderOutlineColourId)
            nonModulatableOverrides |= 2;
        else if (id == nonModulatableThumbColourId)
            nonModulatableOverrides |= 4;

        if (log && id == juce::Slider::trackColourId)
            logThemeMessage (logPrefix + "Slider::trackColourId to: " + hexText (colour));
        else if (log && id == juce::TextButton::buttonOnColourId)
            logThemeMessage (logPrefix + "TextButton::buttonOnColourId to: " + hexText (colour));

        setColour (id, colour);
    }
}

void CustomLookAndFeel::applyFloatMap (const std::map<int, float>& values)
{
    for (const auto& [id, value] : values)
        setFloatValue (id, value);
}

void CustomLookAndFeel::applyTheme()
{
    const auto& theme = ThemeManager::getInstance().currentTheme;
    const bool isSystem = moduleName.isNotEmpty() && systemLookAndFeelNames().contains (moduleName);
    const auto* systemSection = theme.findModuleStyle ("defaultSystemGUI");
    const auto* defaultGradient = enabledGradient (theme, "default");

    auto useDefaultGradientOrClear = [this, defaultGradient]
    {
        if (defaultGradient != nullptr)
            setBackgroundGradient (*defaultGradient);
        else
            clearBackgroundGradient();
    };

    if (isSystem)
    {
        // The system layers are copied without logging; only the module's own section is logged
        // for these.
        applyColourMap (theme.colours, {}, false);
        applyFloatMap (theme.floatValues);

        if (systemSection != nullptr)
        {
            applyColourMap (systemSection->colours, {}, false);
            applyFloatMap (systemSection->floatValues);
        }

        // A provisional choice, with the system section's gradient ahead of the "default" one. The
        // module's own section, if there is one, can still replace or clear it below.
        if (systemSection != nullptr && systemSection->gradient.gradientEnable)
            setBackgroundGradient (systemSection->gradient);
        else if (defaultGradient != nullptr)
            setBackgroundGradient (*defaultGradient);
    }
    else
    {
        applyColourMap (theme.colours, "  -> Setting ", true);
        applyFloatMap (theme.floatValues);
    }

    if (moduleName.isNotEmpty())
    {
        if (const auto* own = theme.findModuleStyle (moduleName))
        {
            applyColourMap (own->colours, "  -> [" + moduleName + "] Overriding ", true);
            applyFloatMap (own->floatValues);

            // An enabled gradient of the module's own wins. One that is present but disabled means
            // no background gradient at all, so the fallbacks are skipped.
            if (own->gradient.gradientEnable)
                setBackgroundGradient (own->gradient);
            else if (own->gradient.present)
                clearBackgroundGradient();
            else if (isSystem)
            {
                // A system module whose own section has no gradient entry keeps only the
                // defaultSystemGUI gradient; one taken from "default" above is dropped again.
                if (systemSection == nullptr || ! systemSection->gradient.gradientEnable)
                    clearBackgroundGradient();
            }
            else
                useDefaultGradientOrClear();
        }
        else if (! isSystem)
        {
            // A system module without its own section does not come here and keeps the gradient
            // chosen above.
            useDefaultGradientOrClear();
        }
    }
    else
    {
        useDefaultGradientOrClear();
    }

    lockStyle = theme.lockStyle != 0 ? 1 : 0;

    // Padlocks already rendered may show the former lockStyle. Null images make the painting code
    // render them again.
    lockIconCache = {};
    presetTableLockIconCache = {};
    presetEditorLockIconCache = {};

    // A knob that cannot be modulated shows fill and outline swapped, unless the theme says otherwise.
    if ((nonModulatableOverrides & 1) == 0)
        setColour (nonModulatableRotarySliderFillColourId, findColour (juce::Slider::rotarySliderOutlineColourId));
    // These fallbacks must follow all layers, because findColour has to see the final slider
    // colours. With the built-in theme's base colours the fill becomes 0xFF6272A4 and the outline
    // 0xFF1F1F11.
    if ((nonModulatableOverrides & 2) == 0)
        setColour (nonModulatableRotarySliderOutlineColourId, findColour (juce::Slider::rotarySliderFillColourId));
    // The thumb takes the ordinary fill colour too, so by default it matches the swapped outline
    // and stands out from the knob's fill.
    if ((nonModulatableOverrides & 4) == 0)
        setColour (nonModulatableThumbColourId, findColour (juce::Slider::rotarySliderFillColourId));
}

juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return FontResolver::typefaceForFont (font);
}

} // namespace zyo
