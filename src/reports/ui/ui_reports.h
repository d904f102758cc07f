#pragma once
// The windows of the reports: the production view, the balance of a node or
// exchanger, the report manager and the yields dialog.
#include "reports/ui/node_balance_window.h"
#include "reports/ui/production_window.h"
#include "reports/ui/report_manager_window.h"
#include "reports/ui/yields_window.h"
