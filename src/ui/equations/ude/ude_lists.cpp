/*
 * Answers what the editor needs to know about gTask.Equations: which equations a list shows and in
 * what order, what a new one is called, and who uses a function. Equations are addressed by an
 * index from 1, and 0 stands for not found. IsEquationOfEditorKind is where an equation's Kind is
 * matched to a list; the listing, counting and description functions build on it. The functions
 * write nothing to the task themselves, so an index or list they return holds only until the
 * equation list is next edited.
 */
#include "ui/equations/ude/ude_lists.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"

#include <algorithm>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

// Points into gTask, or is null for a kind without a variable list. GetEquationUser uses the
// result without a null test, so a kind added to its table needs a line here too.
const VariableList* VariableListOf(Kind kind)
{
    const TaskModel& t = gTask;
    if (kind == Kind::T) return &t.Temperatures;
    if (kind == Kind::P) return &t.Pressures;
    if (kind == Kind::X) return &t.Wetnesses;
    if (kind == Kind::EPS) return &t.Roughnesses;
    if (kind == Kind::V) return &t.Auxiliaries;
    return nullptr;
}

// Indexes sorted by their equations' names.
QList<int> SortedByName(const QList<int>& indexes)
{
    QStringList names;
    for (int i : indexes)
        names.append(gTask.Equations.Name.value(i));
    QList<int> sorted;
    // SortIndex answers with positions in names, not with equation indexes: indexes {2, 5, 7}
    // named C, A, B give the order {1, 2, 0} and so {5, 7, 2}.
    const QList<int> order = SortIndex(0, names);
    for (int k = 0; k < indexes.size(); ++k)
        sorted.append(indexes.at(order.value(k)));
    return sorted;
}

QStringList NamesOf(const QList<int>& indexes)
{
    QStringList names;
    for (int i : indexes)
        names.append(gTask.Equations.Name.value(i));
    return names;
}

// Slot 0 holds no equation, so a name list of size 4 reaches up to index 3, and with Count 5 the
// smaller bound 3 wins. An empty name list gives -1, and loops from 1 do not run.
int LastEquation()
{
    const EquationList& e = gTask.Equations;
    return std::min<int>(e.Count, int(e.Name.size()) - 1);
}

}  // namespace

QString WithoutAmpersand(int text)
{
    QString s = T(text);
    s.remove(QLatin1Char('&'));
    return s;
}

QString Quoted(const QString& s) { return u'"' + s + u'"'; }

// The active and the inactive Kind both belong to a list, so unticking an equation does not remove
// it. Editor kind 3 shares the default branch with 2.
bool IsEquationOfEditorKind(int equationKind, int editorKind)
{
    switch (editorKind) {
    case kUdePreprocessing:
        return equationKind == kEquationPreprocessing || equationKind == kEquationPreprocessingUnused;
    case kUdeModel:
        return equationKind == kEquationBalance || equationKind == kEquationBalanceUnused;
    default:
        return equationKind == kEquationPostprocessing;
    }
}

int NewEquationKind(int editorKind)
{
    if (editorKind == kUdePreprocessing)
        return kEquationPreprocessing;
    if (editorKind == kUdeModel)
        return kEquationBalance;
    return kEquationPostprocessing;
}

QString NewEquationPrefix(int editorKind)
{
    return editorKind == kUdeModel ? KindCode(Kind::UDE) : QStringLiteral("UDF");
}

QString FreeEquationName(int editorKind)
{
    // Names from every list go in, because FindEquationByName searches across the kinds and a name
    // has to lead to one equation.
    const QStringList names = NamesOf([] {
        QList<int> all;
        for (int i = 1; i <= LastEquation(); ++i)
            all.append(i);
        return all;
    }());
    return GetFreeNameInArray(NewEquationPrefix(editorKind), names, int(names.size()));
}

int CheckToInteger(int editorKind, bool checked)
{
    if (editorKind == kUdePreprocessing)
        return checked ? kEquationPreprocessing : kEquationPreprocessingUnused;
    if (editorKind == kUdeModel)
        return checked ? kEquationBalance : kEquationBalanceUnused;
    return kEquationPostprocessing;
}

bool GetCheckState(int editorKind, int index)
{
    // The fallback matches no Kind tested below; a fallback of 0 would make an index out of range
    // look like an active pre-processing function.
    const int kind = gTask.Equations.Kind.value(index, -99);
    if (editorKind == kUdePreprocessing)
        return kind == kEquationPreprocessing;
    if (editorKind == kUdeModel)
        return kind == kEquationBalance;
    return false;
}

QString GetFormDesc(int listKind)
{
    switch (listKind) {
    case 0: return WithoutAmpersand(1906);
    case 1: return WithoutAmpersand(1907);
    case 2: return WithoutAmpersand(1897);
    // Editor kind 3 ends here with an empty text, which is why frmUDE passes min(kind, 2).
    default: return QString();
    }
}

QString GetTypeDesc(const QString& name)
{
    const int i = FindEquationByName(name);
    if (i == 0)
        return QString();
    for (int list : {kUdePreprocessing, kUdeModel, kUdePostprocessing})
        if (IsEquationOfEditorKind(gTask.Equations.Kind.value(i), list))
            return GetFormDesc(list);
    return QString();
}

int FindEquationByName(const QString& name)
{
    const QString wanted = name.trimmed();
    // A blank name must not match an equation that is stored without one.
    if (wanted.isEmpty())
        return 0;
    for (int i = 1; i <= LastEquation(); ++i)
        if (gTask.Equations.Name.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QList<int> EquationsOfEditorKind(int editorKind)
{
    QList<int> indexes;
    for (int i = 1; i <= LastEquation(); ++i)
        if (IsEquationOfEditorKind(gTask.Equations.Kind.value(i), editorKind))
            indexes.append(i);
    // Row r of the editor's list is element r of this result; frmUDE::Move relies on that to turn
    // rows into indexes.
    return editorKind == kUdePreprocessing || editorKind == kUdeModel ? SortedByName(indexes) : indexes;
}

QStringList ListUDE(int editorKind)
{
    return NamesOf(EquationsOfEditorKind(editorKind));
}

QStringList ListUDE2(int editorKind)
{
    QList<int> others;
    for (int i = 1; i <= LastEquation(); ++i)
        if (!IsEquationOfEditorKind(gTask.Equations.Kind.value(i), editorKind))
            others.append(i);
    return NamesOf(SortedByName(others));
}

int CountUsedUDE(int editorKind)
{
    // Inactive equations are counted too, since both Kinds belong to the list.
    int n = 0;
    for (int i = 1; i <= LastEquation(); ++i)
        n += IsEquationOfEditorKind(gTask.Equations.Kind.value(i), editorKind) ? 1 : 0;
    return n;
}

QString CleanEquationText(const QString& text)
{
    // Control characters go first, so that blanks lying behind them at either end are trimmed as
    // well.
    return RemoveControlChars(text).trimmed().toUpper();
}

QString GetEquationUser(const QString& role, Kind kind, int position, int component, bool withRole)
{
    const TaskModel& t = gTask;
    if (kind == Kind::S) {
        // Stream ST1 with the role DENSITY gives text 1885, then "ST1" (density).
        QString s = T(1885) + u' ' + Quoted(t.Streams.Name.value(position));
        if (withRole && !role.isEmpty())
            s += QStringLiteral(" (") + role.toLower() + u')';
        return s;
    }
    if (kind == Kind::C) {
        const QString what = T(1884).isEmpty() ? role : T(1884);
        return what + u' ' + Quoted(t.Components.Name.value(component)) + QStringLiteral(" <")
               + t.Streams.Name.value(position) + u'>';
    }
    static const std::pair<Kind, int> variables[] = {
        {Kind::T, 2131}, {Kind::P, 2132}, {Kind::X, 2133}, {Kind::EPS, 2134}, {Kind::V, 2135}};
    for (const auto& [k, text] : variables)
        if (kind == k)
            return T(text) + u' ' + Quoted(VariableListOf(kind)->Name.value(position));
    return QString();
}

bool FindFunctionUser(int index, FunctionUser& user)
{
    user = {};
    QString code;
    // The search reports whether the function is unused, hence the negation. It fills the user's
    // fields through its reference parameters.
    const bool used = !IsFunctionUnused(index, user.position, user.component, user.role, code);
    user.kind = ParseKind(code);
    return used;
}

QString FunctionUserText(int index, bool withRole)
{
    FunctionUser user;
    if (!FindFunctionUser(index, user))
        return QString();
    return GetEquationUser(user.role, user.kind, user.position, user.component, withRole);
}

QString UdeTitle(int editorKind)
{
    switch (editorKind) {
    case kUdePreprocessing: return T(1883) + QStringLiteral(": ") + WithoutAmpersand(1906);
    case kUdeModel: return T(1882) + QStringLiteral(": ") + WithoutAmpersand(1907);
    case kUdePostprocessing: return T(1883) + QStringLiteral(": ") + WithoutAmpersand(1897);
    default: return T(1883) + QStringLiteral(": ") + T(1896);
    }
}

int UdeHelpContext(int editorKind)
{
    static const int contexts[] = {127, 63, 155, 156};
    return editorKind >= 0 && editorKind <= 3 ? contexts[editorKind] : 0;
}

}  // namespace voran
