#include "solver/topology/balance_topology.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "solver/topology/topology_steps.h"
#include "solver/variable_utilities.h"

#include <algorithm>

namespace voran {

namespace {

double scaled(double value, double factor)
{
    return factor == 0 ? 0 : value / factor;
}

double variance(double tolerance, double factor)
{
    const double sigma = scaled(tolerance, factor) / 1.96;
    return sigma * sigma;
}

void readValues(R4& r, int stream, double factor)
{
    const VariableList& s = gTask.Streams;
    r.MeasuredFlow = scaled(ValueAt(s.MeasuredValue, stream), factor);
    r.CalculatedFlow = scaled(ValueAt(s.CalculatedValue, stream), factor);
    r.MeasuredFlowVariance = variance(ValueAt(s.MaxError, stream), factor);
    r.CalculatedFlowVariance = variance(ValueAt(s.CalculatedError, stream), factor);
}

// A flow's factor and unit in its own basis, which depend on the basis alone.
struct OwnBasis {
    int basis = 0;
    double factor = 0;
    QString unit;
};

OwnBasis ownBasisOf(int stream)
{
    const TaskModel& t = gTask;
    OwnBasis b;
    b.basis = ValueAt(t.FlowBasis, stream);
    QString internalUnit;
    b.factor = GetFlowBasisFactor(t, Kind::MF, stream, internalUnit) * t.PeriodFactor;
    b.unit = GetVariableUnitText(t.Units, Kind::MF, b.basis);
    return b;
}

R4 ownBasisRecord(int stream, const OwnBasis& basis)
{
    const TaskModel& t = gTask;
    R4 r;
    r.StreamLabel = ValueAt(t.Streams.Name, stream);
    r.FromLabel = ValueAt(t.Nodes.Id, ValueAt(t.FromNode, stream));
    r.ToLabel = ValueAt(t.Nodes.Id, ValueAt(t.ToNode, stream));
    readValues(r, stream, basis.factor);
    r.UnitLabel = basis.unit;
    return r;
}

R4 ownBasisRecord(int stream)
{
    return ownBasisRecord(stream, ownBasisOf(stream));
}

bool inOtherBasis(int stream)
{
    return ValueAt(gTask.FlowBasis, stream) != gTask.BalanceBasis;
}

void readBalanceBasis(R4& r, int stream)
{
    readValues(r, stream, gFactorMassFlow);
    r.UnitLabel = GetVariableUnitText(gTask.Units, Kind::MF, gTask.BalanceBasis);
}

// The stock stream takes its change over the period; its companion keeps nothing.
void subtractCompanion(int stock, int companion)
{
    VariableList& s = gTask.Streams;
    s.MeasuredValue[stock] -= s.MeasuredValue[companion];
    s.CalculatedValue[stock] -= s.CalculatedValue[companion];
    s.MeasuredValue[companion] = 0;
    s.CalculatedValue[companion] = 0;
    s.MaxError[companion] = 0;
    s.CalculatedError[companion] = 0;
}

bool validStream(int s)
{
    const VariableList& v = gTask.Streams;
    return s >= 1 && s < v.MeasuredValue.size() && s < v.CalculatedValue.size() && s < v.MaxError.size() &&
           s < v.CalculatedError.size() && s < gTask.FlowBasis.size();
}

}  // namespace

R4 GetTopologyStreamRecord(int stream)
{
    R4 r = ownBasisRecord(stream);
    if (inOtherBasis(stream)) {
        SyncVirtualAuxiliaries();
        readBalanceBasis(r, stream);
        SyncVirtualAuxiliaries();
    }
    return r;
}

std::vector<R4> GetTopologyStreamRecords(const std::vector<int>& streamOf)
{
    std::vector<R4> records(streamOf.size());
    bool otherBasis = false;
    // Each basis's factor and unit are worked out once.
    std::vector<OwnBasis> bases;
    for (std::size_t k = 1; k < streamOf.size(); ++k) {
        const int basis = ValueAt(gTask.FlowBasis, streamOf[k]);
        auto known = std::find_if(bases.begin(), bases.end(), [basis](const OwnBasis& b) { return b.basis == basis; });
        if (known == bases.end())
            known = bases.insert(bases.end(), ownBasisOf(streamOf[k]));
        records[k] = ownBasisRecord(streamOf[k], *known);
        otherBasis = otherBasis || inOtherBasis(streamOf[k]);
    }
    if (!otherBasis)
        return records;
    // One exchange with the generated auxiliaries serves every such stream.
    SyncVirtualAuxiliaries();
    for (std::size_t k = 1; k < streamOf.size(); ++k)
        if (inOtherBasis(streamOf[k]))
            readBalanceBasis(records[k], streamOf[k]);
    SyncVirtualAuxiliaries();
    return records;
}

void ApplyStockChanges()
{
    TaskModel& t = gTask;
    if (t.StockCount <= 0)
        return;
    const QLatin1String marker(kStockCompanionMarker);
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (ValueAt(t.Stock, s) != 1 || ValueAt(t.Energy, s) != 0)
            continue;
        const QString name = ValueAt(t.Streams.Name, s);
        if (name.contains(marker, Qt::CaseInsensitive))
            continue;
        const int companion = FindVariableIndex(Kind::M, name + marker);
        if (!validStream(companion) || !validStream(s) || companion == s)
            continue;
        const int basis = t.FlowBasis[s];
        subtractCompanion(s, companion);
        t.FlowBasis[companion] = basis;
        if (basis != t.BalanceBasis) {
            SyncVirtualAuxiliaries();
            subtractCompanion(s, companion);
            t.FlowBasis[s] = t.BalanceBasis;
            SyncVirtualAuxiliaries();
        }
    }
}

void AnalyzeBalanceTopology(const QString& logPath, bool writeReports, QStringList& groups)
{
    groups = QStringList {QString()};
    // The task goes back as the analysis found it, on every way out.
    KeptTaskRecord restore;
    const QString topologyFile = gRunFiles.TopologyReport;
    const QString fixedFile = gRunFiles.FixedReport;
    const QString imbalanceFile = gRunFiles.ImbalanceReport;
    // Reports need the user's folder.
    gTopologyWriteReports =
        writeReports && !topologyFile.isEmpty() && !fixedFile.isEmpty() && !imbalanceFile.isEmpty();
    const bool reports = gTopologyWriteReports;
    PrepareTopologyHeaders();
    ApplyStockChanges();

    TopologyRun run;
    if (!BuildTopologyNodeList(run) || run.nodeCount() < 1)
        return;
    if (reports)
        StartTopologyReport(topologyFile, logPath, 2206);
    bool written = false;
    if (!ClassifyTopology(run, topologyFile, written))
        return;
    if (reports)
        FinishTopologyReport(topologyFile, logPath, written);
    if (run.materialCount() < 1 || !EliminateUnmeasuredTopology(run))
        return;

    if (reports)
        StartTopologyReport(fixedFile, logPath, 2207);
    if (!CheckFixedTopologyStreams(run, fixedFile, written, groups)) {
        if (reports && logPath.isEmpty() && !gAppState.unattended())
            BrowseTextFile(fixedFile);
        return;
    }
    if (reports)
        FinishTopologyReport(fixedFile, logPath, written);

    if (!PrepareReducedBalance(run))
        return;
    if (reports)
        StartTopologyReport(imbalanceFile, logPath, 2208);
    if (ReportNodeImbalances(run, imbalanceFile, written, groups) && reports)
        FinishTopologyReport(imbalanceFile, logPath, written, true);
}

bool AnalyzeSolvabilityTopology(const QString& reportPath)
{
    // The task goes back as the analysis found it, on every way out.
    KeptTaskRecord restore;
    gTopologyWriteReports = false;
    PrepareTopologyHeaders();
    ApplyStockChanges();
    TopologyRun run;
    if (!BuildTopologyNodeList(run) || run.nodeCount() < 1)
        return false;
    bool written = false;
    if (!ClassifyTopology(run, QString(), written) || run.materialCount() < 1 || !EliminateUnmeasuredTopology(run))
        return false;

    const QString fixedFile = gRunFiles.FixedReport;
    if (fixedFile.isEmpty())
        return false;
    gTopologyWriteReports = true;
    DeleteFileQuiet(fixedFile);
    AppendLinesToFile(fixedFile, {SpaceOutText(GetText(2207).toUpper()), QString()});
    QStringList groups {QString()};
    if (!CheckFixedTopologyStreams(run, fixedFile, written, groups)) {
        Beep();
        return false;
    }
    if (written)
        AppendFileToLog(reportPath, fixedFile, QStringLiteral(" "));
    DeleteFileQuiet(fixedFile);
    return written;
}

}  // namespace voran
