// A file of the engine that passes the door of the core's area once.
#include "core/task/task.h"
#include "core/task/listed.h"
#include "core/task/hidden.h"
