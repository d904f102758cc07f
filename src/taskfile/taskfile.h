#pragma once
// Task files: the task file, opening and saving, the family of files, recent
// tasks and older formats.
#include "taskfile/accessory_lists.h"
#include "taskfile/legacy/legacy_readers.h"
#include "taskfile/recent_tasks.h"
#include "taskfile/task_delete.h"
#include "taskfile/task_family.h"
#include "taskfile/task_file.h"
#include "taskfile/task_lock.h"
#include "taskfile/task_open.h"
#include "taskfile/task_save.h"
#include "taskfile/task_switch.h"
#include "taskfile/ude_draft.h"
