/*
 * Turns pointer gestures into brush strokes on the model. beginStroke captures the before-state
 * and freezes normalisation. Each paint step writes through the controller's paint handler and
 * stores the painted index. finishStroke releases the freeze and records or drops the stroke. A
 * continuous brush also repaints on a timer at the last x while the stroke runs.
 */
#include "ui/editing/DrawMode.h"

namespace
{
const juce::String strokeName { "Paint Stroke" };

// Converts the interval to seconds for the brush's tick: 50 / 1000.0 gives 0.05.
constexpr double tickSeconds = DrawMode::continuousPaintIntervalMs / 1000.0;

// A continuous brush smooths towards the local average and ignores the target.
constexpr double continuousTarget = 0.5;
} // namespace

DrawMode::DrawMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse)
    : EditorMode (controllerToUse)
{
}

DrawMode::~DrawMode()
{
    // Treated as interrupted, so a restore in progress drops the stroke instead of recording it.
    finishStroke (true);
}

void DrawMode::activate (const transfer_function_editor::Snapshot&)
{
    controller.getModel().setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base);
}

void DrawMode::deactivate()
{
    finishStroke (true);
}

void DrawMode::beginStroke (double x01, double y01)
{
    auto& model = controller.getModel();

    // Filling this optional is what makes isStrokeActive true; finishStroke empties it through the
    // base class.
    strokeStartSnapshot = controller.captureSnapshot();

    // One scale for the whole stroke, so the curve does not jump while it is drawn.
    model.updateNormalization();
    model.setNormalizationFrozen (true);

    controller.getPaintHandler().clearLastIndex();

    auto& brush = controller.getBrushSettings().getStrategy();
    brush.beginStroke();
    if (brush.isContinuous())
        startTimer (continuousPaintIntervalMs);

    // The press itself paints, so a click without any drag still changes the curve.
    paintStep (x01, y01);
}

void DrawMode::continueStroke (double x01, double y01)
{
    if (isStrokeActive())
        paintStep (x01, y01);
}

void DrawMode::endStroke()
{
    finishStroke (false);
}

void DrawMode::finishStroke (bool interrupted)
{
    stopTimer();
    controller.getModel().setNormalizationFrozen (false);

    if (interrupted)
        finishInterruptedGesture (strokeStartSnapshot, strokeName);
    else
        recordGesture (strokeStartSnapshot, strokeName);
}

void DrawMode::paintStep (double x01, double y01)
{
    lastX = x01;
    auto& painter = controller.getPaintHandler();
    painter.paintAt (x01, y01);
    controller.setLastPaintedIndex (painter.getCurrentIndex());
}

void DrawMode::timerCallback()
{
    auto& brush = controller.getBrushSettings().getStrategy();
    if (! brush.isContinuous())
    {
        stopTimer();
        return;
    }

    // The tick waits until a paint step has stored a non-negative index.
    if (controller.getLastPaintedIndex() < 0)
        return;

    brush.tick (tickSeconds);
    paintStep (lastX, continuousTarget);
}
