#pragma once
// The windows of the reports: the production view, the balance of a node or
// exchanger, the report manager and the groups dialog of a simulation case.
#include "reports/ui/node_balance_window.h"
#include "reports/ui/production_window.h"
#include "reports/ui/report_manager_window.h"
#include "reports/ui/simulation_groups_dialog.h"
