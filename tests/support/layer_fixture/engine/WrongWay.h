#pragma once

// A fixture for the layer check: the engine may not know the editing model.
#include "editing/TransferFunctionController.h"
