/*
 * Creates the listing file at the start of a run and appends the results of the solved run to it
 * later. The heading step closes the file, so WriteResultsListing opens it again in append mode
 * and hands it to WriteResultsSections, which calls back into the row and timing writers here. The
 * characteristics are first built as a list in which each entry carries its style, so the choice
 * and order of the figures stay apart from their layout. The figures are read from gSolver at the
 * moment of the call.
 */
#include "analysis/listing/results_listing.h"

#include "analysis/listing/results_sections.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <cmath>

namespace voran {

namespace {

const QString kBlank = QStringLiteral(" ");

QString exponentText(double x)
{
    return BuildNumberFormat(x, 1, 4, 2);
}

// One blank and the label in 45 characters, the value right-aligned in 12
// (ending at position 57).
void labelLine(ListingFile& file, const QString& label, const QString& value)
{
    file.line(PadTextField(kBlank + label, 45, true) + PadTextField(value, 12, false));
}

void countLine(ListingFile& file, const QString& label, int value)
{
    labelLine(file, label, FormatNumberField(value, 12, 0));
}

void realLine(ListingFile& file, const QString& label, double value)
{
    // A value near zero is printed as a plain 0, not in exponent form.
    labelLine(file, label, IsNearZero(value) ? QStringLiteral("0") : exponentText(value));
}

void qminLine(ListingFile& file, double qmin)
{
    // Only magnitudes from 0.1 up to but not including 10 get the fixed notation below: 0.5
    // becomes 0.50000, while 0.05 and 12 go through realLine in exponent form.
    if (IsNearZero(qmin) || std::fabs(qmin) < 0.1 || std::fabs(qmin) >= 10) {
        realLine(file, GetText(1779), qmin);
        return;
    }
    // The 56 characters and the blank in front make 57, the same line length as the 45 + 12 of
    // labelLine.
    QString field = PadTextField(GetText(1779), 56, true);
    PutAt(field, 50, FormatPattern(qmin, QStringLiteral("0.00000")));
    file.line(kBlank + field);
}

// Ends a listing that failed: the note of language text 1163 and an empty line.
void endFailedListing(const QString& path)
{
    // The caller has already closed its own handle. Appending keeps the sections written before
    // the failure and puts the note after them.
    ListingFile tail = ListingFile::append(path);
    tail.line(kBlank + GetText(1163));
    tail.empty();
    tail.close();
}

}  // namespace

bool WriteResultsFileHeader(const RunFileNames& files)
{
    const QString path = TrimBlanks(files.ResultListing);
    if (path.isEmpty())
        return true;
    ListingFile file = ListingFile::create(path);
    if (!file.isOpen())
        return false;
    WriteListingTitle(file, kBlank);
    WriteBalanceHeader(file, kBlank);
    file.line(kBlank + SpaceOutText(GetText(1125).toUpper()));
    file.empty();
    const QString gap = QStringLiteral("   ");
    file.underlined(kBlank + PadTextField(GetText(14), 5, true) + gap + PadTextField(GetText(15), 11, false) + gap
                        + PadTextField(GetText(16), 11, false) + gap + PadTextField(GetText(17), 13, false) + gap
                        + PadTextField(GetText(18), 13, false),
                    QStringLiteral("-"));
    file.line(PadTextField(QStringLiteral(" START"), 8, true)
              + PadTextField(exponentText(gSolver.QualityEquations), 13, false));
    return file.close();
}

QList<RunCharacteristic> RunCharacteristics()
{
    using C = RunCharacteristic;
    const EquationSystem& s = gSolver;
    // Active equations are counted only when the task has user functions; otherwise the row shows
    // 0 and neither label gets its bracketed addition.
    const int active = s.UserFunctions != 0 ? CountActiveEquations() : 0;
    QString equationsLabel = GetText(1114);
    QString activeLabel = GetText(1241);
    if (active > 0) {
        equationsLabel += QStringLiteral(" (") + GetText(2228) + QLatin1Char(')');
        activeLabel += QStringLiteral(" (") + GetText(2227) + QLatin1Char(')');
    }
    // The order here is the order in the listing, and an empty pair of braces is a Blank row.
    // Several counts are differences: with MeasuredCount 10 and NonRedundantCount 3 the second row
    // shows 7.
    return {
        {GetText(1107), double(s.MeasuredCount), C::Count},
        {GetText(1108), double(s.MeasuredCount - s.NonRedundantCount), C::Count},
        {GetText(1110), double(s.UnmeasuredCount), C::Count},
        {GetText(1111), double(s.ObservableCount), C::Count},
        {GetText(1112), double(s.UnmeasuredCount - s.ObservableCount), C::Count},
        {GetText(1113), double(s.UnmeasuredCount - s.ReducedEquationCount), C::Count},
        {equationsLabel, double(s.EquationCount), C::Count},
        {GetText(1115), double(s.ReducedEquationCount + s.Redundancy), C::Count},
        {activeLabel, double(active), C::Count},
        {},
        {GetText(1109), double(s.Redundancy), C::Count},
        {},
        {GetText(1116), s.QualityEquations, C::Real},
        {GetText(18), s.SumSquares, C::Real},
        {GetText(1117), s.QminCritical, C::Real},
        {GetText(1779), GetQmin(), C::Qmin},
        {},
    };
}

void WriteRunCharacteristics(ListingFile& file)
{
    for (const RunCharacteristic& row : RunCharacteristics()) {
        switch (row.Kind) {
        case RunCharacteristic::Blank:
            file.empty();
            break;
        case RunCharacteristic::Count:
            // Counts travel as double in the common row type; a double holds every 32-bit integer
            // exactly, so the cast back loses nothing.
            countLine(file, row.Label, int(row.Value));
            break;
        case RunCharacteristic::Real:
            realLine(file, row.Label, row.Value);
            break;
        case RunCharacteristic::Qmin:
            qminLine(file, row.Value);
            break;
        }
    }
}

void WriteRunTiming(ListingFile& file)
{
    gSolveTimer.ListingTime = QDateTime::currentDateTime();
    const double seconds = RoundToDecimals(gSolveTimer.elapsedSeconds(), 4);
    file.line(kBlank + GetText(1089));
    file.empty();
    // Both rows come to 45 characters, 1 + 32 + 12 and 1 + 25 + 19, so their values end in the
    // same column.
    file.line(kBlank + PadTextField(GetText(1246), 32, true) + PadTextField(FormatDuration(seconds), 12, false));
    file.line(kBlank + PadTextField(GetText(1247), 25, true)
              + PadTextField(FormatDateTimeText(FromLocalDateTime(gSolveTimer.ListingTime), true), 19, false));
    file.empty();
}

bool WriteResultsListing(const QString& path)
{
    const QString target = TrimBlanks(path).isEmpty() ? gRunFiles.ResultListing : path;
    ListingFile file = ListingFile::append(target);
    if (!file.isOpen())
        return false;
    QString warnings;
    const bool written = WriteResultsSections(file, warnings);
    // Closing stands apart from the test below so that it also happens after a failed section;
    // endFailedListing then reopens the same file.
    const bool closed = file.close();
    if (!written || !closed) {
        endFailedListing(target);
        return false;
    }
    if (!warnings.isEmpty())
        ShowInfo(warnings, ListingTaskCaption(false, true));
    return true;
}

}  // namespace voran
