#include "solver/export_tag_names.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"

namespace voran {

namespace {

// Code and name of a variable for the generated tag; false for a kind that
// has no generated tag.
bool CodeAndName(
    const QString& kind, int index, int subIndex, const ExportTargetRow& target, QString& code, QString& name)
{
    const TaskModel& t = gTask;
    const auto is = [&kind](const char* k) { return kind == QLatin1String(k); };
    if (is("S") || is("MF") || is("HF") || is("M")) {
        const QString quantity = is("S") ? GetStreamQuantityCode(index) : kind;
        code = ParseKind(quantity) == Kind::HF ? target.HF : ParseKind(quantity) == Kind::M ? target.M : target.MF;
        name = t.Streams.Name.value(index);
        return true;
    }
    if (is("C")) {
        code = target.C;
        const QString component = t.Components.Name.value(subIndex);
        const QString stream = t.Streams.Name.value(index);
        if (!component.isEmpty() && !stream.isEmpty())
            name = component + QLatin1Char('<') + stream + QLatin1Char('>');
        return true;
    }
    const struct {
        const char* kind;
        const QString ExportTargetRow::*code;
        const QList<QString>* names;
    } lists[] = {
        {"T", &ExportTargetRow::T, &t.Temperatures.Name},
        {"P", &ExportTargetRow::P, &t.Pressures.Name},
        {"X", &ExportTargetRow::X, &t.Wetnesses.Name},
        {"EPS", &ExportTargetRow::EPS, &t.Roughnesses.Name},
        {"V", &ExportTargetRow::A, &t.Auxiliaries.Name},
        {"HTC", &ExportTargetRow::HTC, &t.Exchangers.Id},
        {"Q", &ExportTargetRow::Q, &t.Exchangers.Id},
    };
    for (const auto& l : lists)
        if (is(l.kind)) {
            code = target.*l.code;
            name = l.names->value(index);
            return true;
        }
    if (is("RE")) {
        code = target.RE;
        int reactor = 0;
        if (FindReactionNodeWithReactions(index, reactor)) {
            const QString reaction = t.Reactions.Name.value(t.Reactors.Reactions.At(reactor, subIndex));
            if (!reaction.isEmpty())
                name = reaction + QLatin1Char('<') + t.Nodes.Id.value(index) + QLatin1Char('>');
        }
        return true;
    }
    if (is("QMIN")) {
        name = t.QminTag;
        return true;
    }
    return false;
}

}  // namespace

QString GetTargetTagText(const QString& kind, int index, int subIndex, const ExportTargetRow& target)
{
    QString code, name;
    if (!CodeAndName(kind, index, subIndex, target, code, name)) {
        Beep();
        return QString();
    }
    if (name.isEmpty())
        return QString();
    QString tag = name;
    if (ParseKind(kind) != Kind::QMIN) {
        if (code.isEmpty())
            return QString();
        const QString delimiter = target.DELIM.trimmed();
        tag = target.PREF == 0 ? code + delimiter + name : name + delimiter + code;
    }
    return gTaskData.ExportPrefix.trimmed() + tag;
}

QString GetTargetColumnText(const QString& tag, const ExportTargetRow& target, int column)
{
    const QString* const codes[] = {&target.MSRD, &target.CALC, &target.ERR};
    if (column < 0 || column > 2)
        return QString();
    const QString name = tag.trimmed();
    const QString& code = *codes[column];
    if (name.isEmpty() || code.isEmpty())
        return QString();
    const QString delimiter = target.DELIM2.trimmed();
    return target.PREF2 != 0 ? name + delimiter + code : code + delimiter + name;
}

}  // namespace voran
