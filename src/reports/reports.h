#pragma once
// Excel output and reports.
#include "reports/report_templates.h"
