#pragma once
// The windows of the reports: the production view and the balance of a node.
#include "reports/ui/node_balance_window.h"
#include "reports/ui/production_window.h"
#include "reports/ui/report_manager_window.h"
