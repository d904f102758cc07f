#pragma once
// Measured-data import and result export.
#include "exchange/definition_references.h"
#include "exchange/export_tag_lists.h"
#include "exchange/export_tags.h"
#include "exchange/export_values.h"
#include "exchange/measured_import.h"
#include "exchange/measurement_definitions.h"
#include "exchange/source_connections.h"
#include "exchange/variable_captions.h"
#include "exchange/variable_listings.h"
#include "exchange/variable_measurement.h"
