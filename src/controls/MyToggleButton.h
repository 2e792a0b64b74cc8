#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/Extender.h"
#include "controls/MultilineLabel.h"
#include "controls/ParameterAttachments.h"
#include "controls/internalShapeButtonExtended.h"

#include <memory>

namespace zyo
{
// A shape button with a caption, laid out in one of five arrangements: 0 no caption, 1 caption
// below (default), 2 above, 3 caption left with the shape at the right edge, 4 caption right with
// the shape at the left edge.
class MyToggleButton : public juce::Component,
                       public Extender
{
public:
    enum CaptionMode { noCaption = 0, captionBelow = 1, captionAbove = 2, captionLeft = 3, captionRight = 4 };

    MyToggleButton (const juce::String& buttonName, int glowSize);
    ~MyToggleButton() override;

    // Captions the toggle with the parameter's name and binds it with the given undo manager (each
    // click a step of its own); the attachment goes into the holder (replacing what was there).
    virtual void attachToParameter (std::unique_ptr<ButtonParameterAttachment>& holder, const juce::String& parameterID,
                                    juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager);

    void setCaptionMode (int mode);
    int getCaptionMode() const noexcept { return captionMode; }
    void setShapeAspectRatio (float ratio) { shapeAspectRatio = ratio; }
    void setMaxShapeSize (float size) { maxShapeSize = size; }
    void setCaptionGap (float gap) { captionGap = gap; }

    // The colouring every panel and the sync drawer give their toggles, from a look-and-feel's
    // text-button colours; the button also toggles on click with no onClick of its own.
    void setStandardColours (juce::LookAndFeel& laf);

    MultilineLabel& getCaption() noexcept { return caption; }
    internalShapeButtonExtended& getShapeButton() noexcept { return shapeButton; }

    void resized() override;
    juce::Component* getExtendedComponent() override { return this; }

protected:
    MultilineLabel caption;
    internalShapeButtonExtended shapeButton;

private:
    float captionGap = 8.0f;
    float shapeAspectRatio = 1.0f;
    float maxShapeSize = -1.0f;
    int captionMode = captionBelow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyToggleButton)
};
} // namespace zyo
