#pragma once
// Plant data sources and export targets.
#include "sources/source_kinds.h"
#include "sources/source_list.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/target_row.h"
