#pragma once

#include <juce_opengl/juce_opengl.h>

#include "visuals/CrtViewFrame.h"

#include <memory>

namespace zyo
{
// The curved-screen post effect that every OpenGL view puts its picture through: uploads the
// view's ARGB image as a texture and draws one full-view quad with the CRT shader, painting
// the panel's background around the screen. Lives on its view's render thread: built when the
// context is created, used once per frame, released when the context closes.
class CrtPostEffect
{
public:
    struct ShaderTexts
    {
        juce::String vertex;    // without the version line, beginning with a line break
        juce::String fragment;  // likewise
    };

    static ShaderTexts standardTexts();

    CrtPostEffect();
    explicit CrtPostEffect (ShaderTexts texts);
    ~CrtPostEffect();

    // Render thread, context current. Compiles and links the program and makes the texture
    // and the quad. Failures are logged (with the view's prefix) and leave the stage unable to
    // draw anything but the clear colour.
    void create (juce::OpenGLContext& context, const juce::String& logPrefix, bool logSources);

    // Render thread. Clears to the view's background colour.
    void clear (const CrtViewFrame& frame);

    // Render thread. Uploads image (drawn upside down by the view) and draws the screen.
    // clearFirst false when the view has cleared the frame itself.
    void draw (const juce::Image& image, const CrtViewFrame& frame, bool clearFirst = true);

    // Render thread. Frees every GL object.
    void release();

    // True when program, texture and quad are all in place.
    bool isReady() const noexcept;

    // Makes picture the upside-down copy of an upright drawing, as draw() expects it (picture
    // is re-made when its size or format differs).
    static void copyUpsideDown (const juce::Image& upright, juce::Image& picture);

    // Fixed uniform values of the effect.
    static constexpr float kPincushionPower = 0.15f;
    static constexpr float kVignetteStrength = 0.6f;
    static constexpr float kVignettePower = 1.5f;

private:
    void log (const juce::String& text) const;
    bool compileShader (const juce::String& text, juce::uint32 type);
    void resetProgram();
    void resetUniforms();

    using Uniform = juce::OpenGLShaderProgram::Uniform;

    std::unique_ptr<juce::OpenGLShaderProgram> program;
    std::unique_ptr<Uniform> pincushionPower, sceneTexture, vignetteStrength, vignettePower, backgroundColor,
        gradientColor1, gradientColor2, hasGradient, componentYPos, componentHeight, parentHeight, time;
    juce::uint32 texture = 0;
    juce::uint32 vertexArray = 0;
    juce::uint32 vertexBuffer = 0;
    double startTime = 0.0;
    juce::String logPrefix;
    bool logSources = false;
    ShaderTexts texts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrtPostEffect)
};
} // namespace zyo
