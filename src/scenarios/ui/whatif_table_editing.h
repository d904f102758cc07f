#pragma once
// The work of the what-if table editors frmQiR1 (INPUTS, the influencing
// variables with their permitted deviation MaxDif) and frmQiR2 (OUTPUTS, the
// influenced variables), without windows: the candidates of the model task
// (gSnapTask, with the variant of its [QIR] VARI) as list lines with their
// check marks, the rows of the table, and the moves between them. Every
// change is written to the task's what-if database at once; Give up puts
// back the rows the table held when the editor opened. When the database
// cannot be opened the candidates are shown with the reason and nothing can
// be changed.

#include "core/db/db.h"
#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

struct WhatIfTableKind {
    bool inputs = true; // INPUTS (frmQiR1) or OUTPUTS (frmQiR2)
    QString table;
    QString caption; // form caption and list title
    QString gridTitle;
    QString titleSuffix; // after the task name in the title line
    QStringList statusTexts;
};
// The two editors' differences.
const WhatIfTableKind& WhatIfInputsKind();
const WhatIfTableKind& WhatIfOutputsKind();

class WhatIfTableEditing {
public:
    explicit WhatIfTableEditing(const WhatIfTableKind& kind);
    ~WhatIfTableEditing();

    // Loads the candidates and the table. False (after its message) when the
    // editor has nothing to show: a variant that cannot be loaded, no
    // variable table, no candidate.
    bool load();
    bool loaded() const { return loaded_; }
    const WhatIfTableKind& kind() const { return kind_; }

    // The database could not be opened: the reason shown, and no change.
    bool readOnly() const { return !db_.isOpen(); }
    QString readOnlyReason() const;

    // The list: one line per candidate, checked when its key is in the table.
    const QStringList& listLines() const { return lines_; }
    bool isChecked(int item) const { return checked_.value(item); }
    void setChecked(int item, bool checked);
    QString listHeader() const;
    // The title line: task, variant and what the editor creates.
    QString titleLine() const;

    // The table's rows (TYPE, NAME, DESCR, OLDVAL, UNIT, MAXDIF as texts);
    // the empty table has one empty row.
    const StringTable& rows() const { return rows_; }
    int rowCount() const;
    // The widths in characters of the grid's columns (MaxDif 8 for the
    // inputs, 0 = hidden for the outputs).
    QList<int> gridWidths() const;

    // The moves. Each gives the grid row to show afterwards (-1: none); a
    // refused move beeps and changes nothing.
    int add(int item);
    void addAll();
    void remove(int row);
    void removeAll();
    // Stores a typed MaxDif ("" stores Null; "," reads as "."); false when
    // the text is no number (nothing stored).
    bool setMaxDif(int row, const QString& text);
    // The test of a MaxDif text while it is typed: true when it may stand.
    static bool maxDifTextAccepted(const QString& text);

    // Closing. Accept keeps every change; giveUp asks when the table was
    // changed and restores the rows of the opening on Yes (false: No, the
    // editor stays open). Both close the database, give gTask back from
    // gSnapTask and set gCancelled (accept clears it afterwards).
    void accept();
    bool giveUp();
    bool changed() const;

private:
    void readRows();
    void fillList();
    int rowOf(const QString& type, const QString& name) const;
    void markChanged();
    void close();
    bool rewrite(const StringTable& rows);

    WhatIfTableKind kind_;
    bool loaded_ = false;
    bool closed_ = false;
    QString path_;
    Db db_;
    StringTable candidates_;
    QList<int> widths_;
    QStringList lines_;
    QList<bool> checked_;
    QStringList maxDifs_; // per candidate: its MAXDIF in the table
    StringTable rows_;
    StringTable snapshot_;
};

}  // namespace voran
