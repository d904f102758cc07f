#pragma once
// What the core reads of the machine: paths, number formats, monitors,
// the desktop and the pick lists.

#include "core/platform/balance_intervals.h"
#include "core/platform/cipher.h"
#include "core/platform/desktop_open.h"
#include "core/platform/monitors.h"
#include "core/platform/number_formats.h"
#include "core/platform/paths.h"
#include "core/platform/pick_lists.h"
#include "core/platform/platform_services.h"
#include "core/platform/shared_file_writes.h"
#include "core/platform/spreadsheet_program.h"
#include "core/platform/text_codec.h"
