#pragma once

#include <juce_opengl/juce_opengl.h>

#include "visuals/CrtPostEffect.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace zyo::test
{
// A bare OpenGL view that puts a fixed picture through the post effect and reads back what
// it drew, so the shader can be compared with the CPU reference.
class StageHarness : public juce::Component, public juce::OpenGLRenderer
{
public:
    StageHarness (juce::Image pictureToShow, CrtViewFrame frameToUse,
                  CrtPostEffect::ShaderTexts texts = CrtPostEffect::standardTexts())
        : effect (std::move (texts)), picture (std::move (pictureToShow)), frame (frameToUse)
    {
        setOpaque (true);
        context.setRenderer (this);
        context.setComponentPaintingEnabled (false);
        context.setContinuousRepainting (true);
        context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        context.attachTo (*this);
    }

    ~StageHarness() override { context.detach(); }

    void newOpenGLContextCreated() override
    {
        effect.create (context, "StageHarness", true);
        ready = effect.isReady();
    }

    void renderOpenGL() override
    {
        using namespace juce::gl;
        effect.draw (picture, frame);

        GLint viewport[4] {};
        glGetIntegerv (GL_VIEWPORT, viewport);
        std::vector<juce::uint8> buffer ((size_t) (viewport[2] * viewport[3] * 4));
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());

        const std::lock_guard<std::mutex> lock (mutex);
        pixels = std::move (buffer);
        readWidth = viewport[2];
        readHeight = viewport[3];
        ++frames;
    }

    void openGLContextClosing() override { effect.release(); }

    // Pixel (x, y) of the last frame, y counted from the bottom as GL does.
    juce::Colour pixelFromBottom (int x, int y) const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto* p = pixels.data() + (size_t) ((y * readWidth + x) * 4);
        return juce::Colour (p[0], p[1], p[2], p[3]);
    }

    int frameWidth() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return readWidth;
    }

    std::atomic<int> frames { 0 };
    std::atomic<bool> ready { false };

private:
    juce::OpenGLContext context;
    CrtPostEffect effect;
    juce::Image picture;
    CrtViewFrame frame;

    mutable std::mutex mutex;
    std::vector<juce::uint8> pixels;
    int readWidth = 0, readHeight = 0;
};
} // namespace zyo::test
