#pragma once
// Result history, trends and error management.
#include "history/error_management.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_selects.h"
#include "history/history_tasks.h"
#include "history/hist_info.h"
#include "history/history_variables.h"
#include "history/old_history_files.h"
#include "history/stream_comments.h"
#include "history/trend_request.h"
