#pragma once
// Reference data: the shipped contents of the components database
// (data/refdata) and the start-up step that writes them into a new
// installation's DATA/VFCH.DB.

#include "refdata/components_seed.h"
#include "refdata/reference_tables.h"
