#pragma once
// Task files: the task file, opening and saving, the family of files, recent
// tasks, the entry points of the editors and dialogs, older formats.
#include "taskfile/dialog_requests.h"
#include "taskfile/flowsheet_layout.h"
#include "taskfile/legacy/legacy_import.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/main_status.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_delete.h"
#include "taskfile/task_dialogs.h"
#include "taskfile/task_family.h"
#include "taskfile/task_file.h"
#include "taskfile/task_file_items.h"
#include "taskfile/task_file_version.h"
#include "taskfile/task_lock.h"
#include "taskfile/task_open.h"
#include "taskfile/task_save.h"
