/*
 * Asks the user for the unit of a definition and writes it into the caller's string on acceptance
 * alone; a cancelled or blank answer returns false and leaves the string unchanged.
 * PickDefinitionUnit chooses the way by kind: streams and auxiliary variables have their own
 * loops, in which an answer can lead to another question, and the other kinds ask once.
 */
#include "exchange/ui/definition_unit_pickers.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "ui/editors/editor_controls.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/selection/unit_question.h"

namespace voran {

namespace {

// A picker's answer in angle brackets is not a unit but the entry that leads on to further units.
bool isOtherEntry(const QString& answer)
{
    return answer.startsWith(u'<') && answer.endsWith(u'>');
}

}  // namespace

bool PickStreamDefinitionUnit(int stream, QString& unit)
{
    const TaskModel& t = gTask;
    const QString quantity = GetStreamQuantityCode(stream);
    int missing = 0;
    PickCode request = PickCode::CTU;
    // Basis 4 has one fixed list whatever the quantity. Otherwise the starred list is requested
    // when the task's components are in the database, the plain one when not.
    if (t.BalanceBasis != 4) {
        const QString list = AreTaskComponentsInDatabase(missing) ? QStringLiteral("U*") : QStringLiteral("U");
        request = ParsePickCode(quantity + list);
    }
    // Works on a copy, so cancelling after a change of basis does not touch the caller's unit.
    QString current = unit;
    if (current.isEmpty())
        current = ParseKind(quantity) == Kind::HF ? ComposeRateUnit(t.Units.FlowRate, t.Units.Energy)
                                                  : GetVariableUnit(Kind::S, stream);
    for (;;) {
        QString chosen;
        if (!AskPicker(request, current, chosen))
            return false;
        if (!isOtherEntry(chosen)) {
            if (chosen.trimmed().isEmpty())
                return false;
            unit = chosen.trimmed();
            return true;
        }
        // Another flow basis: its units are offered next; the stream keeps its own basis.
        QString basis;
        if (!AskPicker(PickCode::SFT, QString::number(ValueAt(t.FlowBasis, stream)), basis))
            return false;
        // The next round starts from the task's unit for the chosen basis, and the starred list
        // still offers a way to another basis.
        request = ParsePickCode(quantity + QStringLiteral("U*"));
        current = GetVariableUnitText(t.Units, ParseKind(quantity.trimmed().toUpper()), basis.trimmed().toInt());
    }
}

bool PickAuxiliaryDefinitionUnit(QString& unit)
{
    QString current = unit;
    QString quantity;
    // With no unit, or just "1", there is no quantity to list units for, so the unit dialog comes
    // first.
    if (current.isEmpty() || current == QLatin1String("1")) {
        quantity = QStringLiteral("U");
        if (!SelectUnitDialog(quantity, current))
            return false;
    }
    for (;;) {
        // The list follows the quantity of the current unit, worked out anew in each round because
        // the unit dialog below may have changed it.
        const QString q = GetQuantityOfUnit(gTask, current, 0);
        const PickCode request = q == QLatin1String("U") ? PickCode::AUStar : ParsePickCode(q + QStringLiteral("U*"));
        QString chosen;
        if (!AskPicker(request, current, chosen))
            return false;
        if (chosen != QLatin1String("U") && !isOtherEntry(chosen)) {
            if (chosen.trimmed().isEmpty())
                return false;
            unit = chosen.trimmed();
            return true;
        }
        quantity = QStringLiteral("U");
        if (!SelectUnitDialog(quantity, current))
            return false;
    }
}

// When importing, an empty unit starts the picker at the variable's own unit. When exporting, T,
// P, X and QMIN pass the empty text on, while EPS, Q and HTC start from a default of the task.
bool PickDefinitionUnit(Kind kind, int item, bool exporting, QString& unit)
{
    if (kind == Kind::S)
        return PickStreamDefinitionUnit(item, unit);
    if (kind == Kind::V)
        return PickAuxiliaryDefinitionUnit(unit);
    const QString& code = KindCode(kind);
    QString chosen;
    const QString current = unit;
    if (!exporting) {
        const PickCode request = kind == Kind::EPS ? PickCode::LU : ParsePickCode(code + u'U');
        if (!AskPicker(request, current.isEmpty() ? GetVariableUnit(kind, item) : current, chosen))
            return false;
    } else if (kind == Kind::T || kind == Kind::P || kind == Kind::X || kind == Kind::QMIN) {
        if (!AskPicker(ParsePickCode(code + u'U'), current, chosen))
            return false;
    } else if (kind == Kind::EPS) {
        if (!AskPicker(PickCode::LU, current.isEmpty() ? gTask.Units.Length : current, chosen))
            return false;
    } else if (kind == Kind::Q) {
        const QString start = current.isEmpty() ? ComposeRateUnit(gTask.Units.FlowRate, gTask.Units.Energy) : current;
        if (!AskPicker(PickCode::HFU, start, chosen))
            return false;
    } else if (kind == Kind::HTC) {
        // The form exchanges its unit through the global gSelection, which may hold a request
        // still in use, so that is kept and put back on both outcomes. gCancelled is set
        // beforehand so that a form closed without accepting counts as cancelled, and the answer
        // is read before the old request returns.
        const SelectionRequest kept = gSelection;
        gSelection = SelectionRequest {};
        gSelection.Id = current.isEmpty() ? GetDefaultHtcUnit() : current;
        gCancelled = true;
        const bool taken = messages().showModal(QStringLiteral("frmHTC")) && !gCancelled;
        chosen = gSelection.Id;
        gSelection = kept;
        if (!taken)
            return false;
    } else {
        // An exported kind without a unit list gets a beep and keeps its unit.
        Beep();
        return false;
    }
    if (chosen.trimmed().isEmpty())
        return false;
    unit = chosen.trimmed();
    return true;
}

}  // namespace voran
