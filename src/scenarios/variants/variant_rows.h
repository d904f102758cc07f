#pragma once
// The rows of the task's variants database: the headers (VARIANTS), the
// differences of each variant from the base task (VARIANTS2), the upgrade of
// a file of an older layout and the files kept beside it per variant.

#include "core/db/db.h"

#include <QList>
#include <QString>

namespace voran {

// The number a new variant takes: one above every number ever given in the
// file (deleted variants included), 1 without a file.
int NextVariantNumber();

// The rows of variant `vid` for processing: every row when `qtp` is empty,
// else those of kind `qtp` and index `qid` (and component `cid` when above
// 0). The file is upgraded first when its layout is an older one. Empty when
// there is no file or no row.
QList<VariantValue> ReadVariantRows(int vid, const QString& qtp = QString(), int qid = 0, int cid = 0);
// The rows of variant `vid` (every variant when 0 or less) as shown: by the
// stored name, descending.
QList<VariantValue> ReadVariantItems(int vid);

// Stores a header, inserted or else updated. False, with the run-log line of
// text 273, when neither stored it.
bool SaveTabVariant(int vid, const QString& description, int kind);
// Stores one row, inserted or else updated under its key. False, with the
// run-log line of text 273 naming the key, when neither stored it.
bool SaveVari2Row(const VariantValue& row);

// True when rows (or the header) were deleted; database errors are shown.
bool DeleteVariantRows(int vid);
bool DeleteVariantHeader(int vid);
bool DeleteVariantItemRow(int vid, const QString& qtp, int qid, int cid);
// Deletes a variant: its export configuration file first, whatever its
// number, then its rows and its header. Its number stays given.
bool DeleteVariant(int vid);
// Clears the stored values (VVAL) of a variant.
bool ClearVariantValues(int vid);

// Runs the statements over the open variants file in one transaction: all
// of them, or (false, reported under `procedure`) none.
bool RunVariantStatements(const QString& procedure, const QList<SqlStatement>& statements);

// Brings a file of an older layout (no VVAL, narrower names, no record of the
// numbers given) to the current one with every row and value kept; the old
// file stays beside it as ".BAK". True when the file is current or was
// upgraded; false when it is missing or the upgrade failed (a failed copy
// changes nothing).
bool UpgradeVariantsDatabase();

// The file of variant `vid` beside the task: folder, task name, "@V", the
// number and `extension` (".EXP").
QString VariantFilePath(int vid, const QString& extension);
// Copies the file of one variant to another's, removing the target first.
// True when the source is missing (nothing to copy) or was copied.
bool CopyVariantFile(int fromVid, int toVid, const QString& extension);
bool DeleteVariantFile(int vid, const QString& extension);

}  // namespace voran
