#pragma once
// Reference data: the shipped contents of the components database
// (data/refdata) and the start-up steps that write them into a new
// installation's DATA/VFCH.DB and its vapour-liquid parameter workbooks; the
// changes that the reference editors make to that database; the auxiliary
// tables database DATA/STRAPS.DB with its seed and its editor's writes.

#include "refdata/components_edits.h"
#include "refdata/components_seed.h"
#include "refdata/reference_tables.h"
#include "refdata/straps_edits.h"
#include "refdata/straps_seed.h"
#include "refdata/vle_workbooks_seed.h"
