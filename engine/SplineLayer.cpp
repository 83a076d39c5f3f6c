/*
 * Keeps a spline layer's anchor list as an immutable shared snapshot and converts it to and from a
 * juce::ValueTree. Writers replace the whole list with an atomic store and readers take an atomic
 * load, so each reader keeps a consistent list for as long as it holds its pointer. Evaluation
 * delegates to SplineFitter::evaluateSpline. Restoring sorts, deduplicates and recomputes tangents
 * for the stored anchors before publishing them.
 */
#include "engine/SplineLayer.h"

#include "engine/SplineFitter.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace dsp_core
{

namespace
{
    const juce::Identifier splineLayerType { "SplineLayer" };
    const juce::Identifier anchorsType { "Anchors" };
    const juce::Identifier anchorType { "Anchor" };
    const juce::Identifier xId { "x" };
    const juce::Identifier yId { "y" };
    const juce::Identifier tangentId { "tangent" };
    const juce::Identifier hasCustomTangentId { "hasCustomTangent" };
} // namespace

// Starts with an empty list rather than null, so evaluate returns 0 until anchors are set.
SplineLayer::SplineLayer()
    : anchors (std::make_shared<const AnchorList>())
{
}

void SplineLayer::setAnchors (const std::vector<SplineAnchor>& newAnchors)
{
    // The new list is copied into a fresh shared object, and readers holding the old one keep it
    // alive until they release it.
    std::atomic_store (&anchors, std::make_shared<const AnchorList> (newAnchors));
}

std::vector<SplineAnchor> SplineLayer::getAnchors() const
{
    const auto current = std::atomic_load (&anchors);
    return current != nullptr ? *current : AnchorList {};
}

std::shared_ptr<const SplineLayer::AnchorList> SplineLayer::getSharedAnchors() const
{
    return std::atomic_load (&anchors);
}

double SplineLayer::evaluate (double x) const noexcept
{
    const auto current = std::atomic_load (&anchors);
    if (current == nullptr)
        return 0.0;
    return SplineFitter::evaluateSpline (*current, x);
}

juce::ValueTree SplineLayer::toValueTree() const
{
    juce::ValueTree tree (splineLayerType);
    const auto current = std::atomic_load (&anchors);

    // An empty list writes no Anchors child, which fromValueTree treats as nothing to restore.
    if (current != nullptr && ! current->empty())
    {
        juce::ValueTree list (anchorsType);
        for (const auto& a : *current)
        {
            juce::ValueTree child (anchorType);
            child.setProperty (xId, a.x, nullptr);
            child.setProperty (yId, a.y, nullptr);
            child.setProperty (tangentId, a.tangent, nullptr);
            child.setProperty (hasCustomTangentId, a.hasCustomTangent, nullptr);
            list.appendChild (child, nullptr);
        }
        tree.appendChild (list, nullptr);
    }
    return tree;
}

void SplineLayer::fromValueTree (const juce::ValueTree& tree)
{
    if (! tree.isValid() || ! tree.hasType (splineLayerType))
        return;

    // A missing Anchors child, or no usable anchor in it, leaves the current list untouched rather
    // than clearing it.
    const auto list = tree.getChildWithName (anchorsType);
    if (! list.isValid())
        return;

    AnchorList restored;
    for (const auto& child : list)
    {
        // The cap counts kept anchors only, so skipped children and non-finite points do not use
        // it up.
        if (static_cast<int> (restored.size()) >= maxRestoredAnchors)
            break;
        if (! child.hasType (anchorType))
            continue;

        SplineAnchor a;
        a.x = static_cast<double> (child.getProperty (xId, 0.0));
        a.y = static_cast<double> (child.getProperty (yId, 0.0));
        a.tangent = static_cast<double> (child.getProperty (tangentId, 0.0));
        a.hasCustomTangent = static_cast<bool> (child.getProperty (hasCustomTangentId, false));

        if (std::isfinite (a.x) && std::isfinite (a.y))
            restored.push_back (a);
    }

    if (restored.empty())
        return;

    std::stable_sort (restored.begin(), restored.end(), [] (const auto& l, const auto& r)
                      { return l.x < r.x; });
    // Anchors within 1e-9 in x of their predecessor are dropped, and the first in sorted order is
    // kept.
    restored.erase (std::unique (restored.begin(), restored.end(), [] (const auto& l, const auto& r)
                                 { return std::abs (r.x - l.x) < 1e-9; }),
                    restored.end());

    // The stored tangents are overwritten here by Fritsch-Carlson tangents under the default
    // limits of -8 to 8, while hasCustomTangent keeps the value read.
    SplineFitter::computeTangentsFritschCarlson (restored, SplineFitter::FitConfig {});
    setAnchors (restored);
}

} // namespace dsp_core
