#pragma once
// The windows of the reconciliation engine: the solver settings dialog.

#include "solver/ui/frm_solver.h"
