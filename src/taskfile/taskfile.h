#pragma once
// Task files: the task file, opening and saving, the family of files, recent
// tasks and older formats.
#include "taskfile/legacy/legacy_import.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_delete.h"
#include "taskfile/task_family.h"
#include "taskfile/task_file.h"
#include "taskfile/task_file_items.h"
#include "taskfile/task_file_version.h"
#include "taskfile/task_lock.h"
#include "taskfile/task_open.h"
#include "taskfile/task_save.h"
