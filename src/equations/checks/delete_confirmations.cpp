#include "equations/checks/delete_confirmations.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/checks/where_used.h"
#include "equations/language/token_references.h"
#include "equations/measurements/definition_references.h"

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// "The stream is used in the measurement definition of"
constexpr int kTextStreamInDefinition = 9102;

QString T(int n) { return GetText(n); }

QString TaskTitle() { return GetFormCaption(false, true); }

// Language text, " '", the name and "' !".
QString Refusal(int text, const QString& name)
{
    return T(text) + QStringLiteral(" '") + name + QStringLiteral("' !");
}

bool IsOnlyComponent(Kind kind)
{
    return kind == Kind::C && gTask.Components.Count == 1;
}

QString UserLines(const ItemUsers& users)
{
    QString list;
    for (const ItemUser& u : users)
        list += u.use + QStringLiteral("   ") + u.name + QStringLiteral("   ") + kCrLf;
    return list;
}

// The first user equation or function whose code refers to item n of a kind.
int FirstEquationReferring(Kind kind, int n, int nr)
{
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i) {
        int reactor = nr;
        if (IsVariableInEquationText(e.Code.at(i), kind, n, reactor))
            return i;
    }
    return 0;
}

// The first group with a member of one of the kinds and these indexes.
int FirstGroupWith(std::initializer_list<Kind> kinds, const QString& first, const QString& second)
{
    for (int g = 1; g <= gTask.Groups.Count; ++g) {
        int row = 0;
        for (const Kind k : kinds)
            if (FindGroupMember(g, k, first, second, row))
                return g;
    }
    return 0;
}

// The name of the first variable other than the item itself whose
// measurement definition refers to item n of a kind; "" when none.
QString FirstDefinitionReferring(Kind kind, int n)
{
    for (const DefinedVariable& v : FindDefinitionsReferringToKind(gTask, kind, n))
        if (!IsOwnDefinition(v, kind, n))
            return DefinedVariableName(gTask, v);
    return QString();
}

void ShowRefusal(int text, const QString& name, const QString& title)
{
    ShowError(Refusal(text, name) + kCrLf + T(422), title);
}

}  // namespace

bool ConfirmNotUsed(Kind kind, int index, QString& message, QString& firstRow, bool show)
{
    message.clear();
    firstRow.clear();
    const ItemUsers users = GetVariableUsers(kind, index);
    if (users.isEmpty())
        return !IsOnlyComponent(kind);
    const QString list = UserLines(users);
    firstRow = list.left(list.indexOf(kCrLf));
    message = T(2277) + QLatin1Char(':') + kCrLf + kCrLf + list + kCrLf + T(422);
    if (show)
        ShowError(message, DescribeVariable(kind, index) + QLatin1Char(':'));
    return false;
}

void ShowUsedInMessage(Kind kind, const QString& name, const QString& extra)
{
    const bool only = IsOnlyComponent(kind);
    const std::pair<Kind, int> leads[] = {{Kind::R, 985}, {Kind::F, 987}, {Kind::T, 986},   {Kind::P, 988},
                                          {Kind::X, 991}, {Kind::EPS, 989}, {Kind::V, 456}, {Kind::C, 951}};
    int lead = 0;
    for (const auto& [k, text] : leads)
        if (kind == k)
            lead = text;
    if (lead == 0) {
        Beep();
        return;
    }
    if (only)
        lead = 421;
    QString text = T(lead) + name + QStringLiteral("' ") +
                   (only ? T(435) + kCrLf + T(451) + kCrLf : T(990) + kCrLf);
    if (!extra.isEmpty())
        text += QLatin1Char('[') + extra + QLatin1Char(']') + kCrLf + kCrLf;
    text += T(422);
    ShowError(text, TaskTitle());
}

bool ConfirmStreamDelete(int stream)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (s != stream && t.Master.value(s) == stream) {
            ShowRefusal(1232, t.Streams.Name.value(s), TaskTitle());
            return false;
        }
    }
    for (int x = 1; x <= t.Exchangers.Count; ++x) {
        if (t.Exchangers.HotStream.value(x) == stream || t.Exchangers.ColdStream.value(x) == stream) {
            ShowRefusal(505, t.Exchangers.Id.value(x), TaskTitle());
            return false;
        }
    }
    QString reason;
    return CheckStreamNotReferenced(stream, reason, true);
}

bool CheckStreamNotReferenced(int stream, QString& reason, bool show)
{
    reason.clear();
    const TaskModel& t = gTask;
    if (const int e = FirstEquationReferring(Kind::S, stream, 0))
        reason = Refusal(1238, t.Equations.Name.value(e));
    else if (const int g = FirstGroupWith({Kind::S, Kind::C}, QString::number(stream), QString()))
        reason = Refusal(1772, t.Groups.Name.value(g));
    else if (const QString user = FirstDefinitionReferring(Kind::S, stream); !user.isEmpty())
        reason = Refusal(kTextStreamInDefinition, user);
    if (reason.isEmpty())
        return true;
    if (show)
        ShowError(reason + kCrLf + T(422), T(132) + QLatin1Char(' ') + t.Streams.Name.value(stream) + QLatin1Char(':'));
    return false;
}

bool ConfirmNodeDelete(int node)
{
    if (node <= 0)
        return false;
    int in = 0, out = 0;
    CountNodeStreams(node, in, out);
    const QString name = gTask.Nodes.Id.value(node);
    if (in + out > 0) {
        ShowError(T(50) + QLatin1Char(' ') + name + QStringLiteral(": ") + kCrLf + T(316), TaskTitle());
        return false;
    }
    if (!CanDeleteReaction(node, true))
        return false;
    return MsgBox(T(317) + QStringLiteral(" '") + name + QStringLiteral("' ?"), MsgButtons::OkCancel, MsgIcon::Question,
                  TaskTitle()) == MsgAnswer::Ok;
}

bool CanDeleteReaction(int node, bool show)
{
    int reactor = 0;
    if (!FindReactionNodeWithReactions(node, reactor))
        return true;
    const TaskModel& t = gTask;
    int text = 0;
    QString user;
    if (const int e = FirstEquationReferring(Kind::N, reactor, reactor)) {
        text = 1237;
        user = t.Equations.Name.value(e);
    } else if (const int g = FirstGroupWith({Kind::RE}, QString::number(node), QString())) {
        text = 466;
        user = t.Groups.Name.value(g);
    }
    if (text == 0)
        return true;
    if (show)
        ShowRefusal(text, user, t.Nodes.Id.value(node) + QLatin1Char(':'));
    return false;
}

bool CanDeleteReactionExtent(int reactor, int position)
{
    const TaskModel& t = gTask;
    const int reaction = t.Reactors.Reactions.At(reactor, position);
    const QString reactionName = t.Reactions.Name.value(reaction);
    if (const int e = FirstEquationReferring(Kind::R, position, reactor)) {
        ShowRefusal(1244, t.Equations.Name.value(e), T(105) + QStringLiteral(" '") + reactionName + QStringLiteral("':"));
        return false;
    }
    if (const int g = FirstGroupWith({Kind::RE}, QString(), QString::number(reaction))) {
        ShowRefusal(467, t.Groups.Name.value(g), reactionName + QLatin1Char(':'));
        return false;
    }
    return true;
}

bool ConfirmExchangerDelete(int exchanger)
{
    const TaskModel& t = gTask;
    const QString name = t.Exchangers.Id.value(exchanger);
    if (const int e = FirstEquationReferring(Kind::E, exchanger, 0)) {
        ShowRefusal(1239, t.Equations.Name.value(e), name + QLatin1Char(':'));
        return false;
    }
    if (const int g = FirstGroupWith({Kind::Q, Kind::HTC}, QString::number(exchanger), QString())) {
        ShowRefusal(1778, t.Groups.Name.value(g), name + QLatin1Char(':'));
        return false;
    }
    return MsgBox(T(325) + name + QStringLiteral("' ?"), MsgButtons::OkCancel, MsgIcon::Question, TaskTitle()) ==
           MsgAnswer::Ok;
}

void ShowItemUsers(Kind kind, int index)
{
    QString title = DescribeVariable(kind, index);
    if (kind == Kind::UE || kind == Kind::UDE || kind == Kind::UF) {
        const int equationKind = gTask.Equations.Kind.value(index);
        if (equationKind == kEquationBalance || equationKind == kEquationBalanceUnused) {
            Beep();
            return;
        }
        title = T(equationKind == kEquationPostprocessing ? 2107 : 2088) + QStringLiteral(": ") + T(133) +
                QStringLiteral(" '") + gTask.Equations.Name.value(index) + QLatin1Char('\'');
        if (equationKind == kEquationPreprocessingUnused) {
            ShowInfo(T(1875) + QString(50, QLatin1Char(' ')), title + QLatin1Char(':'));
            return;
        }
    }
    const ItemUsers users = GetVariableUsers(kind, index);
    if (!users.isEmpty())
        ShowInfo(T(2277) + QLatin1Char(':') + kCrLf + kCrLf + UserLines(users), title + QLatin1Char(':'));
    else if (!IsOnlyComponent(kind))
        ShowInfo(T(1875) + QString(30, QLatin1Char(' ')), title + QLatin1Char(':'));
}

}  // namespace voran
