#pragma once

#include "editing/EditingMode.h"

namespace transfer_function_editor
{

/**
    What the controller needs from the editor's mode coordinator: reading and switching the editing
    mode. The editor registers its coordinator with the controller while it exists. Message thread only.
*/
class IModeCoordinator
{
public:
    virtual ~IModeCoordinator() = default;

    virtual EditingMode getEditingMode() const = 0;

    /** Switches the mode without recording anything; switching to the current mode does nothing. */
    virtual void setEditingMode (EditingMode mode) = 0;
};

} // namespace transfer_function_editor
