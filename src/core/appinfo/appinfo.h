#pragma once
// The program's identity and fixed words.

#include "core/appinfo/fixed_words.h"
#include "core/appinfo/not_yet_available.h"
#include "core/appinfo/program_identity.h"
