#pragma once
// Result analyses and listings.
#include "analysis/after_run_offers.h"
#include "analysis/listing_tables.h"
