#pragma once
// The door of the small core area.
#include "core/task/listed.h"
