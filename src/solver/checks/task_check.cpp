/*
 * Runs the numbered checks of a task in a fixed order and gathers their findings in one log, whose
 * verdict becomes the result. A failing finding does not stop the later checks, so one run can
 * list several problems. The checks up to 16 come before the task's values are converted in place
 * into internal units; the reaction and property-model checks need the converted values and
 * therefore come after. All of them work on the global task and equation system, and a guard in
 * the entry function undoes what they change.
 */
#include "solver/checks/task_check.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/checks/check_services.h"
#include "solver/checks/model_checks.h"
#include "solver/checks/task_and_solver_restore.h"
#include "solver/equation_system.h"
#include "solver/preparation.h"

#include <exception>
#include <stdexcept>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString T(int n) { return GetText(n); }
QString DoubleQuoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The name of the check running, for the error report.
struct CheckPlace {
    // Kept outside the try block of IsTaskOK, so the handler can still read which call was running
    // when an exception arrived.
    QString procedure = QStringLiteral("IsTaskOK");
};

// Passes the number of the check about to run to the probe, if one is set; without a probe nothing
// happens.
void Probe(int check)
{
    if (taskCheckProbe())
        taskCheckProbe()(check);
}

// Check 13: components the components database does not know.
void CheckComponents(TaskCheckLog& log)
{
    QList<int> found, notFound, withoutName;
    ListUnresolvedComponents(found, notFound, withoutName);
    const ComponentList& c = gTask.Components;
    auto lead = [&](int i) { return T(445) + QLatin1Char(' ') + DoubleQuoted(ValueAt(c.Name, i)) + QStringLiteral(": ") + T(879); };
    // Entries of this list only warn, while a database name that cannot be found fails the task.
    for (int i : withoutName)
        log.warnPrefixed(lead(i) + QStringLiteral(" - ") + T(1611));
    for (int i : notFound)
        log.failPrefixed(lead(i) + QLatin1Char(' ') + DoubleQuoted(ValueAt(c.DatabaseName, i)) + QLatin1Char(' ')
                         + T(488));
}

// Check 14: element balance findings are warnings, also shown in a box.
void CheckElementBalances(TaskCheckLog& log)
{
    QStringList lines;
    QList<int> flags;
    CheckNodeElementBalances(lines, flags);
    QString message;
    for (const QString& line : lines) {
        log.warnPrefixed(line);
        message += line + kCrLf;
    }
    if (!message.isEmpty() && !gAppState.unattended())
        ShowInfo(message, GetFormCaption(false, true));
}

// Check 15: equation texts without decimal commas and well formed.
void CheckEquationTexts(TaskCheckLog& log)
{
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count; ++i) {
        const QString reason = EquationTextReason(ValueAt(e.Code, i));
        if (reason.isEmpty())
            continue;
        log.failPrefixed(QStringLiteral("UDE/UDF ") + DoubleQuoted(ValueAt(e.Name, i)) + QStringLiteral(": ") + T(1654)
                         + QStringLiteral(" - ") + reason);
    }
}

// Check 16: auxiliary tables used by the pre-processing functions.
void CheckAuxiliaryTables(TaskCheckLog& log)
{
    // The unit factors are prepared before the list is made, because finding a failed look-up
    // means evaluating the table token itself.
    PrepareUnitFactors();
    for (const QString& reference : ListMissingTableReferences()) {
        const QChar marker = reference.at(0);
        // The first character of a reference selects the text for the kind of table, and the rest
        // is the table's ID: "@T1" gives text 1742 and the ID "T1". A reference must therefore not
        // be empty.
        const int kindText = marker == u'@' ? 1742 : marker == u'&' ? 1902 : marker == u'~' ? 1903 : 1867;
        log.failPrefixed(T(487) + QLatin1Char(' ') + DoubleQuoted(paths::databaseFile(QStringLiteral("STRAPS.MDB"))) + QStringLiteral(": ")
                         + T(kindText) + QLatin1Char(' ') + DoubleQuoted(reference.mid(1)) + QStringLiteral(" - ")
                         + T(1934));
    }
}

// Checks 18 and 19: the property models of streams and heat nodes.
void CheckPropertyModels(TaskCheckLog& log, CheckPlace& place)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        const QString stream = T(132) + QLatin1Char(' ') + ValueAt(t.Streams.Name, s);
        int code = 0;
        place.procedure = QStringLiteral("IsTaskOK -> IsStrmModelAvailable (") + stream + QLatin1Char(')');
        bool ok = IsStrmModelAvailable(s, code);
        // The two ends are compared only for a stream whose model is available, so a stream gets
        // at most one line here and the code belongs to the test that failed.
        if (ok) {
            place.procedure = QStringLiteral("IsTaskOK -> IsStrmModelCompatible (") + stream + QLatin1Char(')');
            ok = IsStrmModelCompatible(s, code);
        }
        if (!ok)
            log.failPrefixed(GetPropertyErrorText(code) + QStringLiteral(": ") + stream);
    }
    Probe(19);
    for (int h = 1; h <= t.HeatNodes.Count; ++h) {
        const QString node = ValueAt(t.Nodes.Id, ValueAt(t.HeatNodes.Node, h));
        place.procedure = QStringLiteral("IsTaskOK -> IsHNodeModelAvailable (") + T(50) + QLatin1Char(' ') + node
            + QLatin1Char(')');
        QString reason;
        if (!IsHNodeModelAvailable(h, log.path(), reason, log.prefix()))
            log.failPrefixed(T(50) + QLatin1Char(' ') + node + QStringLiteral(": ") + reason);
    }
    // Back to the general name, or an error in a later check would be reported under the last
    // stream or heat node.
    place.procedure = QStringLiteral("IsTaskOK");
}

// Checks 17 to 19 on the task in internal units with its start values.
void CheckReactionsAndModels(TaskCheckLog& log, CheckPlace& place)
{
    // Component balancing is switched on only for two or more components. This is set before
    // PrepareOutV runs and is undone by the guard.
    gSolver.ComponentBalance = gTask.Components.Count > 1 ? 1 : 0;
    TaskConversionError error;
    if (!ConvertTaskValues(gTask, true, true, &error)) {
        // A task whose values cannot be converted cannot be calculated.
        log.failPrefixed(QStringLiteral("The task values cannot be converted into internal units: unit ")
                         + DoubleQuoted(error.unit));
        // Checks 17 to 19 would otherwise read values that are not all in internal units. Only
        // these are left out: RunChecks still goes on to the item limits.
        return;
    }
    Probe(17);
    QString reason;
    if (!CheckReactorData(reason))
        log.fail(reason);
    Probe(18);
    if (PrepareOutV() != 0)
        return;
    CheckPropertyModels(log, place);
}

// The call order matters: CheckReactionsAndModels leaves the task converted, so a check that
// expects the values as entered has to stand before it.
void RunChecks(TaskCheckLog& log, CheckPlace& place)
{
    BuildNodeIncidence();
    Probe(1);
    CheckTaskStructure(log);
    Probe(11);
    CheckTaskValues(log);
    Probe(13);
    CheckComponents(log);
    Probe(14);
    CheckElementBalances(log);
    Probe(15);
    CheckEquationTexts(log);
    Probe(16);
    CheckAuxiliaryTables(log);
    CheckReactionsAndModels(log, place);
    Probe(20);
    if (ExceedsItemLimits()) {
        log.fail(QString());
        log.fail(T(562));
        log.fail(QString());
    }
}

}  // namespace

bool IsTaskOK(const QString& logPath, const QString& prefix)
{
    // Declared first and outside the try block, so it is destroyed last: the log's verdict is read
    // and an error is reported before the task and the equation system are put back.
    TaskAndSolverRestore restore;
    TaskCheckLog log(logPath, prefix);
    CheckPlace place;
    try {
        RunChecks(log, place);
    } catch (const std::exception& e) {
        // Automatic mode suppresses only the report; the task still counts as failed.
        if (!gAppState.AutomaticMode)
            ReportError(place.procedure, QString(), ErrorInfo {0, QString::fromLocal8Bit(e.what())});
        return false;
    }
    return log.ok();
}

}  // namespace voran
