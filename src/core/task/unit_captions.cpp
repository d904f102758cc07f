#include "core/task/unit_captions.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/platform/number_formats.h"
#include "core/task/kind_codes.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "core/task/variable_captions.h"
#include "core/units/basis_caption.h"
#include "core/units/task_units.h"

namespace voran {

namespace {

constexpr int kNormalVolumeBasis = 3;

QString Bracketed(const QString& unit)
{
    return unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + QLatin1Char(']');
}

QString StreamUnitCaption(int stream)
{
    const TaskModel& t = gTask;
    const bool energy = ValueAt(t.Energy, stream) == 1;
    const bool stock = ValueAt(t.Stock, stream) == 1;
    const int basis = ValueAt(t.FlowBasis, stream);
    if (energy && !stock)
        return Bracketed(ToWattUnit(GetVariableUnitText(t.Units, Kind::HF, basis)));
    if (energy)
        return QString();
    QString caption = GetVariableUnitText(t.Units, stock ? Kind::M : Kind::MF, basis, true);
    if (basis == kNormalVolumeBasis)
        caption += QLatin1Char('(') + GetText(2110) + QLatin1Char(')');
    return caption;
}

}  // namespace

QString GetListUnitCaption(Kind kind, int first)
{
    switch (kind) {
    case Kind::S:
        return StreamUnitCaption(first);
    case Kind::V:
        return GetAuxiliaryVariableTag(ValueAt(gTask.Auxiliaries.Name, first), QString());
    default:
        return GetKindUnit(ParseQuantityCode(gEdit.GridKind), true);
    }
}

QString GetConcentrationHeader(int stream, bool inBrackets)
{
    const TaskModel& t = gTask;
    QString caption = GetConcentrationBasisText(stream) + QStringLiteral("   ");
    if (ValueAt(t.Energy, stream) == 1)
        caption += GetKindUnit(QuantityCode::HF, inBrackets);
    else
        caption += GetKindUnit(QuantityCode::C, inBrackets) + QLatin1Char(' ') +
                   GetBasisCaption(ValueAt(t.ConcBasis, ValueAt(t.Master, stream)));
    if (inBrackets)
        caption = QStringLiteral("   [ ") + caption.trimmed() + QStringLiteral(" ]");
    return caption;
}

}  // namespace voran
