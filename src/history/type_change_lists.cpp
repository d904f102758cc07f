// The lists of the type-change log: the pending changes with the automatic
// restore, the whole log of the changed variables, its printout and the
// picker's items.
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history_dates.h"
#include "history/history_variables.h"
#include "history/type_change_log.h"
#include "history/type_change_log_support.h"

#include <algorithm>

namespace voran {

namespace {

QString KindShown(const QString& kind)
{
    if (kind == QLatin1String("C"))
        return QStringLiteral("C<S>");
    if (ParseKind(kind) == Kind::RE)
        return QStringLiteral("R<N>");
    return kind;
}

// For kinds C and RE the second name stands in front: name F1 with second name H2O gives H2O<F1>.
// Other kinds show the name alone.
QString NameShown(const QString& kind, const QString& name, const QString& second)
{
    if (ParseKind(kind) == Kind::C || ParseKind(kind) == Kind::RE)
        return second + u'<' + name + u'>';
    return name;
}

QString DateShown(const QVariant& value)
{
    bool ok = false;
    const double t = HistDateOf(value, ok);
    return ok ? FormatDateTimeText(t) : QString();
}

// Null and unreadable values both become an empty text, which SameNumber later takes as "no
// number".
QString NumberShown(const QVariant& value)
{
    double x = 0;
    return !value.isNull() && TryParseNumber(value, x) ? TrimmedNumberText(x) : QString();
}

// Two number texts (empty: no number) that stand for the same value.
bool SameNumber(const QString& a, const QString& b)
{
    double x = 0;
    double y = 0;
    const bool hasX = TryParseNumber(a, x);
    const bool hasY = TryParseNumber(b, y);
    // Two texts without a number count as equal, a number and an empty text do not; otherwise the
    // parsed values are compared exactly, so 1 and 1.0 match.
    return hasX == hasY && (!hasX || x == y);
}

// A selection of `columns` from the log rows (H5) of the current task's
// variables (H) that meet `condition`.
SqlStatement TaskLogSelect(const QString& columns, const QString& condition)
{
    // The filter text stands directly between WHERE and the condition, so the condition must start
    // with a plain term and not with AND. Only the filter's values are bound; a condition with its
    // own placeholders would lack a value.
    const TaskFilter filter = TaskFilterAnd();
    return SqlStatement(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") +
                            HistTableName(QStringLiteral("HIST5")) + QStringLiteral(" H5,") +
                            HistTableName(QStringLiteral("HIST")) + QStringLiteral(" H WHERE ") + filter.text +
                            condition,
                        filter.values);
}

StringTable ReadPendingChanges()
{
    StringTable list = EmptyStringTable(kTcColumns);
    // Declared before the open test and the recordset, so it is destroyed after both, on the early
    // return as well.
    const ClosingOwnHistory closing;
    if (!IsHistOpen())
        return list;
    // NUM>0 selects the changes still pending: MarkTypeChangeRestored negates the number of a
    // restored row, which takes it out of this list. The row.value positions below follow the
    // order of the columns named here.
    const Recordset rs = OpenRecordset(
        HistoryHandle(), TaskLogSelect(QStringLiteral("H.QTP,H.QNM,H.CNM,H5.DTM,H5.USR,H5.COMM,H5.MTP,H5.MVAL,H5.MERR,"
                                                      "H.QID,H.CID"),
                                       QStringLiteral("H5.NUM>0 AND H5.IDX=H.COUNT ORDER BY H5.DTM,H5.NUM")));
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariantList& row = rs.rows[r];
        const QString kind = row.value(0).toString().trimmed();
        EnsureTableRow(list, r, kTcColumns);
        list(r, kTcKindShown) = KindShown(kind);
        list(r, kTcNameShown) = NameShown(kind, row.value(1).toString().trimmed(), row.value(2).toString().trimmed());
        list(r, kTcChangedAt) = DateShown(row.value(3));
        list(r, kTcChangedBy) = row.value(4).toString();
        list(r, kTcComment) = row.value(5).toString();
        list(r, kTcType) = row.value(6).toString().trimmed();
        list(r, kTcValue) = NumberShown(row.value(7));
        list(r, kTcError) = NumberShown(row.value(8));
        // The raw kind is kept beside the shown one because RestoreUndoneChanges parses it again;
        // a shown text such as C<S> is for display.
        list(r, kTcKind) = kind;
        list(r, kTcIndex) = QString::number(row.value(9).toInt());
        list(r, kTcSecond) = QString::number(row.value(10).toInt());
    }
    return list;
}

// Marks the changes that the task no longer has as logged restored by the
// system; the list keeps the others.
void RestoreUndoneChanges(StringTable& list)
{
    if (IsEmptyTable(list))
        return;
    // The comparison below reads the types from the task in memory, so the task is reloaded first.
    // Without a reload function, or when it fails, the list stays as read and nothing is marked.
    const auto& reload = typeChangeLogServices().ReloadTask;
    if (!reload || !reload()) {
        Beep();
        return;
    }
    const QString user = QString::fromLatin1(kAutomaticRestoreUser);
    QList<int> kept;
    for (int r = 0; r < ItemRowCount(list); ++r) {
        const Kind kind = ParseKind(list(r, kTcKind));
        const int index = list(r, kTcIndex).toInt();
        const int second = list(r, kTcSecond).toInt();
        // The task's present type is compared with the logged one. A row logged as N whose
        // variable is N in the task stays pending; if the variable is M again, the change has been
        // undone and the row leaves the list.
        const QString type = TypeLetter(kind, index, second);
        if (type.compare(list(r, kTcType), Qt::CaseInsensitive) == 0) {
            kept.append(r);
            continue;
        }
        MarkTypeChangeRestored(user, kind, index, second);
        const QString value = TrimmedNumberText(GetMeasuredValue(kind, index, second));
        const QString error = TrimmedNumberText(GetMeasurementError(kind, index, second));
        // The original row is rewritten only when value or error differs from the logged change as
        // a number, so a different spelling of the same number causes no update.
        if (!SameNumber(value, list(r, kTcValue)) || !SameNumber(error, list(r, kTcError)))
            UpdateOriginalSettings(user, kind, index, second, value, error);
    }
    if (kept.size() == ItemRowCount(list))
        return;
    // The kept rows are copied to consecutive positions, so the list has no gaps: kept rows 0 and
    // 2 become rows 0 and 1.
    StringTable rest = EmptyStringTable(kTcColumns);
    for (int k = 0; k < kept.size(); ++k) {
        EnsureTableRow(rest, k, kTcColumns);
        for (int c = 0; c < kTcColumns; ++c)
            rest(k, c) = list(kept[k], c);
    }
    list = rest;
}

// The error as the log shows it: nothing for type N, a relative error as its
// size and "%".
QString ErrorShown(const QString& type, const QVariant& stored)
{
    if (type == QLatin1String("N"))
        return QString();
    // A minus sign marks a relative error: -5 is shown as 5%, while 5 stays 5.
    const QString text = NumberShown(stored);
    return text.startsWith(u'-') ? text.mid(1) + u'%' : text;
}

}  // namespace

bool ListTypeChanges(StringTable& list)
{
    // The log is read completely before the automatic restore starts, because the restore works on
    // the list and writes to the same table. The result tells whether changes are left after it.
    list = ReadPendingChanges();
    RestoreUndoneChanges(list);
    return !IsEmptyTable(list);
}

bool ListTypeLog(StringTable& list)
{
    constexpr int kColumns = 8;
    list = EmptyStringTable(kColumns);
    UseBatchTaskWhenNoneIsOpen();
    const ClosingOwnHistory closing;
    if (!IsHistOpen())
        return false;
    // The filter is used inside the subquery, where the variables table has the alias HC, since H
    // already names the outer one. It occurs once in the statement, so its values are bound once.
    const TaskFilter filter = TaskFilterAnd(QStringLiteral("HC"));
    const QString hist5 = HistTableName(QStringLiteral("HIST5"));
    const QString hist = HistTableName(QStringLiteral("HIST"));
    // The subquery finds the variables with at least one change row (NUM<>0); the outer select
    // then takes all log rows of those variables, including the original settings with NUM=0.
    // Sorting by abs(NUM) keeps a restored row in its place: -3 sorts as 3.
    const Recordset rs = OpenRecordset(
        HistoryHandle(),
        SqlStatement(QStringLiteral("SELECT H.QTP,H.QNM,H.CNM,H5.USR,H5.DTM,H5.MTP,H5.MERR,H5.USR2,H5.DTM2 FROM ") +
                         hist5 + QStringLiteral(" H5,") + hist +
                         QStringLiteral(" H WHERE H5.IDX=H.COUNT AND H5.IDX IN (SELECT C5.IDX FROM ") + hist5 +
                         QStringLiteral(" C5,") + hist + QStringLiteral(" HC WHERE ") + filter.text +
                         QStringLiteral("C5.NUM<>0 AND C5.IDX=HC.COUNT) ORDER BY H.CNM,H.QNM,H5.DTM,abs(H5.NUM)"),
                     filter.values));
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariantList& row = rs.rows[r];
        const QString kind = row.value(0).toString().trimmed();
        const QString type = row.value(5).toString().trimmed();
        EnsureTableRow(list, r, kColumns);
        list(r, 0) = kind;
        list(r, 1) = NameShown(kind, row.value(1).toString().trimmed(), row.value(2).toString().trimmed());
        list(r, 2) = row.value(3).toString();
        list(r, 3) = DateShown(row.value(4));
        list(r, 4) = type;
        list(r, 5) = ErrorShown(type, row.value(6));
        list(r, 6) = row.value(7).toString();
        list(r, 7) = DateShown(row.value(8));
    }
    return !IsEmptyTable(list);
}

bool ListOriginalSettings(StringTable& list)
{
    constexpr int kColumns = 7;
    list = EmptyStringTable(kColumns);
    UseBatchTaskWhenNoneIsOpen();
    const ClosingOwnHistory closing;
    if (!IsHistOpen())
        return false;
    // NUM=0 marks the rows of the snapshot, so pending and restored changes do not appear here.
    const Recordset rs =
        OpenRecordset(HistoryHandle(), TaskLogSelect(QStringLiteral("H.QTP,H.QNM,H.CNM,H5.DTM,H5.MTP,H5.MVAL,H5.MERR,H5.QUT"),
                                                     QStringLiteral("H5.NUM=0 AND H5.IDX=H.COUNT ORDER BY H5.DTM,H.COUNT")));
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariantList& row = rs.rows[r];
        const QString kind = row.value(0).toString().trimmed();
        EnsureTableRow(list, r, kColumns);
        list(r, 0) = KindShown(kind);
        list(r, 1) = NameShown(kind, row.value(1).toString().trimmed(), row.value(2).toString().trimmed());
        list(r, 2) = DateShown(row.value(3));
        list(r, 3) = row.value(4).toString().trimmed();
        list(r, 4) = NumberShown(row.value(5));
        // Unlike in ListTypeLog, the error keeps its stored sign and gets no percent sign.
        list(r, 5) = NumberShown(row.value(6));
        list(r, 6) = row.value(7).toString();
    }
    return !IsEmptyTable(list);
}

bool ShowTypeHistory(bool show, QStringList& header, StringTable& rows)
{
    // The text lines are built whether or not they are shown; header and rows go back to the
    // caller with the changes made to them below.
    const QString title = SpaceOutText(QStringLiteral("HISTORY OF TYPE-CHANGES"));
    QStringList lines = {GetProgramCaption(), GetFormCaption(true, false), QString(), title,
                         QString(title.size(), u'=')};
    header = QStringList {QString(),           QStringLiteral("Variable"), QStringLiteral("ChangedBy"),
                          QStringLiteral("ChangedAt"), QStringLiteral("Type"), QStringLiteral("Error"),
                          QStringLiteral("RestoredBy"), QStringLiteral("RestoredAt")};
    // The bar is part of the header and cell texts, so the column widths computed later include
    // it. It is added only for display, because ListTypeChangeItems compares the unmarked column
    // 6.
    if (show)
        header[6].prepend(QStringLiteral("| "));
    const bool found = ListTypeLog(rows);
    if (!found) {
        lines << QString() << header.join(u' ') << QString() << GetText(1174) << GetText(422);
    } else {
        const int count = ItemRowCount(rows);
        const QString original = QString::fromLatin1(kOriginalSettingsText);
        for (int r = 0; r < count; ++r) {
            // An original-settings row describes a state and not a change, so it loses both dates
            // and keeps its plain type letter.
            if (rows(r, 2) == original) {
                rows(r, 3).clear();
                rows(r, 7).clear();
            } else if (rows(r, 4) == QLatin1String("N")) {
                // The log holds the type after the change, so N means that the variable went from
                // M to N.
                rows(r, 4) = QStringLiteral("M->N");
            } else if (rows(r, 4) == QLatin1String("M")) {
                rows(r, 4) = QStringLiteral("N->M");
            }
            if (show)
                rows(r, 6).prepend(QStringLiteral("| "));
        }
        // Columns wide enough for the header and every cell as printed.
        QList<int> starts;
        // Each column starts one blank after the longest text of the column before it: if columns
        // 0 and 1 are 1 and 8 wide, columns 1 and 2 start at 2 and 11.
        int width = 0;
        for (int c = 0; c < header.size(); ++c) {
            int longest = int(header[c].size());
            for (int r = 0; r < count; ++r)
                longest = std::max(longest, int(rows(r, c).size()));
            starts.append(width);
            width += longest + 1;
        }
        const auto place = [&](const QStringList& cells) {
            QString line(width, u' ');
            // Each cell replaces as many blanks as it has characters, so the line keeps its length
            // and the later starts stay valid.
            for (int c = 0; c < cells.size(); ++c)
                line.replace(starts[c], cells[c].size(), cells[c]);
            return line;
        };
        QString headerLine = place(header);
        // Blanks are cut at the end only: the first title is empty, and trimming the front would
        // shift the titles off their columns.
        while (headerLine.endsWith(u' '))
            headerLine.chop(1);
        lines << QString() << headerLine;
        // One less than width, which counts a blank after the last column too.
        QString rule(width - 1, u'-');
        if (show)
            rule[starts[6]] = u'|';
        lines << rule;
        for (int r = 0; r < count; ++r)
            lines << place(TableRow(rows, r)).trimmed();
    }
    if (show) {
        // The browse window gets its text through these globals, so they are filled before the
        // modal call; the lines are released once it returns.
        gBrowsePath.clear();
        gBrowseLines = lines;
        messages().showModal(QStringLiteral("frmBrow"));
        gBrowseLines.clear();
    }
    return found;
}

StringTable ListTypeChangeItems()
{
    QStringList header;
    StringTable rows;
    StringTable items = EmptyStringTable(2);
    // Without display the cells carry no bar, so columns 6 and 7 can be tested as they are.
    if (!ShowTypeHistory(false, header, rows))
        return items;
    const QString original = QString::fromLatin1(kOriginalSettingsText);
    QStringList pending;
    QStringList restored;
    for (int r = 0; r < ItemRowCount(rows); ++r) {
        // The original-settings rows keep "original" as their snapshot wrote
        // it (USR, or USR2 after a redefinition); their variable shows the
        // state of its change rows.
        if (rows(r, 2) == original || rows(r, 6) == original)
            continue;
        const QString item = rows(r, 0) + u' ' + rows(r, 1);
        // An empty RestoredAt means that the change is still pending.
        QStringList& group = rows(r, 7).isEmpty() ? pending : restored;
        if (!group.contains(item, Qt::CaseInsensitive))
            group.append(item);
    }
    int n = 0;
    const auto add = [&](const QString& item, const QString& state) {
        EnsureTableRow(items, n, 2);
        items(n, 0) = item;
        items(n, 1) = state;
        ++n;
    };
    for (const QString& item : pending)
        add(item, QStringLiteral("M / N      (N set currently)"));
    // Pending wins over restored: a variable with one restored and one open change appears once,
    // as currently set to N.
    for (const QString& item : restored)
        if (!pending.contains(item, Qt::CaseInsensitive))
            add(item, QStringLiteral("M / N / M (N set in history)"));
    return items;
}

}  // namespace voran
