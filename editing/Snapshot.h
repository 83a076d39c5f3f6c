#pragma once

#include "editing/BrushParameters.h"
#include "editing/BrushType.h"
#include "editing/EditingMode.h"
#include "editing/SnapshotSampleStore.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/SplineAnchor.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace transfer_function_editor
{

/**
    A complete value copy of the edit state, the currency of undo. The base table itself lives in
    the sample store: the snapshot keeps its key and the shared reference that keeps it stored.
    Made, compared and restored on the message thread.
*/
struct Snapshot
{
    static constexpr int32_t currentVersion = 7;

    int32_t version = currentVersion;
    std::array<double, dsp_core::LayeredTransferFunction::numCoefficients> harmonicCoefficients {};
    std::vector<dsp_core::SplineAnchor> splineAnchors;
    int32_t editingMode = static_cast<int32_t> (EditingMode::Draw);
    int32_t renderMode = static_cast<int32_t> (dsp_core::LayeredTransferFunction::RenderMode::Base);
    bool splineLayerActive = false;
    bool oddSymmetryEnabled = true;
    double gridStep = 0.25;
    bool gridSnapEnabled = false;
    BrushParameters brushParameters;
    // Restored with the parameters, so the brush on show is the brush that paints; not compared,
    // as the parameters are what paints.
    BrushType brushType = BrushType::Standard;
    BrushSize brushSize = BrushSize::Medium;
    juce::String presetPath;
    bool normalizationEnabled = true;
    int32_t tableSize = 16384;
    uint64_t baseLayerHash = 0; // the key the sample store gave the base table
    SnapshotSampleStore::SharedTable baseLayer; // keeps the stored table alive; not compared
    juce::String description;
    int64_t timestampMs = 0;

    /** Equal edit state: description, capture time and anchor tangents are ignored, doubles compared within 1e-9. */
    bool operator== (const Snapshot& other) const noexcept;
};

/** Whether two anchor lists hold the same positions, as snapshots compare them: within 1e-9, tangents ignored. */
bool sameAnchorPositions (const std::vector<dsp_core::SplineAnchor>& a, const std::vector<dsp_core::SplineAnchor>& b) noexcept;

} // namespace transfer_function_editor
