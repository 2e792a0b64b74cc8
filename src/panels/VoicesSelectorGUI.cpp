/*
 * Shows a column of round switches whose toggle state belongs to the voice parameters and whose
 * "on" colour follows the voices' activity flags. The constructor records the flags, colours the
 * buttons to match and then starts a timer; its ticks call pollVoiceActivity(), which recolours
 * just the buttons whose flag differs from lastActive. A recorded flag and the colour of its
 * button therefore have to change together. resized() stacks the switches from the top and fits
 * the shuffle switch and the caption into what is left.
 */
#include "panels/VoicesSelectorGUI.h"

#include "panels/PanelParts.h"
#include "processor/SharedDataObject.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemeIds.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
// Falls back to the built-in default when the singleton does not exist.
int refreshRate()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? singleton->config.chaosGraphRefreshRate : ConfigFile::Defaults::chaosGraphRefreshRate;
}
} // namespace

VoicesSelectorGUI::VoicesSelectorGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    : sharedData (shared)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::voiceSelectorLookAndFeel));
    // Fetched after setLookAndFeel(), so the colours below come from this panel's theme and not
    // from an inherited one.
    auto& laf = getLookAndFeel();

    off = laf.findColour (ThemeColourIds::negativeSliderFillerTrackId).darker (0.7f);
    offOver = off.darker (0.2f);

    juce::Path circle;
    circle.addEllipse (0.0f, 0.0f, 20.0f, 20.0f);
    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;

    for (int i = 0; i < kNumVoices; ++i)
    {
        // Recording the state before colouring the button lets the first poll skip voices that
        // have not changed since. Without shared data a voice counts as idle.
        lastActive[(size_t) i] = sharedData != nullptr && sharedData->voiceActive[(size_t) i].load (std::memory_order_relaxed);

        auto button = std::make_unique<MyToggleButton> ("VoiceButton_" + juce::String (i), 6);
        auto& shape = button->getShapeButton();
        shape.setShape (circle);
        button->setShapeAspectRatio (1.0f);
        shape.setColours (off, offOver, off);
        applyOnColours (*button, litColour (lastActive[(size_t) i]));
        shape.shouldUseOnColours (true);
        shape.setClickingTogglesState (true);
        shape.onClick = nullptr;
        button->attachToParameter (voiceAttachments[(size_t) i], "VOICES_ENABLED_NUM_" + juce::String (i), state, undoManager);
        button->setCaptionMode (MyToggleButton::noCaption);
        button->setMaxShapeSize (20.0f);
        addAndMakeVisible (*button);
        voiceButtons[(size_t) i] = std::move (button);
    }

    shuffleButton.getShapeButton().setShape (createShuffleIcon());
    shuffleButton.setShapeAspectRatio (1.0f);
    shuffleButton.setMaxShapeSize (20.0f);
    shuffleButton.setCaptionMode (MyToggleButton::noCaption);
    shuffleButton.setStandardColours (laf);
    shuffleButton.attachToParameter (shuffleAttachment, "VOICES_SHUFFLE", state, undoManager);
    addAndMakeVisible (shuffleButton);

    titleLabel.setText ("Voices", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centredBottom);
    titleLabel.setFont (juce::Font (12.0f));
    titleLabel.setBorderSize ({});   // the panel is only 40 wide
    addAndMakeVisible (titleLabel);

    // startTimerHz() stops the timer for a rate of 0 or less, hence the floor of one tick a
    // second. The timer starts once the buttons exist, because a tick dereferences them.
    startTimerHz (juce::jmax (1, refreshRate()));
}

VoicesSelectorGUI::~VoicesSelectorGUI()
{
    // Ends the ticks before the buttons they use are destroyed.
    stopTimer();
    setLookAndFeel (nullptr);
}

juce::Colour VoicesSelectorGUI::litColour (bool active)
{
    return getLookAndFeel().findColour (active ? (int) juce::Slider::trackColourId
                                               : (int) ThemeColourIds::negativeSliderFillerTrackId);
}

// The three shades are for the normal, hovered and pressed button. The toggle state is left alone,
// so showing activity cannot switch a voice on or off.
void VoicesSelectorGUI::applyOnColours (MyToggleButton& button, juce::Colour lit)
{
    auto& shape = button.getShapeButton();
    shape.setOnColours (lit, lit.darker (0.1f), lit.darker (0.15f));
    shape.setGlowColours (lit.brighter (0.4f), lit.brighter (0.3f), lit.brighter (0.25f));
}

void VoicesSelectorGUI::pollVoiceActivity()
{
    if (sharedData == nullptr)
        return;

    for (int i = 0; i < kNumVoices; ++i)
    {
        // Relaxed order is enough because the flag is read for its own value and no other data is
        // taken to be ready on the strength of it.
        const bool active = sharedData->voiceActive[(size_t) i].load (std::memory_order_relaxed);
        if (active == lastActive[(size_t) i])
            continue;

        lastActive[(size_t) i] = active;
        auto& button = *voiceButtons[(size_t) i];
        applyOnColours (button, litColour (active));
        button.getShapeButton().shouldUseOnColours (true);
        button.getShapeButton().repaint();
    }
}

void VoicesSelectorGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void VoicesSelectorGUI::resized()
{
    const auto width = getWidth();
    const auto fontHeight = titleLabel.getFont().getHeight();
    auto y = juce::jmin (getHeight(), 20);
    auto rest = getHeight() - y;
    // The row height grows with the space left after the caption's font height and a 20 pixel
    // margin. A panel 500 high with a 12 pixel font has rest = 480, so 0.0875 * 448 - 6.125 =
    // 33.075 gives rows of 33; voice 0 starts at y = 20 and voice 1 at 63.
    const auto step = (int) (0.0875f * ((float) rest - 20.0f - fontHeight) - 6.125f);

    for (int i = 0; i < kNumVoices; ++i)
    {
        const auto h = juce::jmin (rest, step);
        voiceButtons[(size_t) i]->setExtendedBounds ({ 0, y, width, h });
        y += h;
        rest -= h;

        // No gap follows the last voice; the space before the shuffle switch is taken separately
        // below.
        if (i < kNumVoices - 1)
        {
            const auto gap = juce::jmin (rest, 10);
            y += gap;
            rest -= gap;
        }
    }

    // The caption is measured from the bottom, 20 pixels up and at most 18 high. The shuffle
    // switch then gets what lies between the voices and the caption, less a gap of up to 20.
    rest -= juce::jmin (rest, 20);
    const auto captionHeight = juce::jmin (rest, 18);
    rest -= captionHeight;
    titleLabel.setBounds (0, y + rest, width, captionHeight);

    const auto gap = juce::jmin (rest, 20);
    y += gap;
    rest -= gap;
    shuffleButton.setExtendedBounds ({ 0, y, width, rest });
}

juce::Path VoicesSelectorGUI::createShuffleIcon()
{
    juce::Path strands;
    strands.startNewSubPath (0.0f, 4.0f);
    strands.cubicTo (8.0f, 4.0f, 11.0f, 16.4f, 19.0f, 16.4f);
    strands.startNewSubPath (0.0f, 16.4f);
    strands.cubicTo (8.0f, 16.4f, 11.0f, 4.0f, 19.0f, 4.0f);

    juce::Path icon;
    // The strands are stroked first because the stroker replaces the content of its destination
    // path; the arrow heads would be lost if added earlier.
    juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (icon, strands);
    // The heads start at 18.5 while the strands end at 19, and this overlap hides the seam.
    icon.addTriangle (18.5f, 0.0f, 24.1f, 4.0f, 18.5f, 8.0f);
    icon.addTriangle (18.5f, 12.4f, 24.1f, 16.4f, 18.5f, 20.4f);
    // Non-zero winding keeps the crossing and the overlaps filled; the even-odd rule would turn
    // them into holes.
    icon.setUsingNonZeroWinding (true);
    return icon;
}
} // namespace zyo
