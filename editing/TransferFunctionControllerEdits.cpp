/*
 * Implements the controller's undoable settings toggles, the switch into spline editing, spline
 * fitting and baking, and the preset reset. Each setting change is wrapped in executeWithUndo
 * under a default name when no description is given, and is skipped when nothing would change.
 * Entering spline mode first folds any harmonic curve into the base table, so fitting starts from
 * the curve on show. Fitting reads a private table copy of the base and, under odd symmetry, fits
 * only the lower half and mirrors it. initializePreset writes the model directly and records the
 * change as one command built from before and after snapshots.
 */
#include "editing/OddSymmetry.h"
#include "editing/TransferFunctionController.h"
#include "editing/TransferFunctionStateCommand.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace transfer_function_editor::Controllers
{

namespace
{
    using dsp_core::LayeredTransferFunction;
    using dsp_core::SplineFitter;
    using RenderMode = LayeredTransferFunction::RenderMode;

    // Steps closer than this to the current step count as unchanged, so rounding noise records no
    // undo step.
    constexpr double gridStepTolerance = 1e-9;

    juce::String nameOr (const juce::String& description, const juce::String& defaultName)
    {
        // An empty description falls back to the default, so a call with "" while enabling grid
        // snap is named "Enable Grid Snap".
        return description.isNotEmpty() ? description : defaultName;
    }

    /** A private model over [minX, maxX] whose displayed curve is the given function, read as a plain table. */
    std::unique_ptr<LayeredTransferFunction> tableModel (int tableSize, double minX, double maxX, const std::function<double (double)>& valueAt)
    {
        // The copy uses the live model's table size and the given range, so a half range gives
        // twice the point density over that half.
        auto copy = std::make_unique<LayeredTransferFunction> (tableSize, minX, maxX);
        const LayeredTransferFunction::BatchScope batch (*copy);
        for (int i = 0; i < tableSize; ++i)
            copy->setBaseLayerValue (i, valueAt (copy->indexToX (i)));
        // With coefficient 0 at 1, coefficient 1 at 0 and render mode Base, the copy's curve is
        // the table just written.
        copy->setCoefficient (0, 1.0);
        copy->setCoefficient (1, 0.0);
        copy->setRenderMode (RenderMode::Base);
        return copy;
    }

    /** Tangents by the config's algorithm; a tangent that comes out not finite is made flat. */
    void computeFiniteTangents (std::vector<dsp_core::SplineAnchor>& anchors, const SplineFitter::FitConfig& config)
    {
        // Non-finite tangents are set to zero after fitting, so the spline layer never stores NaN
        // or infinite slopes.
        SplineFitter::computeTangents (anchors, config);
        for (auto& a : anchors)
            if (! std::isfinite (a.tangent))
                a.tangent = 0.0;
    }
} // namespace

//==============================================================================
void TransferFunctionController::setGridSnapEnabledWithUndo (bool enabled, const juce::String& description)
{
    // A no-op toggle returns before executeWithUndo, so it adds no undo step and sends no
    // notification.
    if (enabled == gridSnapSettings.enabled)
        return;

    executeWithUndo (nameOr (description, enabled ? "Enable Grid Snap" : "Disable Grid Snap"), [this, enabled]
                     {
                         gridSnapSettings.enabled = enabled;
                         notify (onGridSettingsChanged); });
}

void TransferFunctionController::setGridStepWithUndo (double step, const juce::String& description)
{
    // NaN and infinite steps are ignored, and so is a step within gridStepTolerance of the current
    // one.
    if (! std::isfinite (step) || std::abs (step - gridSnapSettings.step) < gridStepTolerance)
        return;

    // The default name shows the step rounded to four decimal places.
    executeWithUndo (nameOr (description, "Set Grid Step to " + juce::String (step, 4)), [this, step]
                     {
                         gridSnapSettings.step = step;
                         notify (onGridSettingsChanged); });
}

void TransferFunctionController::setNormalizationEnabledWithUndo (bool enabled, const juce::String& description)
{
    // The comparison is against the model's own flag, not a cached copy.
    if (enabled == model.isNormalizationEnabled())
        return;

    executeWithUndo (nameOr (description, enabled ? "Enable Normalization" : "Disable Normalization"), [this, enabled]
                     { model.setNormalizationEnabled (enabled); });
}

void TransferFunctionController::setOddSymmetryEnabledWithUndo (bool enabled, const juce::String& description)
{
    if (enabled == oddSymmetryEnabled)
        return;

    const auto name = nameOr (description, enabled ? "Enable Odd Symmetry" : "Disable Odd Symmetry");
    const auto setFlag = [this, enabled]
    { oddSymmetryEnabled = enabled; };

    // Disabling only clears the flag and leaves the curve as it is.
    if (! enabled)
    {
        executeWithUndo (name, setFlag);
        notifySymmetryListeners();
        return;
    }

    // Without a coordinator the mode is empty, so neither mode branch matches and only
    // enforceOddSymmetry runs.
    const auto mode = modeCoordinator != nullptr ? std::optional (modeCoordinator->getEditingMode()) : std::nullopt;

    // The gesture groups the flag change and every curve edit below into one undo step carrying
    // this name.
    beginGesture (name);
    executeWithUndo ("Toggle Odd Symmetry Flag", setFlag);

    if (mode == EditingMode::Spline)
    {
        // The spline mode makes its anchors symmetric while the step is still open.
        notifySymmetryListeners();
        // Listeners are told before the gesture closes here, unlike the other path, which notifies
        // after endGesture.
        endGesture (false);
        return;
    }

    // In harmonic mode the even harmonics are zeroed before the base table is made odd; each is
    // its own undoable edit inside the gesture.
    if (mode == EditingMode::Harmonic)
        zeroEvenHarmonics();
    enforceOddSymmetry();
    endGesture (false);
    notifySymmetryListeners();
}

void TransferFunctionController::adoptRestoredCurve (bool oddSymmetry)
{
    // The old flag is compared before it is overwritten, so symmetry listeners hear only a real
    // change.
    const bool symmetryChanged = oddSymmetry != oddSymmetryEnabled;
    oddSymmetryEnabled = oddSymmetry;

    // What a mode on show held of the curve before is gone; its next edit starts from this one.
    notify (onSplineAnchorsChanged, model.getSplineLayer().getAnchors());
    // Spline and harmonic listeners are always refreshed, whether or not the symmetry flag
    // changed.
    notify (onHarmonicsChanged);

    if (symmetryChanged)
        notifySymmetryListeners();
}

void TransferFunctionController::enforceOddSymmetry()
{
    // Wrapping makeBaseLayerOdd in executeWithUndo makes the change to the base table undoable.
    executeWithUndo ("Enforce Odd Symmetry", [this]
                     { makeBaseLayerOdd (model); });
}

void TransferFunctionController::zeroEvenHarmonics()
{
    executeWithUndo ("Zero Even Harmonics", [this]
                     { harmonicHandler.zeroEvenHarmonics(); });
}

void TransferFunctionController::applyHarmonics (const std::vector<double>& amounts)
{
    executeWithUndo ("Apply Harmonics", [this, &amounts]
                     { harmonicHandler.applyHarmonics (amounts); });
    // Harmonic listeners are notified after the undo step has run.
    notify (onHarmonicsChanged);
}

//==============================================================================
bool TransferFunctionController::isInSplineMode() const
{
    // A coordinator's editing mode takes precedence; without one, the model's render mode decides.
    if (modeCoordinator != nullptr)
        return modeCoordinator->getEditingMode() == EditingMode::Spline;
    return model.getRenderMode() == RenderMode::Spline;
}

// Bakes again when bakeCompositeIfNeeded did nothing but normalisation is on with a scalar other
// than 1, so the base table takes the shown, scaled shape.
void TransferFunctionController::bakeHarmonicCurveOnShow()
{
    // Shown with normalisation on, even neutral amounts scale the base table by 1 / its peak.
    if (! model.bakeCompositeIfNeeded() && model.isNormalizationEnabled() && model.computeNormalizationScalar() != 1.0)
        model.bakeComposite();
}

void TransferFunctionController::enterSplineMode (const juce::String& description)
{
    // Already being in spline mode returns early, so no undo step is recorded.
    if (isInSplineMode())
        return;

    executeWithUndo (description, [this]
                     {
                         // The spline starts from the curve the user was looking at.
                         if (modeCoordinator != nullptr)
                         {
                             // With a coordinator, the harmonic curve is baked only when the mode
                             // being left is Harmonic.
                             if (modeCoordinator->getEditingMode() == EditingMode::Harmonic)
                                 bakeHarmonicCurveOnShow();
                             modeCoordinator->setEditingMode (EditingMode::Spline);
                         }
                         else if (LayeredTransferFunction::rendersHarmonics (model.getRenderMode()))
                         {
                             bakeHarmonicCurveOnShow();
                         }

                         // The model's render mode is set on both paths, so isInSplineMode agrees
                         // even without a coordinator.
                         model.setRenderMode (RenderMode::Spline);

                         // Without a coordinator, empty anchors are fitted from the base with a
                         // default config, and existing anchors are announced again unchanged.
                         if (modeCoordinator == nullptr)
                         {
                             const auto anchors = model.getSplineLayer().getAnchors();
                             if (anchors.empty())
                                 fitSplineFromBase ({});
                             else
                                 notify (onSplineAnchorsChanged, anchors);
                         }

                         notify (onSplineLayerChanged, true); });
}

void TransferFunctionController::setSplineAnchors (const std::vector<dsp_core::SplineAnchor>& anchors, const SplineFitter::FitConfig& config)
{
    // Tangents are written on a copy, so the caller's vector is left as it was.
    auto copy = anchors;
    computeFiniteTangents (copy, config);
    model.getSplineLayer().setAnchors (copy);
    model.bumpVersion();
}

void TransferFunctionController::fitSplineFromBase (const SplineFitter::FitConfig& config)
{
    // The shown layer is baked into the base first; Harmonic and any unlisted mode bake the
    // composite.
    switch (model.getRenderMode())
    {
        case RenderMode::Base:
            break;
        case RenderMode::Spline:
            model.bakeSplineLayer();
            break;
        case RenderMode::Harmonic:
        default:
            model.bakeComposite();
            break;
    }

    // The curve on show is now the base table, drawn as it stands: the fit reads a copy shown
    // that way, whatever render mode or normalisation scalar the live model holds.
    const int n = model.getTableSize();
    // The lambda reads the live model's base layer, which was just updated by the bake above.
    const auto base = [this] (double x)
    { return model.evaluateBase (x); };

    SplineFitter::FitResult result;
    if (! oddSymmetryEnabled)
    {
        // Without symmetry, the fit covers the full domain with the caller's config.
        result = SplineFitter::fitCurve (*tableModel (n, domain.minX, domain.maxX, base), config);
    }
    else
    {
        // Half the budget for the lower half, so that it and its mirror stay within the limit.
        auto halfConfig = config;
        // The limit is halved with a floor of 2, e.g. maxAnchors 9 gives 4 per half and 3 gives 2.
        halfConfig.maxAnchors = std::max (2, config.maxAnchors / 2);
        // For a domain of -1 to 1 the centre is 0, so only -1..0 is fitted.
        const double centre = 0.5 * (domain.minX + domain.maxX);

        result = SplineFitter::fitCurve (*tableModel (n, domain.minX, centre, base), halfConfig);
        if (result.success)
        {
            // The mirrored set spans the full domain, and anchorCount is updated to match its new
            // size.
            result.anchors = mirrorLowerHalf (result.anchors);
            result.anchorCount = static_cast<int> (result.anchors.size());
        }
    }

    // A failed fit leaves the anchors unchanged, but the bake above has already changed the base
    // table.
    if (! result.success)
        return;

    // Tangents are computed over the full, mirrored anchor set with the original config.
    computeFiniteTangents (result.anchors, config);
    model.getSplineLayer().setAnchors (result.anchors);
    model.bumpVersion();
    notify (onSplineAnchorsChanged, result.anchors);
}

void TransferFunctionController::bakeSplineToBase()
{
    // The anchors are cleared only after this loop, because the loop evaluates the spline through
    // this reference.
    const auto& spline = model.getSplineLayer();
    for (int i = 0; i < model.getTableSize(); ++i)
        model.setBaseLayerValue (i, spline.evaluate (model.indexToX (i)));

    // Coefficient 0 at 1 and every other coefficient at 0 leave the base table as the only
    // contribution.
    model.setCoefficient (0, 1.0);
    for (int k = 1; k < LayeredTransferFunction::numCoefficients; ++k)
        model.setCoefficient (k, 0.0);

    model.setRenderMode (RenderMode::Base);
    // Clearing the anchors leaves the baked curve stored only in the base table.
    model.getSplineLayer().setAnchors ({});
    model.bumpVersion();

    notify (onSplineLayerChanged, false);
    notify (onSplineAnchorsChanged, std::vector<dsp_core::SplineAnchor> {});
}

//==============================================================================
void TransferFunctionController::initializePreset()
{
    // The snapshot is taken before any write; the writes below bypass executeWithUndo and are
    // recorded as one command at the end.
    auto before = captureSnapshot();
    before.description = "Before Initialize Preset";

    // The base becomes tanh(2x), e.g. x = 0.5 gives tanh(1) ≈ 0.762.
    for (int i = 0; i < model.getTableSize(); ++i)
        model.setBaseLayerValue (i, std::tanh (2.0 * model.indexToX (i)));

    // y = x through the first harmonic.
    for (int k = 0; k < LayeredTransferFunction::numCoefficients; ++k)
        model.setCoefficient (k, k == 1 ? 1.0 : 0.0);

    model.setRenderMode (RenderMode::Harmonic);
    model.getSplineLayer().setAnchors ({});
    model.bumpVersion();

    model.setNormalizationEnabled (true);
    oddSymmetryEnabled = true;
    gridSnapSettings.step = gridSnapSettings.coarse;
    gridSnapSettings.enabled = false;
    brushSettings.setParameters ({});
    currentPresetPath = {};

    if (modeCoordinator != nullptr)
    {
        // The render mode is set again together with the coordinator's mode, so both agree.
        model.setRenderMode (RenderMode::Harmonic);
        modeCoordinator->setEditingMode (EditingMode::Harmonic);
    }

    auto after = captureSnapshot();
    after.description = "Initialize Preset";

    // When the preset was already in its initial state, no listener is notified and no command is
    // recorded.
    if (before == after)
        return;

    // Spline layer listeners are told only when the active flag actually changed.
    if (before.splineLayerActive != after.splineLayerActive)
        notify (onSplineLayerChanged, after.splineLayerActive);
    notify (onSplineAnchorsChanged, std::vector<dsp_core::SplineAnchor> {});
    notify (onHarmonicsChanged);
    notify (onNormalizationChanged);
    notify (onGridSettingsChanged);
    notifySymmetryListeners();

    // Joins the transaction the caller began, which also takes the caller's parameter resets.
    if (undoManager == nullptr || undoManager->isPerformingUndoRedo())
        return;

    // The command's first perform does nothing because the state is already applied; the step is
    // reported complete only when the undo manager accepts it.
    if (undoManager->perform (new TransferFunctionStateCommand (*this, std::move (before), std::move (after), "Initialize Preset")))
        notifyStepCompleted();
}

} // namespace transfer_function_editor::Controllers
