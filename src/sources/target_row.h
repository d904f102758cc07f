#pragma once
// One registered export target of the register CONF/DSOURCES.DB: the row of
// table TARGETS together with the settings of the data source of the same ID.
// A target whose source is not registered is no target.

#include <QString>

namespace voran {

// The tag-naming settings of an export target as stored. An empty code means
// that the target takes no values of that kind (or value type).
struct ExportTargetRow {
    QString ID;
    int Kind = 0;  // SRC of the source
    int FMT = 0;
    int BASIS = 0;
    QString VTAB;  // the target's table, else its source's
    QString SourceValueColumn;  // VCOL of the source
    // Codes per variable kind (A: auxiliary variables).
    QString MF, C, HF, M, T, P, X, EPS, A, HTC, Q, RE, QMIN;
    QString DELIM;  // between kind code and name
    int PREF = 0;  // 0: kind code first; 1: name first
    // Codes of the measured value, the reconciled value and its error.
    QString MSRD, CALC, ERR;
    QString DELIM2;  // between value code and tag
    int PREF2 = 0;  // 0: value code first; 1: tag first
    QString CSV;
    // Defined size of the column the export writes into, asked once and kept;
    // 0 = not asked yet or not found, -1 = not a text column (never
    // shortened). Not stored in the register.
    int ColumnSize = 0;

    bool operator==(const ExportTargetRow&) const = default;
};

// The sheet an Excel target writes into when it names none, and the sheet a
// new Excel target is given.
inline constexpr const char* kExcelTargetSheet = "TargetSheet";

// The tag-naming settings a new target starts with: kind codes F, C, H, M, T,
// P, X, E, V, HTC, Q, QMIN, RE joined to names by ":" (code first), value
// codes M, C, E joined by "." (tag first), no text folder.
void SetDefaultTargetSymbols(ExportTargetRow& row);

// The registered target whose ID equals `id` without regard to case, taken
// from the target table (FindTargetIndex, which loads it when empty). False,
// and an empty row, when the ID is empty, the register is missing or cannot
// be read, or no registered target has the ID.
bool ReadExportTarget(const QString& id, ExportTargetRow& row);

}  // namespace voran
