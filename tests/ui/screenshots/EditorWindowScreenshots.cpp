/*
 * Renders the plug-in editor in four editing modes at two window sizes and writes each picture as
 * a PNG into a folder. Each mode gets a new processor, prepared at 48 kHz with 512-sample blocks
 * over temporary preset folders. Sine blocks are fed in between message-loop runs so the timed
 * displays update before each snapshot. The result is false if any write fails, but every file is
 * still attempted.
 */
#include "screenshots/EditorWindowScreenshots.h"
#include "screenshots/WritePng.h"

#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"
#include "ui/editor/PluginProcessorEditor.h"

#include <cmath>

namespace
{
using transfer_function_editor::EditingMode;

/** Plays a few blocks of a sine through the processor, so the input meter has something to show. */
void playSine (PluginAudioProcessor& processor, double amplitude)
{
    // Both channels get the same sine, stepping 0.05 radians per sample from phase 0 on each call.
    juce::AudioBuffer<double> block (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < block.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            block.setSample (channel, i, amplitude * std::sin (0.05 * i));
    // Called directly with a double buffer on the calling thread.
    processor.processBlock (block, midi);
}
} // namespace

bool renderEditorWindows (const juce::File& folder)
{
    test_support::TemporaryPresetFolders presetFolders;
    bool ok = true;
    const std::pair<EditingMode, const char*> modes[] { { EditingMode::Draw, "draw" }, { EditingMode::Harmonic, "harmonic" }, { EditingMode::Spline, "spline" }, { EditingMode::Equation, "equation" } };

    for (const auto& [mode, name] : modes)
    {
        // A new processor for each mode, so no state carries over between modes.
        PluginAudioProcessor processor (presetFolders.locations());
        processor.prepareToPlay (48000.0, 512);
        // Set before the editor is constructed, so it is already in place when the editor is
        // built.
        processor.editingMode = static_cast<int> (mode);
        {
            PluginProcessorEditor editor (processor);
            // The same editor is resized, so the smaller picture is taken after the larger one.
            for (const auto& size : { juce::Point<int> (518, 647), juce::Point<int> (400, 500) })
            {
                editor.setSize (size.x, size.y);
                // Let the display timer bring the curve and the meter in.
                for (int tick = 0; tick < 8; ++tick)
                {
                    playSine (processor, 0.6);
                    test_support::runMessageLoop (10);
                }
                // Painted into an image through createComponentSnapshot, with no window shown.
                const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
                // writePng is called before && ok, so an earlier failure does not skip later
                // files. Names look like editor-draw-518x647.png.
                ok = writePng (image, folder.getChildFile (juce::String ("editor-") + name + "-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png")) && ok;
            }
        }
        // Runs messages left by the editor's destruction while the processor still exists.
        test_support::runMessageLoop (20);
    }

    return ok;
}
