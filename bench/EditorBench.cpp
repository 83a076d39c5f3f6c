// The editor's cost while nobody touches it, and one full paint.
//   BM_EditorIdle/<mode>: share of one core used by the whole process over 10 s of message loop
//   with the editor open at 518x647 (mode 0 Draw, 1 Harmonic, 2 Spline, 3 Equation; -1 is the
//   processor alone, for reference). Run it under a display
//   (scripts/with-display.sh) to include the paints the screen asks for; without one the
//   editor still ticks but has nothing to paint.
//   BM_EditorFullPaint: one paint of the whole editor into an image.
#include "BenchEnvironment.h"
#include "plugin/PluginAudioProcessor.h"
#include "tests/support/MessageLoop.h"
#include "ui/editor/PluginProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

namespace
{

using bench_support::ensureEnvironment;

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

/** A processor playing into nothing, with its editor open in the given mode (none for -1). */
struct OpenEditor
{
    explicit OpenEditor (int mode)
    {
        ensureEnvironment();
        processor = std::make_unique<PluginAudioProcessor>();
        processor->prepareToPlay (48000.0, 512);
        processor->editingMode = mode;
        if (mode < 0)
            return;
        editor.reset (dynamic_cast<PluginProcessorEditor*> (processor->createEditor()));
        editor->setSize (518, 647);
        if (hasDisplay())
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        test_support::runMessageLoop (1000);
    }

    ~OpenEditor()
    {
        editor.reset();
        test_support::runMessageLoop (50);
    }

    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<PluginProcessorEditor> editor;
};

void BM_EditorIdle (benchmark::State& state)
{
    OpenEditor open (static_cast<int> (state.range (0)));
    constexpr int idleMilliseconds = 10000;

    double busy = 0.0;
    for (auto _ : state)
    {
        const auto start = processCpuSeconds();
        idleFor (idleMilliseconds);
        busy = processCpuSeconds() - start;
    }

    state.counters["core_percent"] = 100.0 * busy / (idleMilliseconds / 1000.0);
    state.counters["on_screen"] = hasDisplay() ? 1.0 : 0.0;
}
BENCHMARK (BM_EditorIdle)->DenseRange (-1, 3)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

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
