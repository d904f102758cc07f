#pragma once
// What an export keeps of each target between its first value and its end:
// the text files it changes, and the staged table of a workbook sheet or
// dBASE file with the file it is written back to. Each target (by its source
// index) has its own state, so two targets of one kind never share a file.

#include "core/db/db.h"
#include "core/xlsx/xlsx.h"
#include "exchange/text_target_file.h"

#include <QMap>
#include <QString>

namespace voran {

struct StagedFileTarget {
    QString path;      // the workbook or dBASE file
    QString table;     // the staged table written into
    Db memory;         // the in-memory database holding it
    WorkbookLayout layout;  // a workbook's sheets
    bool changed = false;
    // A workbook's changed cells, written into the sheet at the end; the
    // staged row n is the sheet's row n below the header.
    QList<XlsxCellValue> cells;
};

struct ExportTargetState {
    QMap<QString, TextTargetFile> textFiles;  // by path
    StagedFileTarget staged;
    // Excel targets: the workbook and its columns, found by the preparation.
    QString workbook, sheet, dateColumn, tagColumn, valueColumn;
    // A failed statement of this export was reported already.
    bool reported = false;
};

ExportTargetState& ExportStateOf(int sourceIndex);
// Forgets the state of a target (nothing is written).
void DropExportState(int sourceIndex);

}  // namespace voran
