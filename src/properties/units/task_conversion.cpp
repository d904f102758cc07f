#include "properties/units/task_conversion.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace voran {
namespace {

bool usableFactor(double factor) { return factor > 0.0 && std::isfinite(factor); }

template <typename T>
T* slot(QList<T>& list, int i) {
    return i >= 0 && i < list.size() ? &list[i] : nullptr;
}

template <typename T>
T* cell(Table2D<T>& table, int i, int j) {
    return table.Contains(i, j) ? &table(i, j) : nullptr;
}

// Converts the values of one task in one direction and remembers the first
// unit that has no factor.
class TaskConverter {
public:
    TaskConverter(TaskModel& task, bool towardsInternal, bool absoluteTolerances)
        : task_(task), in_(towardsInternal), absolute_(absoluteTolerances) {}

    const QString& failedUnit() const { return failed_; }

    bool fail(const QString& unit) {
        if (failed_.isEmpty()) failed_ = unit.isEmpty() ? QStringLiteral("?") : unit;
        return false;
    }

    // One value by ApplyUnitFactor; the missing-value marker and absent slots pass.
    bool value(double* v, double factor, double offset, const QString& unit) {
        if (!v || IsMissingValue(*v)) return true;
        if (!usableFactor(factor)) return fail(unit);
        *v = ApplyUnitFactor(*v, factor, offset, in_);
        return true;
    }

    // Tolerance, measured and calculated value and calculated error of one entry.
    bool measurement(double* tolerance, const QString& type, double* measured, double* calculated, double* error,
                     double factor, double offset, const QString& unit) {
        if (!usableFactor(factor)) return fail(unit);
        if (tolerance && measured)
            *tolerance = ConvertMeasurementValue(*tolerance, type, *measured, factor, in_, absolute_);
        value(measured, factor, offset, unit);
        value(calculated, factor, offset, unit);
        if (error) *error = ScaleCalculatedError(*error, factor, in_);
        return true;
    }

    bool listEntry(VariableList& list, int i, double factor, double offset, const QString& unit) {
        return measurement(slot(list.MaxError, i), RefAt(list.Type, i), slot(list.MeasuredValue, i),
                           slot(list.CalculatedValue, i), slot(list.CalculatedError, i), factor, offset, unit);
    }

    bool stream(int i) {
        const TaskUnits& u = task_.Units;
        const FlowKind kind = ValueAt(task_.Energy, i) == 1  ? FlowKind::Heat
                              : ValueAt(task_.Stock, i) == 1 ? FlowKind::Amount
                                                             : FlowKind::Rate;
        const FlowUnit& flow = flowUnit(kind, i);
        if (!listEntry(task_.Streams, i, flow.factor, 0.0, flow.unit)) return false;

        StreamProperty* diameter = slot(task_.Diameter, i);
        if (diameter && diameter->Value > 0.0 && !value(&diameter->Value, gFactorLength, 0.0, u.Length)) return false;
        if (ValueAt(task_.Hydraulic, i) == 1) {
            if (!value(slot(task_.PipeLength, i), gFactorLength, 0.0, u.Length)) return false;
            if (!value(slot(task_.PipeDiameter, i), gFactorLength, 0.0, u.Length)) return false;
        }
        if (ValueAt(task_.Master, i) == i) return concentrations(i);
        return true;
    }

    bool concentrations(int i) {
        ComponentList& c = task_.Components;
        for (int k = 1; k <= c.Count; ++k) {
            if (!measurement(cell(c.ConcMaxError, i, k), c.ConcType.RefAt(i, k), cell(c.ConcMeasured, i, k),
                             cell(c.ConcCalculated, i, k), cell(c.ConcCalculatedError, i, k), gFactorConcentration,
                             0.0, task_.Units.Concentration))
                return false;
        }
        return true;
    }

    bool reactionExtents(int reactor) {
        ReactorList& r = task_.Reactors;
        QString internalUnit;
        double offset;
        const double factor = GetVariableTypeFactor(task_, QuantityCode::RE, 0, internalUnit, offset);
        for (int k = 1; k <= ValueAt(r.ReactionCount, reactor); ++k) {
            if (!value(cell(r.Extent, reactor, k), factor, 0.0, task_.Units.FlowRate)) return false;
        }
        return true;
    }

    bool exchanger(int e) {
        ExchangerList& x = task_.Exchangers;
        const TaskUnits& u = task_.Units;
        // The units are the same for every exchanger: their texts are read
        // once.
        if (!heatUnit_) heatUnit_ = ComposeRateUnit(u.FlowRate, u.Energy);
        const QString& heatUnit = *heatUnit_;
        // Exchanger heat flows are per second inside, whatever a run has done
        // to the cached heat-flow factor (it carries the period factor during
        // a run), so the factor comes from the units alone. During a run the
        // way back therefore equals dividing by the cached factor and
        // multiplying by the period factor, and the way in is its inverse.
        const double heatFactor = gFactorEnergy / gFactorTime;
        for (QList<double>* flows : {&x.HeatDuty, &x.ColdHeatFlow, &x.HotHeatFlow}) {
            if (!value(slot(*flows, e), heatFactor, 0.0, heatUnit)) return false;
        }
        if (!value(slot(x.Area, e), gFactorLength * gFactorLength, 0.0, u.Length)) return false;

        double* lmtd = slot(x.Lmtd, e);
        if (lmtd && !IsMissingValue(*lmtd)) {
            if (!lmtd_) {
                const QString kelvin = QStringLiteral("K");
                lmtd_.emplace(in_ ? u.Temperature : kelvin, in_ ? kelvin : u.Temperature);
            }
            *lmtd = lmtd_->apply(*lmtd);
        }
        double* htc = slot(x.Htc, e);
        if (htc && !IsMissingValue(*htc)) {
            if (!htc_) {
                const QString internal = GetDefaultHtcUnit();
                htc_.emplace(in_ ? u.Htc : internal, in_ ? internal : u.Htc);
            }
            const UnitValue converted = htc_->apply(*htc);
            if (!converted) return fail(converted.unknownUnit());
            *htc = converted.value();
        }
        return true;
    }

    bool all() {
        TaskModel& t = task_;
        const TaskUnits& u = t.Units;
        for (int i = 1; i <= t.Streams.Count; ++i)
            if (!stream(i)) return false;
        for (int n = 0; n <= t.Nodes.Count; ++n) {
            if (ValueAt(t.Nodes.Hydraulic, n) == 1 &&
                !value(slot(t.Nodes.Elevation, n), gFactorLength, 0.0, u.Length))
                return false;
        }
        const double heatFactor = gFactorEnergy / gFactorMass;
        for (int r = 1; r <= t.Reactions.Count; ++r)
            if (!value(slot(t.Reactions.Heat, r), heatFactor, 0.0, JoinUnits(u.Energy, SplitUnit(u.FlowRate))))
                return false;
        for (int r = 1; r <= t.Reactors.Count; ++r)
            if (!reactionExtents(r)) return false;
        for (int i = 1; i <= t.Temperatures.Count; ++i)
            if (!listEntry(t.Temperatures, i, gFactorTempScale, gFactorTempOffset, u.Temperature)) return false;
        for (int i = 1; i <= t.Pressures.Count; ++i)
            if (!listEntry(t.Pressures, i, gFactorPressure, gFactorPressureOffset, u.Pressure)) return false;
        // Wetnesses and auxiliaries to the end of their arrays: the variables a
        // run generates behind the task's own are converted too.
        for (int i = 1; i <= UpperBound(t.Wetnesses.MeasuredValue); ++i)
            if (!listEntry(t.Wetnesses, i, gFactorWetness, 0.0, u.Wetness)) return false;
        for (int i = 1; i <= t.Roughnesses.Count; ++i)
            if (!listEntry(t.Roughnesses, i, gFactorLength, 0.0, u.Length)) return false;
        for (int i = 1; i <= UpperBound(t.Auxiliaries.MeasuredValue); ++i)
            if (!listEntry(t.Auxiliaries, i, 1.0, 0.0, QString())) return false;
        HeatFunctionList& f = t.HeatFunctions;
        for (int i = 1; i <= f.Count; ++i) {
            const double type = std::trunc(f.Coef.At(i, 0));
            if (type == 2.0 || type == 3.0) {
                for (int k : {3, 4})
                    if (double* c = cell(f.Coef, i, k)) *c = 0.0;
            }
        }
        for (int e = 1; e <= t.Exchangers.Count; ++e)
            if (!exchanger(e)) return false;
        return true;
    }

private:
    // A stream's flow is a heat flow, a stock's amount or a flow rate.
    enum class FlowKind { Heat, Amount, Rate };
    struct FlowUnit {
        double factor = 0.0;
        QString unit;
    };

    // The factor and unit of a stream's flow depend on its kind and basis
    // alone: they are composed once per pair, not once per stream.
    const FlowUnit& flowUnit(FlowKind kind, int stream) {
        const int basis = ValueAt(task_.FlowBasis, stream);
        const auto key = std::make_pair(kind, basis);
        if (const auto found = flowUnits_.find(key); found != flowUnits_.end()) return found->second;
        const TaskUnits& u = task_.Units;
        QString internalUnit;
        FlowUnit flow;
        switch (kind) {
        case FlowKind::Heat:
            flow = {gFactorHeatFlow, GetVariableUnitText(u, Kind::HF, basis)};
            break;
        case FlowKind::Amount:
            flow = {GetFlowBasisFactor(task_, Kind::M, stream, internalUnit),
                    GetVariableUnitText(u, Kind::M, basis)};
            break;
        case FlowKind::Rate:
            flow = {GetFlowBasisFactor(task_, Kind::MF, stream, internalUnit) * task_.PeriodFactor,
                    GetVariableUnitText(u, Kind::MF, basis)};
            break;
        }
        return flowUnits_.emplace(key, std::move(flow)).first->second;
    }

    TaskModel& task_;
    bool in_;
    bool absolute_;
    QString failed_;
    std::map<std::pair<FlowKind, int>, FlowUnit> flowUnits_;
    std::optional<CompoundUnitConversion> htc_;
    std::optional<TemperatureDifferenceConversion> lmtd_;
    std::optional<QString> heatUnit_;
};

}  // namespace

double ScaleCalculatedError(double error, double factor, bool towardsInternal) {
    if (error < 0.0 || IsMissingValue(error)) return error;
    return towardsInternal ? error * factor : error / factor;
}

double ConvertMeasurementValue(double tolerance, const QString& type, double measured, double factor,
                               bool towardsInternal, bool absoluteTolerance) {
    if (IsMissingValue(tolerance)) return tolerance;
    if (absoluteTolerance && type.startsWith(QLatin1Char('M'), Qt::CaseInsensitive) && IsNegative(tolerance) &&
        !IsMissingValue(measured))
        tolerance = std::abs(tolerance * measured / 100.0);
    if (tolerance < 0.0) return tolerance;
    return towardsInternal ? tolerance * factor : tolerance / factor;
}

bool ConvertStreamVariable(TaskModel& task, int stream, bool towardsInternal, bool absoluteTolerances) {
    return TaskConverter(task, towardsInternal, absoluteTolerances).stream(stream);
}

bool ConvertTemperatureVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances) {
    return TaskConverter(task, towardsInternal, absoluteTolerances)
        .listEntry(task.Temperatures, index, gFactorTempScale, gFactorTempOffset, task.Units.Temperature);
}

bool ConvertPressureVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances) {
    return TaskConverter(task, towardsInternal, absoluteTolerances)
        .listEntry(task.Pressures, index, gFactorPressure, gFactorPressureOffset, task.Units.Pressure);
}

bool ConvertWetnessVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances) {
    return TaskConverter(task, towardsInternal, absoluteTolerances)
        .listEntry(task.Wetnesses, index, gFactorWetness, 0.0, task.Units.Wetness);
}

bool ConvertRoughnessVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances) {
    return TaskConverter(task, towardsInternal, absoluteTolerances)
        .listEntry(task.Roughnesses, index, gFactorLength, 0.0, task.Units.Length);
}

bool ConvertAuxiliaryVariable(TaskModel& task, int index, bool towardsInternal, bool absoluteTolerances) {
    return TaskConverter(task, towardsInternal, absoluteTolerances)
        .listEntry(task.Auxiliaries, index, 1.0, 0.0, QString());
}

bool ConvertReactionExtents(TaskModel& task, int reactor, bool towardsInternal) {
    return TaskConverter(task, towardsInternal, false).reactionExtents(reactor);
}

bool ConvertExchangerValues(TaskModel& task, int exchanger, bool towardsInternal) {
    return TaskConverter(task, towardsInternal, false).exchanger(exchanger);
}

bool ConvertTaskValues(TaskModel& task, bool towardsInternal, bool absoluteTolerances, TaskConversionError* error) {
    TaskModel copy = task;
    TaskConverter converter(copy, towardsInternal, absoluteTolerances);
    if (!converter.all()) {
        if (error) error->unit = converter.failedUnit();
        return false;
    }
    task = std::move(copy);
    return true;
}

bool ConvertTaskValues(bool towardsInternal, bool absoluteTolerances) {
    if (ConvertTaskValues(gTask, towardsInternal, absoluteTolerances)) return true;
    Beep();
    return false;
}

}  // namespace voran
