#include "analysis/listing/period_warnings.h"

#include "analysis/classification/classification.h"
#include "analysis/listing/result_warnings.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "solver/solver.h"

namespace voran {

void WritePeriodUnobservableVariables(const QString& path)
{
    const EquationSystem& s = gSolver;
    if (s.ObservableCount >= s.UnmeasuredCount)
        return;
    ListingFile file = ListingFile::append(path);
    file.line(GetText(1029).toUpper());
    file.empty();
    if (ClassifyVariables(&file) == 0) {
        file.line(QStringLiteral("   ") + GetText(2074));
        file.empty();
    }
}

namespace {

// The upper-cased heading (language text `heading`), an empty line and the
// rows of `writer`, when the writer finds any.
void writeListedBlock(const QString& path, int heading, void (*writer)(ListingFile&, int, int&))
{
    ListingFile counting;
    int count = 0;
    writer(counting, 1, count);
    if (count == 0)
        return;
    ListingFile file = ListingFile::append(path);
    file.line(GetText(heading).toUpper());
    file.empty();
    writer(file, 1, count);
}

}  // namespace

void WritePeriodNegativeFlows(const QString& path)
{
    writeListedBlock(path, 189, WriteNegativeFlowStreams);
}

void WritePeriodConcentrationsOutOfRange(const QString& path)
{
    if (gTask.Components.Count >= 2)
        writeListedBlock(path, 208, WriteConcentrationsOutOfRange);
}

}  // namespace voran
