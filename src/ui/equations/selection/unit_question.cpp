#include "ui/equations/selection/unit_question.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "ui/equations/selection/pick_codes.h"
#include "ui/equations/selection/selection_request.h"

#include <QStringList>

namespace voran {

namespace {

// One question to the picker; false when it was cancelled.
bool Ask(PickCode kind, const QString& current)
{
    gSelection.Code = kind;
    gSelection.Id = current;
    gCancelled = true;
    return messages().showModal(QStringLiteral("frmSelec")) && !gCancelled;
}

bool IsOtherEntry(const QString& answer)
{
    return answer.startsWith(u'<') && answer.endsWith(u'>');
}

// The task's unit of a quantity as the quantity list offers it.
QString TaskUnitOfQuantity(const QString& quantity)
{
    const TaskUnits& u = gTask.Units;
    const std::pair<const char*, const QString*> units[] = {
        {"M", &u.Mass},       {"ML", &u.Amount},  {"VL", &u.Volume},        {"CT", &u.Count},
        {"C", &u.Concentration}, {"L", &u.Length}, {"D", &u.Density},       {"DV", &u.Viscosity},
        {"H", &u.Energy},     {"SE", &u.SpecificEnergy}};
    for (const auto& [code, unit] : units)
        if (quantity == QLatin1String(code))
            return *unit;
    if (quantity == QLatin1StringView("HTC"))  // the unit list of the coefficients
        return GetDefaultHtcUnit();
    return QStringLiteral("1");
}

// The unit list of a quantity with the "<...>" entry.
PickCode UnitsOfQuantity(const QString& quantity)
{
    return quantity == QLatin1String("U") ? PickCode::AUStar : ParsePickCode(quantity + QStringLiteral("U*"));
}

}  // namespace

bool SelectUnitDialog(QString& quantity, QString& unit)
{
    if (!Ask(PickCode::VTPStar, quantity))
        return false;
    quantity = gSelection.Id;
    unit = TaskUnitOfQuantity(quantity);
    return true;
}

QString AskUnit(const QString& unitText)
{
    QString unit = ToJoulePerSecondUnit(unitText.trimmed().toUpper());
    QString second;
    QString kind = IdentifyUnitQuantity(unit, second);
    QString star;
    if (kind == QLatin1String("V")) {
        // A unit of no task quantity: which kind of variable does the tag measure?
        if (!Ask(PickCode::TASKVAR, QString()))
            return QString();
        kind = gSelection.Id;
        unit = GetKindUnit(ParseQuantityCode(kind));
        star = QStringLiteral("*");
    }
    QString chosen = QStringLiteral("1");
    PickCode request = PickCode::None;
    if (QStringList({"MF", "HF", "C", "T", "P", "X"}).contains(kind))
        request = ParsePickCode(kind + u'U' + star);
    else if (kind == QLatin1String("V"))
        request = ParsePickCode(GetQuantityOfUnit(gTask, unit, 0) + QStringLiteral("U*"));
    else
        return chosen;
    for (;;) {
        if (!Ask(request, unit))
            break;
        const QString answer = gSelection.Id;
        if (answer != QLatin1String("U") && !IsOtherEntry(answer)) {
            chosen = answer;
            break;
        }
        if (ParseKind(kind) == Kind::S || ParseKind(kind) == Kind::MF || ParseKind(kind) == Kind::HF) {
            // Another flow basis: its amount unit per the task's time unit.
            if (!Ask(PickCode::SFT, QString::number(gTask.BalanceBasis)))
                break;
            const int basis = gSelection.Id.toInt();
            unit = ComposeRateUnit(gTask.Units.FlowRate, GetVariableUnitText(gTask.Units, Kind::M, basis));
            request = ParsePickCode(kind + QStringLiteral("U*"));
        } else if (kind == QLatin1String("V")) {
            // Another quantity: its task unit becomes the current one.
            QString quantity = QStringLiteral("U");
            if (!SelectUnitDialog(quantity, unit))
                break;
            request = UnitsOfQuantity(GetQuantityOfUnit(gTask, unit, 0));
        }
    }
    gSelection.Id = chosen;
    return chosen;
}

}  // namespace voran
