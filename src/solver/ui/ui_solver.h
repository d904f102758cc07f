#pragma once
// The windows of the reconciliation engine: the solver settings dialog.

#include "solver/ui/solver_settings_dialog.h"
