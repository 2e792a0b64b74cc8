#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "themes/ThemeData.h"
#include "themes/ThemeIds.h"

#include <memory>
#include <optional>
#include <vector>

namespace zyo
{
// Base of the program's nineteen look-and-feels. Starts from LookAndFeel_V4's dark scheme, adds
// the program's own colour ids (ThemeColourIds, e.g. CustomLookAndFeel::padXColour) and knob
// geometry values (ThemeFloatIds), and copies the current theme into itself once, in the derived
// constructor (applyTheme). A theme change replaces the whole set instead of re-theming.
// Message thread only.
class CustomLookAndFeel : public juce::LookAndFeel_V4,
                          public ThemeColourIds,
                          public ThemeFloatIds
{
public:
    struct FloatValue
    {
        int id;
        float value;
    };

    explicit CustomLookAndFeel (const juce::String& moduleName);
    ~CustomLookAndFeel() override;

    // Copies the current theme of ThemeManager: colours, knob values, the sections' overrides,
    // the background gradient and the lock style (see the class comment).
    void applyTheme();

    void setDefaultFloatValues();
    // The value of a knob id, or nothing when the table lacks it (callers apply their own default).
    std::optional<float> getFloatValue (int id) const;
    void setFloatValue (int id, float value);

    void setBackgroundGradient (const BackgroundGradient& gradient);
    void clearBackgroundGradient();

    //==============================================================================
    // Painting helpers that the controls call for their own knobs.

    // Disc, ring and pointer. size is the knob's smaller side; diameterRatio normally float id 0.
    void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float size, float diameterRatio,
                       float startAngle, float endAngle, float sliderPos, bool nonModulatable);
    // The unfilled track arc, in Slider::backgroundColourId.
    void drawKnobTrackBackground (juce::Graphics& g, float centreX, float centreY, float thickness,
                                  float radius, float fromAngle, float toAngle);
    // One value tick on the track, in SliderTickId.
    void drawKnobTicks (juce::Graphics& g, juce::Point<float> centre, float thickness, float radius, float angle);

    // An arc stroked with mitered joints and butt ends. Angles: 0 up, clockwise.
    static void drawFilledArc (juce::Graphics& g, float centreX, float centreY, float thickness, float radius,
                               float fromAngle, float toAngle, juce::Colour colour);
    // The preset browser's funnel; its left edge is at x = 8.
    static void drawFilterIcon (juce::Graphics& g, float top, float width, float height, juce::Colour colour);

    //==============================================================================
    // Framework overrides.
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    // Families that are not installed become the default sans-serif face; CJK characters come
    // from the CJK fallback family (FontResolver::typefaceForFont).
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    //==============================================================================
    static const juce::StringArray& systemLookAndFeelNames();

    // Bits 1, 2, 4: the theme supplied nonModulatableRotarySliderFillColourId,
    // nonModulatableRotarySliderOutlineColourId, nonModulatableThumbColourId.
    int nonModulatableOverrides = 0;
    int lockStyle = 1;
    juce::String moduleName;
    std::unique_ptr<juce::ColourGradient> backgroundGradient;
    bool hasBackgroundGradient = false;
    // Rendered padlocks: combo boxes and the controls' lock indicator; the preset table's lock
    // cells; the preset browser's search box. Re-render with createLockIconImage when null or
    // of another size.
    juce::Image lockIconCache;
    juce::Image presetTableLockIconCache;
    juce::Image presetEditorLockIconCache;
    // Sorted by id, one entry per id.
    std::vector<FloatValue> floatValues;

protected:
    // The call-out's drop shadow of shape, black with alpha 0xB2, radius 8, offset (0, 2).
    static void drawCallOutShadow (const juce::CallOutBox& box, juce::Graphics& g, const juce::Path& shape, juce::Image& cachedImage);

private:
    void applyColourMap (const std::map<int, juce::Colour>& colourMap, const juce::String& logPrefix, bool log);
    void applyFloatMap (const std::map<int, float>& values);
    float floatOrOne (int id) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};

// Replaces target with a new width x height ARGB padlock. lockStyle 0: gold with gradients;
// any other value: flat light grey with a black outline.
void createLockIconImage (int width, int height, int lockStyle, juce::Image& target);

} // namespace zyo
