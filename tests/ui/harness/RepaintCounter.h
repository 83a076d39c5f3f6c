#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui_test
{

/**
    Counts the repaint requests a visible component makes, without a display: a probe sits in the
    component's cached-image slot (the component owns it), which every repaint() passes through.
    Counting starts after the probe is installed. Requests made on any thread but the message
    thread are counted apart as well: a component must never be repainted from another thread.
    The areas asked for are kept too, in the component's coordinates.
*/
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& component)
    {
        counts->areas.reserve (256); // so that recording allocates nothing in tests that count allocations
        component.setCachedComponentImage (new Probe (component, counts));
        reset();
    }

    int count() const noexcept { return counts->requests.load(); }
    int offMessageThreadCount() const noexcept { return counts->offMessageThread.load(); }
    void reset() noexcept
    {
        counts->requests = 0;
        counts->offMessageThread = 0;
        counts->areas.clear();
    }

    /** Everything asked to be repainted since the last reset (message thread). */
    juce::RectangleList<int> areas() const
    {
        juce::RectangleList<int> all;
        for (const auto& r : counts->areas)
            all.add (r);
        return all;
    }

    /** The number of pixels asked to be repainted, each counted once. */
    int64_t areaInPixels() const
    {
        int64_t pixels = 0;
        for (const auto& r : areas())
            pixels += static_cast<int64_t> (r.getWidth()) * r.getHeight();
        return pixels;
    }

private:
    struct Counts
    {
        std::atomic<int> requests { 0 };
        std::atomic<int> offMessageThread { 0 };
        std::vector<juce::Rectangle<int>> areas; // as asked, overlaps and all
    };

    struct Probe : juce::CachedComponentImage
    {
        Probe (juce::Component& c, std::shared_ptr<Counts> r)
            : component (c), counts (std::move (r)) {}
        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
        bool invalidateAll() override
        {
            record (component.getLocalBounds());
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            record (area);
            return true;
        }
        void releaseResources() override {}

        void record (juce::Rectangle<int> area)
        {
            ++counts->requests;
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++counts->offMessageThread;
            else
                counts->areas.push_back (area);
        }

        juce::Component& component;
        std::shared_ptr<Counts> counts;
    };

    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
};

} // namespace ui_test
