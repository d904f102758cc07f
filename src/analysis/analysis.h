#pragma once
// Result analyses and listings.
#include "analysis/after_run_offers.h"
#include "analysis/listing_tables.h"
#include "analysis/listing/listing_blocks.h"
#include "analysis/listing/listing_file.h"
#include "analysis/listing/results_listing.h"
#include "analysis/listing/task_summary.h"
