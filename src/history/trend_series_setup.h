#pragma once
// The name, description and unit of a trend series by its history kind and
// item, as every start of a trend sets them up.

#include "history/trend_request.h"

#include <QString>

namespace voran {

// Fills slot `slot` of `series` (sized by the caller) with the series of
// kind `kind`, item `index` and sub-item `subIndex`: the item's name,
// description and unit in the task's units (components and reactions named
// "name<stream>" and "name<node>", node imbalances "IMB<node>"). Kind, index
// and sub-index are kept as given; Kind::None gets no texts.
void SetUpTrendSeries(QList<TrendSeries>& series, Kind kind, int slot, int index, int subIndex);
// The name, description and unit alone, into `series`; its other fields stay.
void DescribeHistSeries(Kind kind, int index, int subIndex, TrendSeries& series);

}  // namespace voran
