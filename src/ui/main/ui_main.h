#pragma once
// What the window library of the main window offers to the other windows.

#include "ui/main/flowsheet/flowsheet.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/list_controls.h"
#include "ui/main/tab_captions.h"
#include "ui/main/window_helpers.h"
