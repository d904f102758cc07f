#include "history/result_sheet.h"

#include "core/util/util.h"

namespace voran {

ResultSheet gResultSheet;

void InitReportArrays(int points, int columns, ResultSheet& sheet)
{
    sheet.PointDates.Recreate(points, columns);
    sheet.MeasuredValues.Recreate(points, columns);
    sheet.ReconciledValues.Recreate(points, columns);
    Recreate(sheet.PointMinutes, points);
}

void GrowReportArrays(int points, int columns, ResultSheet& sheet)
{
    ResizeArray2D(sheet.PointDates, points, columns);
    ResizeArray2D(sheet.MeasuredValues, points, columns);
    ResizeArray2D(sheet.ReconciledValues, points, columns);
    ResizeKeep(sheet.PointMinutes, points);
}

}  // namespace voran
