#pragma once
// Result analyses and listings.
#include "analysis/after_run_offers.h"
#include "analysis/listing_tables.h"
#include "analysis/listing/composition_blocks.h"
#include "analysis/listing/listing_blocks.h"
#include "analysis/listing/listing_file.h"
#include "analysis/listing/listing_services.h"
#include "analysis/listing/result_warnings.h"
#include "analysis/listing/results_listing.h"
#include "analysis/listing/stream_rows.h"
#include "analysis/listing/stream_tables.h"
#include "analysis/listing/task_summary.h"
#include "analysis/listing/variable_sections.h"
