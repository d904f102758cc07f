#include "solver/export_tag_names.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"

namespace voran {

namespace {

// Code and name of a variable for the generated tag; false for a kind that
// has no generated tag.
bool CodeAndName(Kind kind, int index, int subIndex, const ExportTargetRow& target, QString& code, QString& name)
{
    const TaskModel& t = gTask;
    if (IsStreamKind(kind)) {
        const Kind quantity = kind == Kind::S ? ParseKind(GetStreamQuantityCode(index)) : kind;
        code = quantity == Kind::HF ? target.HF : quantity == Kind::M ? target.M : target.MF;
        name = t.Streams.Name.value(index);
        return true;
    }
    if (kind == Kind::C) {
        code = target.C;
        const QString component = t.Components.Name.value(subIndex);
        const QString stream = t.Streams.Name.value(index);
        if (!component.isEmpty() && !stream.isEmpty())
            name = component + QLatin1Char('<') + stream + QLatin1Char('>');
        return true;
    }
    const struct {
        Kind kind;
        const QString ExportTargetRow::*code;
        const QList<QString>* names;
    } lists[] = {
        {Kind::T, &ExportTargetRow::T, &t.Temperatures.Name},
        {Kind::P, &ExportTargetRow::P, &t.Pressures.Name},
        {Kind::X, &ExportTargetRow::X, &t.Wetnesses.Name},
        {Kind::EPS, &ExportTargetRow::EPS, &t.Roughnesses.Name},
        {Kind::V, &ExportTargetRow::A, &t.Auxiliaries.Name},
        {Kind::HTC, &ExportTargetRow::HTC, &t.Exchangers.Id},
        {Kind::Q, &ExportTargetRow::Q, &t.Exchangers.Id},
    };
    for (const auto& l : lists)
        if (kind == l.kind) {
            code = target.*l.code;
            name = l.names->value(index);
            return true;
        }
    if (kind == Kind::RE) {
        code = target.RE;
        int reactor = 0;
        if (FindReactionNodeWithReactions(index, reactor)) {
            const QString reaction = t.Reactions.Name.value(t.Reactors.Reactions.At(reactor, subIndex));
            if (!reaction.isEmpty())
                name = reaction + QLatin1Char('<') + t.Nodes.Id.value(index) + QLatin1Char('>');
        }
        return true;
    }
    if (kind == Kind::QMIN) {
        name = t.QminTag;
        return true;
    }
    return false;
}

}  // namespace

QString GetTargetTagText(Kind kind, int index, int subIndex, const ExportTargetRow& target)
{
    QString code, name;
    if (!CodeAndName(kind, index, subIndex, target, code, name)) {
        Beep();
        return QString();
    }
    if (name.isEmpty())
        return QString();
    QString tag = name;
    if (kind != Kind::QMIN) {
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
