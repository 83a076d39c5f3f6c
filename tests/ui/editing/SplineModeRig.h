#pragma once

#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"
#include "support/MessageLoop.h"
#include "ui/editing/SplineMode.h"
#include "ui/theme/StyleBuilders.h"
#include "ui/widgets/WaveformVisualizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui_test
{

/** Stands in for the mode coordinator: reports the spline mode as current, as while the mode is shown. */
struct SplineCoordinator : transfer_function_editor::IModeCoordinator
{
    transfer_function_editor::EditingMode mode = transfer_function_editor::EditingMode::Spline;

    transfer_function_editor::EditingMode getEditingMode() const override { return mode; }
    void setEditingMode (transfer_function_editor::EditingMode newMode) override { mode = newMode; }
};

/**
    A spline mode laid over a curve view of the editor's style, as the panel lays them out: the
    mode gets the view's bounds and plot area. The view's handles show the mode's anchors, so tests
    can press where an anchor is drawn. Every state update the mode sends is kept.
*/
class SplineModeRig : public EditorFixture
{
protected:
    using Anchors = std::vector<dsp_core::SplineAnchor>;
    using Update = transfer_function_editor::SplineStateUpdate;

    const juce::Rectangle<int> viewBounds { 0, 0, 416, 336 };

    void SetUp() override
    {
        controller.setModeCoordinator (&coordinator);
        view.setStyle (ui_core::makeVisualiserStyle());
        view.setBounds (viewBounds);
        mode.setBounds (viewBounds);
        mode.setVisualizerBounds (viewBounds.toFloat(), view.getPlotArea());
        mode.onStateUpdate = [this] (const Update& u)
        { updates.push_back (u); };
    }

    void TearDown() override { controller.setModeCoordinator (nullptr); }

    /** Puts the anchors in the model and activates the mode over them, with odd symmetry as asked; no history. */
    void start (const Anchors& anchors, bool oddSymmetry = false)
    {
        controller.setOddSymmetryEnabledWithUndo (oddSymmetry, "");
        model().getSplineLayer().setAnchors (anchors);
        model().setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Spline);
        mode.activate (controller.captureSnapshot());
        undoManager.clearUndoHistory();
        updates.clear();
    }

    /** The pixel of a curve point on the view's plot area, worked out from the view alone. */
    juce::Point<float> pixelOf (double x, double y) const
    {
        const auto plot = view.getPlotArea().toDouble();
        return juce::Point<double> (plot.getX() + (x + 1.0) / 2.0 * plot.getWidth(),
                                    plot.getY() + (1.0 - (y + 1.0) / 2.0) * plot.getHeight())
            .toFloat();
    }

    juce::Point<float> pixelOfAnchor (int index) const
    {
        const auto& a = mode.getAnchors()[static_cast<size_t> (index)];
        return pixelOf (a.x, a.y);
    }

    /** A drag step, after the mode's drag interval has certainly passed. */
    void dragTo (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        juce::Thread::sleep (10);
        mouse::drag (mode, position, mods);
    }

    /** Presses anchor `index`, drags it to a curve point and releases there. */
    void dragAnchor (int index, double x, double y, juce::ModifierKeys mods = {})
    {
        mouse::press (mode, pixelOfAnchor (index), mods.withFlags (juce::ModifierKeys::leftButtonModifier));
        dragTo (pixelOf (x, y), mods.withFlags (juce::ModifierKeys::leftButtonModifier));
        mouse::release (mode, pixelOf (x, y), mods);
    }

    /** The recorded transactions, newest first. */
    juce::StringArray history() const { return undoManager.getUndoDescriptions(); }

    Anchors modelAnchors() const { return engine.getTransferFunction().getSplineLayer().getAnchors(); }

    SplineCoordinator coordinator;
    ui_core::WaveformVisualizer view;
    SplineMode mode { controller };
    std::vector<Update> updates;
};

/** Anchors compared by position only (tangents follow from positions). */
inline ::testing::AssertionResult samePositions (const std::vector<dsp_core::SplineAnchor>& a,
                                                 const std::vector<dsp_core::SplineAnchor>& b,
                                                 double tolerance = 1e-12)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " anchors against " << b.size();

    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i].x - b[i].x) > tolerance || std::abs (a[i].y - b[i].y) > tolerance)
            return ::testing::AssertionFailure() << "anchor " << i << " at (" << a[i].x << ", " << a[i].y
                                                 << ") against (" << b[i].x << ", " << b[i].y << ")";

    return ::testing::AssertionSuccess();
}

} // namespace ui_test
