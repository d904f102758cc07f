#pragma once
// The export preview: what the export would write into the task's target,
// written instead as one sheet of the workbook EXPORT.xlsx in the print
// folder, laid out like the target's table. The target is never touched.
// RunExportPreview itself is declared with the export (result_export.h).

#include "core/xlsx/xlsx.h"

#include <QList>
#include <QString>

#include <functional>

namespace voran {

// The sheet and its column titles; an empty date column is left out.
struct PreviewTableLayout {
    QString table;
    QString dateColumn;
    QString tagColumn;
    QString valueColumn;
};

// The layout of the target's table for the period ending at t, by its kind:
// the target's table, the source's date and tag columns and the value column
// of the period by default; Oracle in the one-row-per-period layout adds "_"
// and the year of the period's start; Excel takes its sheet without "$" and
// its own columns; dated dBASE tables are named by their file, with the tag
// column "CISLO" and no date column; dated text files add the start's date
// (every "-" becoming "_"), with the tag column "TAG" and the time of t as
// value column; common text files date in "DATUM"; OPC HDA takes the names
// of the PI archive. The table name is made a valid sheet name. The period
// ending at t is `periodMinutes` long.
PreviewTableLayout PreviewTableLayoutOf(int sourceIndex, int targetIndex, double t, int periodMinutes);

// A sheet name: cut to 31 characters, and every blank, '"', '@', '[', ']',
// '/', '\', '*', '\'', '?', ':' and '+' replaced by "_".
QString PreviewSheetName(const QString& name);

// The preview workbook: the print folder (the user folder without one) and
// EXPORT.xlsx.
QString ExportPreviewPath();

// Replaces the writer of the preview workbook (tests make it fail); an empty
// one restores WriteXlsxWorkbook. Returns the previous one.
using PreviewBookWriter = std::function<bool(const QString& path, const QList<XlsxSheet>& sheets,
                                             const QList<XlsxSheetLayout>& layouts, QString* error)>;
PreviewBookWriter SetPreviewBookWriter(PreviewBookWriter writer);

}  // namespace voran
