#pragma once

#include "editing/BrushSample.h"
#include "editing/BrushSettings.h"
#include "editing/TableDomain.h"
#include "engine/LayeredTransferFunction.h"

#include <functional>
#include <optional>
#include <vector>

namespace transfer_function_editor::Handlers
{

/**
    Turns pointer positions of a paint stroke into writes of the model's base table with the current
    brush, joining standard-brush drags with straight segments. Under odd symmetry every written sample
    is also written, negated, at its mirror, and each pair it writes ends as exact negatives.
    Every written sample raises the model's version. Message thread only.
*/
class PaintOperationHandler
{
public:
    PaintOperationHandler (dsp_core::LayeredTransferFunction& model,
                           BrushSettings& brushSettings,
                           const TableDomain& domain,
                           std::function<bool()> isOddSymmetryEnabled);

    /**
        Paints at a pointer position given as fractions: x01 0..1 across the table (clamped to it),
        y01 0 at minX to 1 at maxX. A NaN x01 or a y01 that is not finite paints nothing.
    */
    void paintAt (double x01, double y01);

    /** The index painted by the previous step of the stroke, -1 for none. */
    int getLastIndex() const noexcept { return lastIndex; }

    /** Starts a new stroke's memory: the next paint step draws no connecting segment. */
    void clearLastIndex() noexcept { lastIndex = -1; }

    /** The table index of the latest paintAt, -1 before the first. */
    int getCurrentIndex() const noexcept { return currentIndex; }

private:
    void applyBrushAtIndex (int index, double targetValue, int mirrorIndex, std::optional<int> protectedIndex);
    void drawSegment (int fromIndex, int toIndex, double targetValue, bool mirrored);
    void writeSamples (std::vector<BrushSample> samples, bool mirrored, int pointerIndex);

    dsp_core::LayeredTransferFunction& model;
    BrushSettings& brushSettings;
    TableDomain domain;
    std::function<bool()> isOddSymmetryEnabled;
    int lastIndex = -1;
    int currentIndex = -1;
};

} // namespace transfer_function_editor::Handlers
