#pragma once
// What the program core offers to the other subsystems.

#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/db/db.h"
#include "core/folders/folders.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/missing_value.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "core/util/zero_tolerance.h"
#include "core/xlsx/xlsx.h"
