#pragma once
// The windows of the reports: the production view of a node.
#include "reports/ui/frm_prod.h"
