#pragma once
// The variants database of the current task.

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// One line of a list of variants: its text and the variant it stands for.
struct VariantLine {
    QString text;
    int id = 0;

    bool operator==(const VariantLine&) const = default;
};

// The lines of a list of the task's variants (FillVariantsCombo): the first
// `columns` columns of VID, VDESC and VPARAM (at least one) written into
// fixed positions of the line. With `withBase` the base task comes first as
// variant 0 with language text 2058.
QList<VariantLine> VariantListLines(int columns, bool withBase);

// Reads the header row of variant `variant` of the task's variants database:
// its description and its parameter text. False when there is no such row.
bool ReadVariantHeader(int variant, QString& description, QString& param);
// The same, telling a variant that is not stored from a variants file that
// does not open or fails its integrity check (the file is left as it is).
enum class VariantHeaderRead { Found, Missing, Damaged };
VariantHeaderRead FindVariantHeader(int variant, QString& description, QString& param);

// The label of a variant's kind (VPARAM): "A(M+G)", "B(M+C)" or "C(R+C)";
// "" for any other value.
QString VariantKindLabel(int kind);

// The lines of a list of variants given as rows of VID, VDESC and VPARAM:
// each kind value in the rows is replaced by its label, and each line holds
// the VID from position 1, the header from 6 and the label from 50.
QStringList FormatVariantLines(QList<QStringList>& rows);

// The task's stored variants as rows of VID, VDESC and VPARAM, read from its
// variants file without opening it for the variant operations; none when the
// file is missing or holds no variant.
QList<QStringList> ReadVariantsList();

// The label of a variant in a list whose lines FormatVariantLines built from
// rows with the VIDs `ids`: with one line, that line, and `id` becomes its
// VID; with several and an `id`, the line whose VID equals it (the label
// stays as it was when none does); otherwise "0", five blanks and the name of
// the base task, and `id` becomes "0".
void FindVariantLabel(QString& label, const QStringList& ids, const QStringList& lines, QString& id);

// Closes the variants database and its recordset, ignoring errors.
void CloseVariantsDb();

// The highest variant number stored in the task's variants database (0 when
// it is missing or holds no variant).
int GetVariantCount();

}  // namespace voran
