// The editor's cost while nobody touches it, while the input meter moves, and one full paint.
//   BM_EditorIdle/<mode>: share of one core used by the whole process over 10 s of message loop
//   with the editor open at 518x647 (mode 0 Draw, 1 Harmonic, 2 Spline, 3 Equation; -1 is the
//   processor alone, for reference). Run it under a display
//   (scripts/with-display.sh) to include the paints the screen asks for; without one the
//   editor still ticks but has nothing to paint.
//   BM_EditorMovingInput/<mode>: a host's audio thread plays a tone whose level keeps changing,
//   so the input meter and the curve's level highlight never rest; 10 s with the processor alone,
//   then 10 s with the editor open in the mode. Reports both shares of a core and the editor's
//   share above the processor alone. Under a display, for the same reason as above.
//   BM_EditorMovingInputTicks/<mode>: the same input for a fixed 600 display ticks on this thread,
//   with no timers or threads: each tick one 8 ms block through the processor, the editor's
//   display step and a paint of what it asked to repaint, as the window would paint it (no
//   display needed; -1 is the processor alone). Repeatable under any load, also under
//   valgrind --tool=callgrind --toggle-collect='*runTicks*' (one call per case).
//   BM_EditorFullPaint: one paint of the whole editor into an image.
#include "BenchEnvironment.h"
#include "plugin/PluginAudioProcessor.h"
#include "tests/support/MessageLoop.h"
#include "ui/editor/PluginProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

/** The editor's display step, which only its engine timer calls. */
struct EditorTestAccess
{
    static void tick (PluginProcessorEditor& e) { e.updateVisualizer(); }
};

namespace
{

using bench_support::ensureEnvironment;

constexpr double sampleRate = 48000.0;
constexpr int maximumBlockSize = 512;

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t)
    { return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_usec) * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

/** Runs the message loop as a host does: asleep until the next event. */
void idleFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

/** Share of one core the process used while the message loop ran for the time. */
double corePercentOver (int milliseconds)
{
    const auto start = processCpuSeconds();
    idleFor (milliseconds);
    return 100.0 * (processCpuSeconds() - start) / (milliseconds / 1000.0);
}

/** A processor playing into nothing, with its editor open in the given mode (none for -1). */
struct OpenEditor
{
    explicit OpenEditor (int mode)
    {
        ensureEnvironment();
        processor = std::make_unique<PluginAudioProcessor>();
        processor->prepareToPlay (sampleRate, maximumBlockSize);
        open (mode);
    }

    ~OpenEditor()
    {
        editor.reset();
        test_support::runMessageLoop (50);
    }

    /** Opens the editor in the mode, on the screen when there is one; nothing for -1. */
    void open (int mode)
    {
        if (mode < 0)
            return;
        processor->editingMode = mode;
        editor.reset (dynamic_cast<PluginProcessorEditor*> (processor->createEditor()));
        editor->setSize (518, 647);
        if (hasDisplay())
            editor->addToDesktop (0);
        editor->setVisible (true);
        test_support::runMessageLoop (1000);
    }

    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<PluginProcessorEditor> editor;
};

/**
    A stereo input whose level never rests: a 110 Hz tone that jumps to a new peak between 0.1 and
    0.9 every 125 ms and decays with a 60 ms time constant in between. Always the same sequence.
*/
class MovingInput
{
public:
    void fill (juce::AudioBuffer<double>& block)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            if (samplesToNextHit-- <= 0)
            {
                envelope = 0.1 + 0.8 * random.nextDouble();
                samplesToNextHit = hitSpacing;
            }
            envelope *= decayPerSample;
            phase += phaseStep;
            const double sample = envelope * std::sin (phase);
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.setSample (channel, i, sample);
        }
        phase = std::fmod (phase, juce::MathConstants<double>::twoPi);
    }

private:
    static constexpr int hitSpacing = static_cast<int> (sampleRate * 0.125);
    const double decayPerSample = std::exp (-1.0 / (0.060 * sampleRate));
    const double phaseStep = juce::MathConstants<double>::twoPi * 110.0 / sampleRate;

    juce::Random random { 27 };
    double envelope = 0.0, phase = 0.0;
    int samplesToNextHit = 0;
};

/** A host's audio thread: one block of 512 samples every 512 / 48000 s, for as long as it lives. */
class AudioThread
{
public:
    explicit AudioThread (PluginAudioProcessor& processorToPlay)
        : processor (processorToPlay), thread ([this]
                                               { run(); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<double> block (2, maximumBlockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::microseconds (static_cast<long> (1.0e6 * maximumBlockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            input.fill (block);
            processor.processBlock (block, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    PluginAudioProcessor& processor;
    MovingInput input;
    std::atomic<bool> running { true };
    std::thread thread;
};

void BM_EditorIdle (benchmark::State& state)
{
    OpenEditor open (static_cast<int> (state.range (0)));
    constexpr int idleMilliseconds = 10000;

    double percent = 0.0;
    for (auto _ : state)
        percent = corePercentOver (idleMilliseconds);

    state.counters["core_percent"] = percent;
    state.counters["on_screen"] = hasDisplay() ? 1.0 : 0.0;
}
BENCHMARK (BM_EditorIdle)->DenseRange (-1, 3)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

void BM_EditorMovingInput (benchmark::State& state)
{
    OpenEditor open (-1);
    const AudioThread audio (*open.processor);
    constexpr int measureMilliseconds = 10000;

    double alone = 0.0, withEditor = 0.0;
    for (auto _ : state)
    {
        test_support::runMessageLoop (500);
        alone = corePercentOver (measureMilliseconds);
        open.open (static_cast<int> (state.range (0)));
        withEditor = corePercentOver (measureMilliseconds);
    }

    state.counters["processor_percent"] = alone;
    state.counters["with_editor_percent"] = withEditor;
    state.counters["editor_percent"] = withEditor - alone;
    state.counters["on_screen"] = hasDisplay() ? 1.0 : 0.0;
}
BENCHMARK (BM_EditorMovingInput)->DenseRange (0, 3)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

/**
    Stands in for the window: holds the editor as a host's window does, records what the editor
    asks to repaint (the request reaches this top component's cached-image slot) and paints
    exactly that, as the window's peer does, through the editor's own image.
*/
class OffscreenWindow
{
public:
    explicit OffscreenWindow (juce::Component& editorToHold)
        : editor (editorToHold), image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true)
    {
        top.setSize (editor.getWidth(), editor.getHeight());
        top.setVisible (true);
        top.addAndMakeVisible (editor);
        top.setCachedComponentImage (new Recorder (top, pending)); // the component owns it
        pending = top.getLocalBounds(); // the window's first paint shows all of it
    }

    ~OffscreenWindow()
    {
        top.setCachedComponentImage (nullptr);
        top.removeChildComponent (&editor);
    }

    OffscreenWindow (const OffscreenWindow&) = delete;
    OffscreenWindow& operator= (const OffscreenWindow&) = delete;

    /** Paints what was asked for since the last call; the number of pixels painted. */
    double paintPending()
    {
        if (pending.isEmpty())
            return 0.0;

        double pixels = 0.0;
        for (const auto& r : pending)
            pixels += static_cast<double> (r.getWidth()) * r.getHeight();

        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, pending);
        juce::Graphics g (context);
        top.paintEntireComponent (g, true);
        pending.clear();
        return pixels;
    }

private:
    struct Recorder : juce::CachedComponentImage
    {
        Recorder (juce::Component& c, juce::RectangleList<int>& areas)
            : component (c), pending (areas) {}

        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
        bool invalidateAll() override
        {
            pending.add (component.getLocalBounds());
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            pending.add (area.getIntersection (component.getLocalBounds()));
            return true;
        }
        void releaseResources() override {}

        juce::Component& component;
        juce::RectangleList<int>& pending;
    };

    juce::Component& editor;
    juce::Component top;
    juce::Image image;
    juce::RectangleList<int> pending;
};

constexpr int fixedTicks = 600;
constexpr int samplesPerTick = static_cast<int> (sampleRate * 0.008);

/** The measured work: each tick one block through the processor, then the editor's display step and its paint. */
__attribute__ ((noinline)) double runTicks (PluginAudioProcessor& processor, PluginProcessorEditor* editor, OffscreenWindow* window, MovingInput& input)
{
    juce::AudioBuffer<double> block (2, samplesPerTick);
    juce::MidiBuffer midi;
    double painted = 0.0;
    for (int tick = 0; tick < fixedTicks; ++tick)
    {
        input.fill (block);
        processor.processBlock (block, midi);
        if (editor != nullptr)
        {
            EditorTestAccess::tick (*editor);
            painted += window->paintPending();
        }
    }
    return painted;
}

void BM_EditorMovingInputTicks (benchmark::State& state)
{
    const auto mode = static_cast<int> (state.range (0));
    ensureEnvironment();
    PluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, maximumBlockSize);
    processor.editingMode = juce::jmax (0, mode);

    // No timers run here: the display curve is computed once and the editor is ticked by hand.
    std::unique_ptr<PluginProcessorEditor> editor;
    std::unique_ptr<OffscreenWindow> window;
    if (mode >= 0)
    {
        editor.reset (dynamic_cast<PluginProcessorEditor*> (processor.createEditor()));
        editor->setSize (518, 647);
        editor->setVisible (true);
        window = std::make_unique<OffscreenWindow> (*editor);
        window->paintPending();
    }

    double painted = 0.0;
    for (auto _ : state)
    {
        MovingInput input;
        painted = runTicks (processor, editor.get(), window.get(), input);
    }

    state.counters["ticks"] = fixedTicks;
    state.counters["painted_pixels_per_tick"] = painted / fixedTicks;
}
BENCHMARK (BM_EditorMovingInputTicks)->DenseRange (-1, 3)->Iterations (1)->Unit (benchmark::kMillisecond);

void BM_EditorFullPaint (benchmark::State& state)
{
    OpenEditor open (static_cast<int> (state.range (0)));
    juce::Image image (juce::Image::ARGB, 518, 647, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        open.editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_EditorFullPaint)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);

} // namespace
