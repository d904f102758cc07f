#include "equations/evaluator/token_values.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/evaluator/function_library.h"
#include "equations/language/equation_tokens.h"
#include "properties/properties.h"

namespace voran {

namespace {

int PartNumber(const QString& part)
{
    int n = 0;
    ParsePartNumber(part, n);
    return n;
}

// The function a token with a ":" becomes, or empty.
QString CallOfPartedKind(const QString& kind)
{
    static const QStringList direct = {"STB", "SPB", "D", "D2"};
    if (direct.contains(kind))
        return QStringLiteral("GET") + kind;
    if ((kind.startsWith(QLatin1String("WD")) || kind.startsWith(QLatin1String("WE"))) && kind.size() == 3
        && kind[2] >= QLatin1Char('1') && kind[2] <= QLatin1Char('5'))
        return QStringLiteral("GET") + kind;
    if (kind == QLatin1String("E") || kind == QLatin1String("NWE"))
        return QStringLiteral("GETE");
    if (kind == QLatin1String("F2"))
        return QStringLiteral("GETH2");
    return QString();
}

QString AddSlot(QList<ExpressionSlot>& slotList, SlotSource source, const QString& kind, const QString& content)
{
    ExpressionSlot slot;
    slot.source = source;
    slot.head = kind;
    slot.kind = ParseKind(kind);
    slot.mean = kind == QLatin1String("AMTD") ? MeanDifference::Arithmetic : MeanDifference::Log;
    slot.content = content;
    slot.parts = TokenParts(content);
    slot.first = PartNumber(slot.parts.value(0));
    slot.second = PartNumber(slot.parts.value(1));
    slotList.append(slot);
    return QString::fromStdString(SlotMarker(int(slotList.size()) - 1));
}

// The stream kinds whose measured values a token reads on the concentration
// basis (a heat flow has none).
bool IsMassStreamKind(Kind kind)
{
    return kind == Kind::S || kind == Kind::MF || kind == Kind::M;
}

// The conversion reads the head as written: it takes a padded head for its
// kind, which reads no item.
bool ToInternal(const QString& head, double& value, int stream, int& err)
{
    const QuantityCode quantity = ParseQuantityCode(head.trimmed().toUpper());
    const UnitValue v = ConvertByVariableType(gTask, quantity, value, true, stream);
    if (!v.ok()) {
        err = kEvalDivisionByZero;
        return false;
    }
    value = v.value();
    return true;
}

}  // namespace

QString ReplaceToken(const QString& kind, const QString& content, QList<ExpressionSlot>& slotList)
{
    if (content.contains(QLatin1Char(':'))) {
        const QStringList parts = TokenParts(content);
        const QString call = CallOfPartedKind(kind);
        if (!call.isEmpty())
            return call + QLatin1Char('(') + QString(content).replace(QLatin1Char(':'), QLatin1Char(',')) + QLatin1Char(')');
        if (kind == QLatin1String("EM"))
            return QStringLiteral("GETH(") + parts.value(0) + QLatin1Char(',') + parts.value(1) + QLatin1Char(')');
        if (kind == QLatin1String("F") && PartNumber(parts.value(0)) != 0)
            return QStringLiteral("GETH(") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
        if (kind == QLatin1String("LMTD") || kind == QLatin1String("LMTD2") || kind == QLatin1String("AMTD"))
            return AddSlot(slotList, SlotSource::MeanTemperature, kind, content);
        if (kind == QLatin1String("PSEN"))
            return AddSlot(slotList, SlotSource::Sensitivity, kind, content);
        return AddSlot(slotList, SlotSource::Item, kind, content);
    }
    const QString index = QString::number(PartNumber(content));
    static const QStringList calls = {"SP", "SP2", "ST", "MW"};
    if (calls.contains(kind))
        return QStringLiteral("GET") + kind + QLatin1Char('(') + index + QLatin1Char(')');
    if (kind == QLatin1String("MWC"))
        return AddSlot(slotList, SlotSource::ComponentMolarMass, kind, content);
    if (kind == QLatin1String("P2"))
        return AddSlot(slotList, SlotSource::MeanPipePressure, kind, content);
    if (TokenTableMarker(kind) != TableMarker::None)
        return kind + QLatin1Char('(') + index + QLatin1Char(')');
    return AddSlot(slotList, SlotSource::Item, kind, content);
}

double GetTokenItemValue(const ExpressionSlot& slot, int& err)
{
    const Kind kind = slot.kind;
    const int first = slot.first, second = slot.second;
    double v = gEvalMeasured ? GetMeasuredValue(kind, first, second) : GetReconciledValue(kind, first, second);
    if (IsMissingValue(v))
        return v;
    const bool toInternal = gEvalConvertInputs && gEvalKeepInternal;
    if (kind == Kind::C) {
        BasisFactors f;
        if (gEvalMeasured && !GetComponentBasisFactors(first, second, f, true, gEvalConvertInputs)) {
            err = kEvalPropertyFailed;
            return 0;
        }
        if (toInternal && !ToInternal(slot.head, v, first, err))
            return 0;
        return v * f.factor + f.offset;
    }
    if (IsMassStreamKind(kind) && gEvalMeasured) {
        double factor = 1;
        if (!GetStreamConcentrationFactor(first, factor, true, gEvalConvertInputs)) {
            err = kEvalPropertyFailed;
            return 0;
        }
        v *= factor;
    }
    if (toInternal) {
        if (!ToInternal(slot.head, v, first, err))
            return 0;
    } else if (kind == Kind::S && StreamQuantityKind(gTask, first) != QLatin1String("M")
               && gTask.PeriodFactor != 1 && gTask.PeriodFactor != 0) {
        v /= gTask.PeriodFactor;
    }
    return v;
}

SlotValue ComputeSlotValue(const ExpressionSlot& slot, int& err)
{
    SlotValue out;
    switch (slot.source) {
    case SlotSource::Item:
        out.value = GetTokenItemValue(slot, err);
        break;
    case SlotSource::MeanTemperature:
        out.value = EvalMeanTemperatureDifference(slot.mean, slot.parts, err);
        break;
    case SlotSource::Sensitivity:
        out.value = EvalParametricSensitivity(slot.parts, err);
        break;
    case SlotSource::ComponentMolarMass: {
        double m = gTask.Components.MolarMass.value(slot.first);
        if (m == 0) {
            ResolveCode code = ResolveCode::Ok;
            ResolveTaskComponents(code);
            m = gTask.Components.MolarMass.value(slot.first);
        }
        out.value = m;
        out.empty = m == 0;
        break;
    }
    case SlotSource::MeanPipePressure:
        out.value = EvalMeanPipePressure(slot.first, err);
        break;
    case SlotSource::SteamFromPS:
        out.value = EvalSteamFromPS(slot.steam, slot.first, slot.second, err);
        break;
    case SlotSource::Aggregate:
        out.value = EvalAggregate(slot.content, err);
        break;
    }
    return out;
}

}  // namespace voran
