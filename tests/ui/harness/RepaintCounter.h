#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui_test
{

/**
    Counts the repaint requests a visible component makes, without a display: a probe sits in the
    component's cached-image slot (the component owns it), which every repaint() passes through.
    Counting starts after the probe is installed.
*/
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& component)
    {
        component.setCachedComponentImage (new Probe (component, requests));
        *requests = 0;
    }

    int count() const noexcept { return *requests; }
    void reset() noexcept { *requests = 0; }

private:
    struct Probe : juce::CachedComponentImage
    {
        Probe (juce::Component& c, std::shared_ptr<int> r)
            : component (c), requests (std::move (r)) {}
        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, true); }
        bool invalidateAll() override
        {
            ++*requests;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++*requests;
            return true;
        }
        void releaseResources() override {}

        juce::Component& component;
        std::shared_ptr<int> requests;
    };

    std::shared_ptr<int> requests = std::make_shared<int> (0);
};

} // namespace ui_test
