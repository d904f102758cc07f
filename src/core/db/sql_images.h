#pragma once
// Statements of the images file (table IMAG) and of the conversion of an
// older history file that holds the single table REC_HIST.

#include "core/db/sql_statement.h"

namespace voran {

// Images whose ID matches the pattern ("*" any run, "?" one character, as the
// pattern texts of the program are written). Empty columns mean
// "ID,DESCR,WPX,HPX,BYTES" and are written back to the argument.
SqlStatement SqlSelectImages(const QString& idPattern, QString& columns);
SqlStatement SqlDeleteImage(const QString& id);
// The one picture whose ID equals `id` without regard to case ("%", "_", "*"
// and "?" are plain characters of the name); empty columns as above.
SqlStatement SqlSelectImageById(const QString& id, QString& columns);

// The copies skip a row whose key is there already (an item stored under two
// names keeps the first), as the old engine's copy did.
SqlStatement SqlCopyHistVariablesFromRecHist();
// Hourly rows (CD "H") are stored at DTM plus HR - 1 hours with CD 60, any
// other row at DTM with CD 1440; value texts empty after trimming become Null.
SqlStatement SqlCopyHistValuesFromRecHist();
SqlStatement SqlDeleteRecHistVariable(const QString& qtp, int qid, int cid);
SqlStatement SqlRenameRecHistVariable(const QString& oldQtp, int oldQid, int cid, const QString& newQtp, int newQid,
                                      const QString& qnm, const QString& cnm);

}  // namespace voran
