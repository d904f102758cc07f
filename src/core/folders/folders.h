#pragma once
// The program's folders and the task paths.

#include "core/folders/folder_tree.h"
#include "core/folders/task_path.h"
