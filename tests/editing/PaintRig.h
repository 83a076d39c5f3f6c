#pragma once

#include "editing/BrushSettings.h"
#include "editing/PaintOperationHandler.h"
#include "engine/ModelTestHelpers.h"

#include <functional>
#include <memory>

namespace test_support
{

/** A standard model with brush settings and a paint handler over it, odd symmetry switchable. */
struct PaintRig
{
    static constexpr int n = standardTableSize;
    static constexpr int centre = n / 2;

    std::unique_ptr<dsp_core::LayeredTransferFunction> model = makeStandardModel();
    transfer_function_editor::BrushSettings brush;
    bool oddSymmetry = true;
    transfer_function_editor::Handlers::PaintOperationHandler handler {
        *model,
        brush,
        { n, -1.0, 1.0 },
        [this]
        { return oddSymmetry; }
    };

    PaintRig() = default;
    PaintRig (const PaintRig&) = delete;
    PaintRig& operator= (const PaintRig&) = delete;

    /** What the drawing mode does at mouse down before painting. */
    void beginStroke()
    {
        handler.clearLastIndex();
        brush.getStrategy().beginStroke();
    }

    void paintAtIndex (int index, double target)
    {
        handler.paintAt ((index + 0.5) / n, (target + 1.0) / 2.0);
    }

    void setRadius (int radius)
    {
        auto params = brush.getParameters();
        params.radius = radius;
        brush.setParameters (params);
    }

    void fill (const std::function<double (int)>& valueAt)
    {
        for (int i = 0; i < n; ++i)
            model->setBaseLayerValue (i, valueAt (i));
    }

    /** Fills the lower half from the function and the upper half with its exact negation. */
    void fillOdd (const std::function<double (int)>& lowerValueAt)
    {
        for (int i = 0; i < centre; ++i)
        {
            const double v = lowerValueAt (i);
            model->setBaseLayerValue (i, v);
            model->setBaseLayerValue (n - 1 - i, -v);
        }
    }

    double at (int i) const { return model->getBaseLayerValue (i); }

    /** The first index k < centre whose pair k, n-1-k are not exact negatives, or -1. */
    int firstUnevenPair() const
    {
        for (int k = 0; k < centre; ++k)
            if (at (k) != -at (n - 1 - k))
                return k;
        return -1;
    }
};

} // namespace test_support
