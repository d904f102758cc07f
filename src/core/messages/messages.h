#pragma once
// Messages, language texts, dialog requests, the form registry and the
// run log.

#include "core/messages/captions.h"
#include "core/messages/db_form_helpers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/error_report.h"
#include "core/messages/event_yield.h"
#include "core/messages/form_helpers.h"
#include "core/messages/form_registry.h"
#include "core/messages/kept_log_files.h"
#include "core/messages/language_texts.h"
#include "core/messages/main_status.h"
#include "core/messages/message_service.h"
#include "core/messages/run_log.h"
#include "core/messages/shipped_texts.h"
#include "core/messages/status_line.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
