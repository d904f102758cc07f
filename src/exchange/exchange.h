#pragma once
// Measured-data import and result export, and the calculation of a variant
// that the batch periods and the windows ask for.
#include "exchange/export_tag_lists.h"
#include "exchange/export_tags.h"
#include "exchange/export_values.h"
#include "exchange/export_variable_lists.h"
#include "exchange/measured_import.h"
#include "exchange/pending_tables.h"
#include "exchange/source_connections.h"
#include "exchange/variant_calculation.h"
#include "exchange/variable_listings.h"
