#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace ui_test
{

/**
    Counts the repaint requests a visible component makes, without a display: a probe sits in the
    component's cached-image slot (the component owns it), which every repaint() passes through.
    Counting starts after the probe is installed. Requests made on any thread but the message
    thread are counted apart as well: a component must never be repainted from another thread.
*/
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& component)
    {
        component.setCachedComponentImage (new Probe (component, counts));
        reset();
    }

    int count() const noexcept { return counts->requests.load(); }
    int offMessageThreadCount() const noexcept { return counts->offMessageThread.load(); }
    void reset() noexcept
    {
        counts->requests = 0;
        counts->offMessageThread = 0;
    }

private:
    struct Counts
    {
        std::atomic<int> requests { 0 };
        std::atomic<int> offMessageThread { 0 };
    };

    struct Probe : juce::CachedComponentImage
    {
        Probe (juce::Component& c, std::shared_ptr<Counts> r)
            : component (c), counts (std::move (r)) {}
        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
        bool invalidateAll() override
        {
            record();
            return true;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            record();
            return true;
        }
        void releaseResources() override {}

        void record()
        {
            ++counts->requests;
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++counts->offMessageThread;
        }

        juce::Component& component;
        std::shared_ptr<Counts> counts;
    };

    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
};

} // namespace ui_test
