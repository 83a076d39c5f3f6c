/*
 * Finds which components in a tree make drawing calls into a clipped area. Every descendant of the
 * root gets a Probe in its cached-image slot. The probe pushes its component onto a shared
 * painting stack, paints it, and pops it again. On each overridden draw call, RecordingContext
 * appends the top of that stack to a first-drawn list, unless the clip is empty or the component
 * is already listed. After one paint of the root the probes are removed and the list is returned.
 */
#include "harness/PaintRecorder.h"

#include <algorithm>
#include <functional>

namespace ui_test
{
namespace
{
    /** The component whose paint runs now, and every component that has drawn, in order. */
    struct Attribution
    {
        // Components whose paint is in progress; the back is the innermost one, and draw calls are
        // credited to it.
        std::vector<const juce::Component*> painting;
        // Each component at most once, in the order of its first counted call.
        std::vector<const juce::Component*> drew;
    };

    /** The software renderer, noting who makes each drawing call that can reach a pixel. */
    class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        // No origin offset, so drawing is in root coordinates; the clip limits it to the area
        // asked for.
        RecordingContext (const juce::Image& image, const juce::RectangleList<int>& clip, Attribution& attributionToFill)
            : LowLevelGraphicsSoftwareRenderer (image, {}, clip), attribution (attributionToFill)
        {
        }

        void fillRect (const juce::Rectangle<int>& r, bool replace) override
        {
            note();
            LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
        }
        void fillRect (const juce::Rectangle<float>& r) override
        {
            note();
            LowLevelGraphicsSoftwareRenderer::fillRect (r);
        }
        void fillRectList (const juce::RectangleList<float>& list) override
        {
            note();
            LowLevelGraphicsSoftwareRenderer::fillRectList (list);
        }
        void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
        {
            note();
            LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
        }
        void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
        {
            note();
            LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
        }
        void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
        {
            note();
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
        }
        void drawLine (const juce::Line<float>& line) override
        {
            note();
            LowLevelGraphicsSoftwareRenderer::drawLine (line);
        }

    private:
        void note()
        {
            // A call made while nothing is painting, or under an empty clip, reaches no pixel and
            // is not credited.
            if (attribution.painting.empty() || isClipEmpty())
                return;
            auto& drew = attribution.drew;
            // The linear search keeps first-draw order and stops duplicates.
            if (std::find (drew.begin(), drew.end(), attribution.painting.back()) == drew.end())
                drew.push_back (attribution.painting.back());
        }

        Attribution& attribution;
    };

    /** Sits in a component's cached-image slot, which its parent's paint goes through. */
    struct Probe : juce::CachedComponentImage
    {
        Probe (juce::Component& c, Attribution& a)
            : component (c), attribution (a) {}

        void paint (juce::Graphics& g) override
        {
            // Pushed around the paint, so calls made by this component's own paint are credited to
            // it and not to its parent. Children push their own entries above it.
            attribution.painting.push_back (&component);
            // false keeps the component's alpha level applied, as for a child painted within its
            // parent.
            component.paintEntireComponent (g, false);
            attribution.painting.pop_back();
        }
        // Repaint requests are accepted and ignored; nothing is cached.
        bool invalidateAll() override { return true; }
        bool invalidate (const juce::Rectangle<int>&) override { return true; }
        void releaseResources() override {}

        juce::Component& component;
        Attribution& attribution;
    };

    // Depth-first, each parent before its children. The root itself is not visited, so it gets no
    // probe.
    void forEachBelow (juce::Component& parent, const std::function<void (juce::Component&)>& action)
    {
        for (auto* child : parent.getChildren())
        {
            action (*child);
            forEachBelow (*child, action);
        }
    }
} // namespace

std::vector<const juce::Component*> componentsDrawingIn (juce::Component& root, juce::Rectangle<int> area)
{
    Attribution attribution;
    forEachBelow (root, [&] (juce::Component& c)
                  { c.setCachedComponentImage (new Probe (c, attribution)); }); // owned by the component

    {
        // At least 1x1, so a zero-sized root still gives a valid image. The block ends the
        // renderer before the probes are removed.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, root.getWidth()), juce::jmax (1, root.getHeight()), true);
        // The area is clipped to the root's bounds. An area wholly outside leaves an empty clip,
        // so nothing is credited and the result is empty.
        RecordingContext context (image, juce::RectangleList<int> (area.getIntersection (root.getLocalBounds())), attribution);
        juce::Graphics g (context);
        // The root's paint does not go through a probe, so it is pushed by hand.
        attribution.painting.push_back (&root);
        root.paintEntireComponent (g, true);
    }

    // Setting null lets each component release the probe it owns.
    forEachBelow (root, [] (juce::Component& c)
                  { c.setCachedComponentImage (nullptr); });
    return attribution.drew;
}

} // namespace ui_test
