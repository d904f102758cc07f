#pragma once
// The field checks of the reference editors, on the texts of an edit row
// (index = field number): blank fields, and fields outside their bounds.

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The indexes, in the given order, whose trimmed text is empty.
QList<int> FindEmptyFields(const QStringList& texts, const QList<int>& indexes);

// The indexes whose text lies outside its bounds; minima and maxima run
// parallel to indexes (missing or empty: no bound). An empty text is never
// out of range. A number text is out of range below a minimum or above a
// maximum that read as numbers. Otherwise a date text (day.month.year,
// day-month-year or year first) is out of range before a minimum or after a
// maximum, and also when a given bound is no date. Any other text is never
// out of range.
QList<int> FindOutOfRangeFields(const QStringList& texts, const QList<int>& indexes, const QStringList& minima,
                                const QStringList& maxima);

// The texts normalised for comparing and saving: the numeric fields through
// NormalizeDecimalPoint ("1.234,5" gives "1234.5"), every text trimmed.
QStringList NormalizedFieldTexts(const QStringList& texts, const QList<int>& numericFields);

}  // namespace voran
