#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui_test
{

/** Every component of the type below root, in child order, depth first. */
template <typename Type>
std::vector<Type*> findAll (juce::Component& root)
{
    std::vector<Type*> found;
    for (auto* child : root.getChildren())
    {
        if (auto* match = dynamic_cast<Type*> (child))
            found.push_back (match);
        const auto below = findAll<Type> (*child);
        found.insert (found.end(), below.begin(), below.end());
    }
    return found;
}

/** The first component of the type below root, or null. */
template <typename Type>
Type* findFirst (juce::Component& root)
{
    const auto found = findAll<Type> (root);
    return found.empty() ? nullptr : found.front();
}

} // namespace ui_test
