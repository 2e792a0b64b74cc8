// What the three live views cost while eight notes play: CPU time of the message thread and of
// the OpenGL render side (JUCE's render thread and Mesa's llvmpipe workers) over a fixed window,
// with OpenGL on and off, and the frames each OpenGL view renders per second. Needs an X display
// (run it under xvfb-run); writes a screenshot of each set-up next to the executable.

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"
#include "visuals/ChaosGraph.h"
#include "visuals/LissajouGraphOpenGL.h"
#include "visuals/OpenGLTexturePad.h"
#include "visuals/PerlinTexturePad.h"
#include "visuals/ViewTheme.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"
#include "visuals/support/ScreenGrab.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace
{
using namespace zyo;

// A block of 512 samples at 48 kHz lasts 10.67 ms, which is the pace AudioThread keeps.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kWarmUpMs = 2000;
constexpr int kMeasureMs = 10000;

// CPU seconds of every thread of the process, by thread id, with the thread's name.
struct ThreadTimes
{
    // The times count from each thread's start, so one snapshot says little: since() needs two.
    std::map<int, std::pair<juce::String, double>> byThread;

    static ThreadTimes now()
    {
        ThreadTimes t;
        // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s, and one
        // tick is 0.1 % of the ten-second window.
        const auto ticks = (double) ::sysconf (_SC_CLK_TCK);
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                                 juce::File::findDirectories))
        {
            const auto dir = entry.getFile();
            const auto name = dir.getChildFile ("comm").loadFileAsString().trim();
            // A thread may end while the directory is being read; its file then loads as an empty
            // string and the size check below leaves the thread out.
            const auto stat = dir.getChildFile ("stat").loadFileAsString();
            // The name stands in parentheses and may hold spaces itself, as "ZYO audio" does, so
            // the split starts after the last closing one.
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
            // After the name: state is field 0, utime field 11, stime field 12.
            if (fields.size() > 12)
                t.byThread[dir.getFileName().getIntValue()] = { name, (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / ticks };
        }
        return t;
    }

    // CPU seconds spent since `before` by threads whose name passes the test.
    template <typename Test>
    double since (const ThreadTimes& before, Test&& test) const
    {
        double total = 0.0;
        // Walks the later snapshot: a thread started in between counts with its whole time, and
        // one that ended in between is not counted.
        for (const auto& [tid, entry] : byThread)
        {
            if (! test (tid, entry.first))
                continue;
            const auto it = before.byThread.find (tid);
            total += entry.second - (it != before.byThread.end() ? it->second.second : 0.0);
        }
        return total;
    }
};

// Plays the processor in real time on a thread of its own, from construction to destruction. The
// processor is held by reference and must outlive this object.
class AudioThread
{
public:
    explicit AudioThread (ZYOAudioProcessor& p) : processor (p)
    {
        // Prepared before the thread starts, so the first processBlock finds the rate and block
        // size set.
        processor.prepareToPlay (kRate, kBlock);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        // The flag must fall before the join, or the loop would never end; the thread leaves after
        // the block and sleep it is in.
        running = false;
        thread.join();
    }

private:
    void run()
    {
        ::pthread_setname_np (::pthread_self(), "ZYO audio");
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        // Notes 48, 51 and so on up to 69, all on the first sample. No note-off follows.
        for (int n = 0; n < 8; ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * n, (juce::uint8) 100), 0);

        const auto blockMs = 1000.0 * kBlock / kRate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (running)
        {
            processor.processBlock (buffer, midi);
            // Without this the eight note-ons would be sent again with every block.
            midi.clear();
            // The deadline moves by a fixed step, not from the current time, so rounding and late
            // wake-ups do not add up. With 8.7 ms left the thread sleeps 8, and the rest goes into
            // the next wait; when late it does not sleep until it has caught up.
            next += blockMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                juce::Thread::sleep ((int) wait);
        }
    }

    ZYOAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

// The three views as their panels hold them, with the noise-field panel's texture tick.
class Editor : public juce::Component, private juce::Timer
{
public:
    Editor (SharedDataObject& data, bool openGL) : shared (data)
    {
        setOpaque (true);
        chaos = std::make_unique<ChaosGraph> (data);
        addAndMakeVisible (*chaos);
        chaos->setBounds (10, 10, 420, 300);
        chaos->mouseDown (click (*chaos));  // a dot scene

        if (openGL)
        {
            lissajous = std::make_unique<LissajouGraphOpenGL> (data);
            addAndMakeVisible (*lissajous);
            lissajous->setBounds (10, 320, 300, 220);
            lissajous->mouseDown (click (*lissajous));  // the trace

            glPad = std::make_unique<OpenGLTexturePad>();
            addAndMakeVisible (*glPad);
            glPad->setBounds (440, 10, 360, 360);
            // Points into the pad that glPad owns, so timerCallback feeds either kind of pad
            // through one pointer.
            pad = &glPad->getPad();
        }
        else
        {
            softPad = std::make_unique<PerlinTexturePad>();
            softPad->flipVertically = false;
            addAndMakeVisible (*softPad);
            softPad->setBounds (440, 10, 360, 360);
            pad = softPad.get();
        }

        // Colours set on the views themselves win over the look-and-feel's, so both set-ups draw
        // with the same palette.
        for (auto* c : getChildren())
        {
            c->setColour (ThemeColourIds::graphColour, juce::Colour (0xff40e0a0));
            c->setColour (ThemeColourIds::graphBackground, juce::Colour (0xff102030));
            c->setColour (ThemeColourIds::graphXAxis, juce::Colour (0xff8080ff));
            c->setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff506070));
        }

        // Leaves a margin of 10 pixels: the views reach 800 across (440 + 360) and 540 down (320 +
        // 220).
        setBounds (20, 20, 810, 550);
        addToDesktop (0);
        setVisible (true);
        // Started last, when pad is set; the callback uses it without a null check.
        startTimer (StaggeredTimer::kPeriodMs);
    }

    // The window goes first, while the views still exist. Timer callbacks run on the message
    // thread, which is busy here, so none can meet a deleted pad.
    ~Editor() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff506070)); }

    std::unique_ptr<ChaosGraph> chaos;
    std::unique_ptr<LissajouGraphOpenGL> lissajous;
    std::unique_ptr<OpenGLTexturePad> glPad;
    std::unique_ptr<PerlinTexturePad> softPad;

private:
    // A made-up single click at (5, 5), handed straight to a view's mouseDown without passing
    // through the window system.
    static juce::MouseEvent click (juce::Component& c)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f, 0, 0, 0, 0,
                                 &c, &c, {}, { 5.0f, 5.0f }, {}, 1, false);
    }

    void timerCallback() override
    {
        // The clamp keeps the index within 0 to 7: a monitored voice of -1 reads record 0.
        const auto& record = shared.noiseFieldViews[(size_t) juce::jlimit (0, 7, shared.monitoredVoice.load())];
        // The fields are loaded one by one, so a texture may mix two updates; the next tick
        // generates it afresh.
        pad->generateTexture (record.scale.load(), record.octaves.load(), { record.fieldOffsetX.load(), record.fieldOffsetY.load() },
                              record.seed.load(), record.contrast.load());
    }

    SharedDataObject& shared;
    PerlinTexturePad* pad = nullptr;
};

void measure (bool openGL)
{
    // Set before the processor and the views are built, so whatever reads it during construction
    // sees this run's choice.
    ZYOSingleton::getInstance()->config.openGLEnabled = openGL;
    // The order of these three matters: they are destroyed in reverse, so the editor goes first,
    // then the audio thread is joined, and the processor whose data both use goes last.
    ZYOAudioProcessor processor;
    AudioThread audio (processor);
    Editor editor (processor.sharedData, openGL);

    // Keeps the cost of start-up and first drawing out of the first snapshot.
    zyo::test::pumpMessages (kWarmUpMs);
    const auto before = ThreadTimes::now();
    // Counters run on from construction, so the starting values are subtracted later. Views that
    // this set-up lacks count as 0.
    const auto frames0 = std::array<int, 3> { editor.chaos->getRenderedFrameCount(),
                                              editor.lissajous ? editor.lissajous->getRenderedFrameCount() : 0,
                                              editor.glPad ? editor.glPad->getRenderedFrameCount() : 0 };
    zyo::test::pumpMessages (kMeasureMs);
    const auto after = ThreadTimes::now();

    const auto seconds = kMeasureMs / 1000.0;
    // On Linux the main thread's id equals the process id, and main runs the message loop.
    const auto mainTid = (int) ::getpid();
    const auto message = after.since (before, [&] (int tid, const juce::String&) { return tid == mainTid; });
    // Matched by prefix, since the workers carry numbers; "OpenGL Renderer" is just the 15
    // characters that Linux keeps of a thread name.
    const auto render = after.since (before, [] (int, const juce::String& name)
                                     { return name.startsWith ("OpenGL Renderer") || name.startsWith ("llvmpipe"); });
    const auto audioCpu = after.since (before, [] (int, const juce::String& name) { return name == "ZYO audio"; });

    // Shares of one core: 2.5 s spent in the 10 s window is 25 %. Several render workers together
    // can pass 100 %.
    std::printf ("%s: message thread %.1f %%, render threads %.1f %%, views in total %.1f %% of one core "
                 "(audio thread %.1f %%)\n",
                 openGL ? "OpenGL on " : "OpenGL off", 100.0 * message / seconds, 100.0 * render / seconds,
                 100.0 * (message + render) / seconds, 100.0 * audioCpu / seconds);
    // The Lissajous graph and the OpenGL pad are null in the other set-up, so this check also
    // guards the pointers.
    if (openGL)
        std::printf ("  frames per second: chaos graph %.1f, Lissajous graph %.1f, texture pad %.1f\n",
                     (editor.chaos->getRenderedFrameCount() - frames0[0]) / seconds,
                     (editor.lissajous->getRenderedFrameCount() - frames0[1]) / seconds,
                     (editor.glPad->getRenderedFrameCount() - frames0[2]) / seconds);

    // Taken after the second snapshot, so its cost is not in the figures, and while the editor is
    // still on screen.
    zyo::test::saveScreenshot (zyo::test::grabScreenArea (editor), openGL ? "views_opengl" : "views_software");
}
} // namespace

int main()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::printf ("needs an X display: run under xvfb-run\n");
        return 1;
    }

    // ZYO_VIEWLOAD=opengl or =software measures one set-up only.
    const auto only = juce::SystemStats::getEnvironmentVariable ("ZYO_VIEWLOAD", {});
    zyo::test::prepareDisplayForWindows();
    const juce::ScopedJuceInitialiser_GUI gui;
    // Unset or any other value runs both set-ups, OpenGL first.
    if (only != "software")
        measure (true);
    if (only != "opengl")
        measure (false);
    return 0;
}
