// The classification report and the command that shows it.
#include "analysis/analysis_report.h"
#include "analysis/classification/classification.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "solver/solver.h"

namespace voran {

namespace {

const QString kBlank = QStringLiteral(" ");

// Failures leave here as exceptions, which AnalClas turns into its return value.
void analyse(ListingFile& file)
{
    const EquationSystem& s = gSolver;
    WriteAnalysisTitle(file, kBlank);
    WriteBalanceHeader(file, kBlank);
    file.underlined(kBlank + GetText(1027), QStringLiteral("="));
    file.empty();
    // Equal counts mean that no unmeasured variable is left undetermined, so a single sentence
    // replaces the table.
    if (s.ObservableCount != s.UnmeasuredCount) {
        ClassifyVariables(&file);
    } else {
        file.line(kBlank + GetText(1028));
        file.empty();
    }
    // Without redundancy nothing can be said about gross errors, and the
    // report ends without its closing line.
    if (s.Redundancy != 0) {
        WriteDetectabilityTable(file);
        file.empty();
        file.line(kBlank + GetText(1089));
        file.empty();
    }
    // Write errors are looked for before closing, and a failed close counts as a failure too.
    CheckWritten(file);
    if (!file.close())
        throw PathAccessFailure();
}

}  // namespace

int AnalClas(const QString& path)
{
    const AnalysisBusyPointer busy;
    // Declared outside the try block because the handler needs it. An empty path leaves the file
    // unopened, which is not treated as a failure below.
    ListingFile file = path.isEmpty() ? ListingFile() : ListingFile::create(path);
    try {
        if (!path.isEmpty() && !file.isOpen())
            throw PathAccessFailure();
        analyse(file);
        return 0;
    } catch (const AnalysisFailure& failure) {
        return EndAnalysisOnFailure(QStringLiteral("AnalClas"), failure, file);
    }
}

int RunClassification()
{
    const TaskModel kept = gTask;
    // The analysis reads the global task, so the solved copy takes its place until the report has
    // been shown.
    gTask = gTaskSolvedInternal;
    const QString report = gRunFiles.ClassReport;
    const int result = AnalClas(report);
    if (!gAppState.unattended())
        BrowseTextFile(report);
    gTask = kept;
    return result;
}

}  // namespace voran
