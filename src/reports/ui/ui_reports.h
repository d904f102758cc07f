#pragma once
// The windows of the reports: the production view and the balance of a node.
#include "reports/ui/frm_bal.h"
#include "reports/ui/frm_prod.h"
