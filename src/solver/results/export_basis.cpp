#include "solver/results/export_basis.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "properties/properties.h"
#include "solver/equation_system.h"
#include "solver/variable_utilities.h"

#include <vector>

namespace voran {

namespace {

constexpr int kMassBasis = 0;
constexpr int kMolarBasis = 1;
constexpr int kCountBasis = 4;
constexpr int kExportBasisEntry = 13;

// The converted composition of one stream, read from its composition stream.
struct StreamFractions {
    int stream = 0;
    int master = 0;
    Fractions measured;
    Fractions reconciled;
};

bool nothingToConvert(const TaskModel& t)
{
    const int kindC = int(gKindList.indexOf(QStringLiteral("C")));
    return t.BalanceBasis == kCountBasis || ValueAt(t.OutOfExport, kindC) > 0 ||
        ValueAt(t.OutOfExport, kExportBasisEntry) == 0 || t.Target.isEmpty() || t.Solved != -1 ||
        t.BalanceEnd.isEmpty() || gGuiMode == GuiModeViewOnly ||
        (gSolver.ComponentBalance == 0 && t.Components.Count > 1);
}

bool massFractions(int master, bool measured, Fractions& w)
{
    bool failed = false;
    GetStreamMassFractions(master, w, failed, measured);
    return !failed;
}

bool moleFractions(int master, bool measured, Fractions& x)
{
    double meanMolarMass = 0;
    int errorCode = 0;
    return MassToMoleFractions(GetStreamConcentrations(master, measured), TaskMolarMasses(), x, meanMolarMass,
                               errorCode);
}

// Writes the converted fractions at each stream's own row; the error scales
// with the reconciled fraction (a zero fraction keeps its error).
void writeFractions(const std::vector<StreamFractions>& converted, const TaskModel& kept)
{
    ComponentList& c = gTask.Components;
    for (const StreamFractions& f : converted) {
        for (int j = 1; j <= c.Count; ++j) {
            if (!c.ConcMeasured.Contains(f.stream, j))
                continue;
            const double oldReconciled = kept.Components.ConcCalculated.At(f.master, j);
            const double newReconciled = j < int(f.reconciled.size()) ? f.reconciled[j] : 0;
            double error = kept.Components.ConcCalculatedError.At(f.master, j);
            if (oldReconciled != 0)
                error *= newReconciled / oldReconciled;
            c.ConcMeasured(f.stream, j) = j < int(f.measured.size()) ? f.measured[j] : 0;
            c.ConcCalculated(f.stream, j) = newReconciled;
            c.ConcCalculatedError(f.stream, j) = error;
            c.ConcType(f.stream, j) = kept.Components.ConcType.At(f.master, j);
        }
    }
}

bool toConcentrationUnit(Table2D<double>& table, const QString& unit)
{
    for (int i = 0; i <= table.Upper1(); ++i) {
        for (int j = 0; j <= table.Upper2(); ++j) {
            const UnitValue v = ConvertConcentration(QStringLiteral("%/100"), unit, table(i, j));
            if (!v)
                return false;
            table(i, j) = v.value();
        }
    }
    return true;
}

}  // namespace

int ConvertResultConcentrationBasis(ComponentList& list)
{
    list = gComponentsEmpty;
    if (nothingToConvert(gTask))
        return 0;
    const int basis = ValueAt(gTask.OutOfExport, kExportBasisEntry) - 1;
    const TaskModel kept = gTask;
    struct Restore {
        const TaskModel& task;
        ~Restore() { gTask = task; }
    } restore{kept};

    SyncVirtualAuxiliaries();
    const int balance = gTask.BalanceBasis;
    // Every composition is read before any is written: streams that share a
    // composition read it from the same, still unconverted, stream.
    std::vector<StreamFractions> converted;
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        if (ValueAt(gTask.Energy, s) == 1 || balance == basis)
            continue;
        StreamFractions f;
        f.stream = s;
        f.master = CompositionStreamOf(s);
        bool ok = false;
        if (balance == kMolarBasis && basis == kMassBasis) {
            if (f.master >= 0 && f.master < gTask.ConcBasis.size())
                gTask.ConcBasis[f.master] = kMolarBasis;
            ok = massFractions(f.master, true, f.measured) && massFractions(f.master, false, f.reconciled);
        } else if (balance == kMassBasis && basis == kMolarBasis) {
            ok = moleFractions(f.master, true, f.measured) && moleFractions(f.master, false, f.reconciled);
        } else {
            Beep();
            return basis;
        }
        if (!ok)
            return basis;
        converted.push_back(std::move(f));
    }
    writeFractions(converted, kept);

    ComponentList& c = gTask.Components;
    const QString unit = gTask.Units.Concentration;
    if (!toConcentrationUnit(c.ConcMeasured, unit) || !toConcentrationUnit(c.ConcCalculated, unit) ||
        !toConcentrationUnit(c.ConcCalculatedError, unit))
        return basis;
    list = c;
    return basis;
}

}  // namespace voran
