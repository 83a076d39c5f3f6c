#pragma once

#include "editing/BrushParameters.h"
#include "editing/BrushType.h"
#include "editing/IBrushStrategy.h"

#include <memory>

namespace transfer_function_editor
{

/**
    The chosen brush: its type and size, the strategy object that paints it and the parameter block,
    which each type-and-size choice loads from a preset. Owned by the controller; message thread only.
*/
class BrushSettings
{
public:
    /** Standard at size Medium with the default parameters (radius 80 until a type or size is chosen). */
    BrushSettings();

    /** Stores the type, builds its strategy and loads its preset for the current size. */
    void setType (BrushType newType);

    /** Replaces the strategy with a new one for the current type; an unknown type keeps the current one. */
    void createStrategy();

    /** Stores the size and loads the current type's preset for it; an unknown size loads nothing. */
    void applySize (BrushSize newSize);

    BrushType getType() const noexcept { return type; }
    BrushSize getSize() const noexcept { return size; }
    Services::IBrushStrategy& getStrategy() noexcept { return *strategy; }

    /**
        Takes over a whole brush as it was (a restored snapshot's): a new strategy only when the type
        differs, and the parameters as given rather than the size's preset. True when anything changed.
    */
    bool restore (BrushType newType, BrushSize newSize, const BrushParameters& newParams);

    const BrushParameters& getParameters() const noexcept { return params; }
    void setParameters (const BrushParameters& newParams) noexcept { params = newParams; }

private:
    BrushType type = BrushType::Standard;
    BrushSize size = BrushSize::Medium;
    std::unique_ptr<Services::IBrushStrategy> strategy;
    BrushParameters params;
};

} // namespace transfer_function_editor
