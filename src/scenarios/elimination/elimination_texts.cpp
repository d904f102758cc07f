// The texts of the elimination window: its caption, the lines of its lists and
// their headings, the labels of the results panel, the meaning of a status
// class, the state of its buttons and the workbook of its results.
#include "scenarios/elimination/elimination.h"

#include "core/core.h"
#include "equations/equations.h"
#include "solver/solver.h"

namespace voran {

namespace {

// Shared by the trial lines and the two QMIN labels, so the same figure looks the same in both
// places.
const QString kQminPattern = QStringLiteral("0.000E+00");

// The widths of a trial line's fields: name, measured, reconciled,
// difference, least-squares sum, QMIN and status class.
constexpr int kTrialColumns[] = {24, 11, 11, 12, 11, 11, 3};

QString left(const QString& text, int width) { return PadTextField(text, width, true); }
QString right(const QString& text, int width) { return PadTextField(text, width, false); }

}  // namespace

// Splits the label into kind and name, then looks the name up in the current task. "C   H2O<FEED>"
// gives kind "C" and name "H2O<FEED>" of 9 characters with "<" at 3: mid(4, 4) is the stream
// "FEED", left(3) the component "H2O".
EliminationSuspect ReadEliminationLabel(const QString& label)
{
    EliminationSuspect s;
    s.label = label.trimmed();
    const qsizetype blank = s.label.indexOf(u' ');
    s.kind = (blank < 0 ? s.label : s.label.left(blank)).toUpper();
    // Only the first blank separates; trimming removes the rest of the padding, so "MF  FEED"
    // gives "FEED". A label without a blank is all kind and has an empty name.
    const QString name = blank < 0 ? QString() : s.label.mid(blank + 1).trimmed();
    const qsizetype open = name.indexOf(u'<');
    if (open < 0) {
        s.index = FindVariableIndex(ParseKind(s.kind), name);
        return s;
    }
    // Returning here leaves index at 0, which makes addressable() false, so add refuses the
    // suspect and addAll passes over it.
    if (s.kind != QLatin1String("C") || !name.endsWith(u'>'))
        return s;
    s.index = FindVariableIndex(Kind::S, name.mid(open + 1, name.size() - open - 2));
    s.second = FindVariableIndex(Kind::C, QString(), name.left(open));
    return s;
}

QString GrossErrorElimination::formCaption() const
{
    // The text for the level is chosen by an exact comparison: 0.001 takes one, whatever else Load
    // found takes the other.
    QString caption = GetFormCaption(false, false) + QStringLiteral(": ") + GetText(607) + QStringLiteral(" (") +
                      GetText(level_ == 0.001 ? 1727 : 1728) + u')';
    // Without a batch start text the end comes from the task, otherwise from the application's
    // data time; a blank end adds nothing to the caption.
    const QString end = gBatch.StartText.isEmpty() ? records_->task.BalanceEnd : gAppState.DataTime;
    if (!end.trimmed().isEmpty())
        caption += QStringLiteral(" ... ") + GetText(803) + u' ' + FormatBalanceInterval(end);
    return caption;
}

QString GrossErrorElimination::suspectLine(int suspect) const
{
    const EliminationSuspect& s = suspects_.at(suspect);
    return left(s.label, 23) + left(s.testValue, 11) + s.tag + u' ';
}

QString GrossErrorElimination::candidateLine(int position) const
{
    return suspects_.at(candidates_.at(position)).label + u' ';
}

// Uses the widths in kTrialColumns, which trialHeading shares, so a width changed there moves
// lines and headings together. The difference is measured minus reconciled, as in writeExcel, and
// status class 0 leaves its field blank.
QString GrossErrorElimination::trialLine(int trial) const
{
    const EliminationTrial& t = trials_.at(trial);
    const int* w = kTrialColumns;
    return left(suspects_.at(t.suspect).label + u' ', w[0]) + right(FormatAdaptive2(t.measured), w[1]) +
           right(FormatAdaptive2(t.reconciled), w[2]) + right(FormatAdaptive2(t.measured - t.reconciled), w[3]) +
           right(FormatPattern(t.sumSquares, kQminPattern), w[4]) + right(FormatPattern(t.qmin, kQminPattern), w[5]) +
           right(t.status == 0 ? QString() : QString::number(t.status), w[6]);
}

QString GrossErrorElimination::suspectHeading()
{
    return left(GetText(121), 5) + left(GetText(184), 19) + right(GetText(1130), 12) + right(GetText(1132), 13);
}

QString GrossErrorElimination::trialHeading()
{
    // Each heading stands over its column of the trial lines; every number
    // column is one wider than its longest heading, so that headings and
    // numbers never run together.
    QString heading = left(u' ' + left(GetText(121), 5) + GetText(184), kTrialColumns[0]);
    // These five headings belong to columns 1 to 5, hence the i + 1 below; column 0 already
    // carries the kind and name.
    const int texts[] = {1133, 1139, 1140, 670, 1249};
    for (int i = 0; i < 5; ++i)
        heading += right(GetText(texts[i]), kTrialColumns[i + 1]);
    // The same mark that statusExplanation puts before its text, which ties the explanation to
    // this column.
    return heading + right(QStringLiteral("?"), kTrialColumns[6]);
}

QString GrossErrorElimination::redundancyAfterText() const
{
    // Making one candidate unmeasured costs one degree of redundancy, so a value of 5 found by
    // Load is shown as 4.
    return GetText(286) + QStringLiteral(" - ") + GetText(398) + QStringLiteral(": ") + QString::number(redundancy_ - 1);
}

QString GrossErrorElimination::redundancyBeforeText() const
{
    return GetText(286) + QStringLiteral(" - ") + GetText(399) + QStringLiteral(": ") + QString::number(redundancy_);
}

QString GrossErrorElimination::previousQminText() const { return FormatPattern(previousQmin_, kQminPattern); }

QString GrossErrorElimination::bestQminText() const
{
    // Judged by the trials and not by the number, because bestQmin_ holds kMissingValue until a
    // trial succeeds.
    return trials_.isEmpty() ? QString() : FormatPattern(bestQmin_, kQminPattern);
}

QString GrossErrorElimination::statusExplanation(int trial) const
{
    // Accepts -1, which start returns when no run succeeded.
    if (trial < 0 || trial >= trials_.size() || trials_.at(trial).status < 1)
        return QString();
    return QStringLiteral("\"?\" :  ") + GetResultStatusText(trials_.at(trial).status);
}

EliminationButtons GrossErrorElimination::buttons(bool resultsShown, bool resultSelected) const
{
    EliminationButtons b;
    b.stopShown = running_;
    // While candidates are still being chosen, accept and back keep their default false and close
    // its default true. Correlations need a pair, hence at least two candidates.
    if (!resultsShown) {
        b.start = !candidates_.isEmpty();
        b.correlationsShown = b.correlations = candidates_.size() >= 2;
        return b;
    }
    b.accept = resultSelected && !running_;
    b.back = b.close = !running_;
    // An interrupted series is not offered for export, even when some of its trials succeeded.
    b.excelShown = !running_ && !stopped_ && !trials_.isEmpty();
    return b;
}

QString GrossErrorElimination::writeExcel(const QString& title) const
{
    // Also keeps the row bound below from becoming -1.
    if (trials_.isEmpty())
        return QString();
    ExcelSheet sheet;
    sheet.name = GetText(607);
    sheet.title = title;
    for (int n : {121, 184, 1133, 1139, 1140, 670, 1249, 1141, 953, 952})
        sheet.columnTitles.append(GetText(n));
    // Ten columns are assumed in the titles, these formats, the table's bound of 9 and the cells,
    // so a new column has to be added to all of them. "@" is Excel's text format, set for kind,
    // name, source and tag.
    sheet.columnFormats = QStringList(10, QString());
    sheet.columnFormats[0] = sheet.columnFormats[1] = sheet.columnFormats[8] = sheet.columnFormats[9] =
        QStringLiteral("@");
    // Numbers stay numbers; names with blanks stay whole.
    sheet.values.Recreate(9, int(trials_.size()) - 1);
    // The table is addressed column first, unlike the suspect table, and its bounds are last
    // indexes: three trials give columns 0 to 9 and rows 0 to 2.
    for (int row = 0; row < trials_.size(); ++row) {
        const EliminationTrial& t = trials_.at(row);
        const EliminationSuspect& s = suspects_.at(t.suspect);
        const qsizetype blank = s.label.indexOf(u' ');
        const MeasurementSpec spec = GetVariableMeasurement(ParseKind(s.kind), s.index, s.second);
        // The leading apostrophe marks a cell as text in Excel, so a tag such as 00123 keeps its
        // zeros. The name is the label after its first blank, with "component<stream>" left whole.
        const QVariant cells[] = {u'\'' + s.kind,
                                  u'\'' + (blank < 0 ? QString() : s.label.mid(blank + 1).trimmed()),
                                  t.measured,
                                  t.reconciled,
                                  t.measured - t.reconciled,
                                  t.sumSquares,
                                  t.qmin,
                                  GetResultStatusText(t.status),
                                  u'\'' + spec.Source,
                                  u'\'' + spec.Tag};
        for (int column = 0; column < 10; ++column)
            sheet.values(column, row) = cells[column];
    }
    // The file name is set beforehand because SaveExcelSheets is not given one.
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets({sheet}, 7);
}

}  // namespace voran
