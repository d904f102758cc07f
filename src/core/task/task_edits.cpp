#include "core/task/task_edits.h"

#include "core/config/app_state.h"
#include "core/messages/message_service.h"
#include "core/task/item_limits.h"
#include "core/task/kind_codes.h"
#include "core/task/node_entries.h"
#include "core/task/reference_fields.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_queries.h"
#include "core/task/task_sizing.h"
#include "core/util/text_basics.h"

#include <algorithm>

namespace voran {

namespace {

constexpr int kEndColumnsInUse = 3;  // columns 0..3 of a heat node's stream data

void MarkModified()
{
    gAppState.TaskModified = true;
}

}  // namespace

void RecordRemovedVariable(Kind kind, int index, int subIndex)
{
    DeletedVariable entry;
    entry.Index = index;
    switch (kind) {
    case Kind::S:
        entry.Kind = GetStreamQuantityCode(subIndex);
        break;
    case Kind::C: case Kind::T: case Kind::P: case Kind::X: case Kind::EPS: case Kind::V:
    case Kind::Q: case Kind::HTC: case Kind::N: case Kind::UDE:
        entry.Kind = KindCode(kind);
        break;
    case Kind::R:
        entry.Kind = KindCode(Kind::RE);
        break;
    case Kind::NR:
        entry.Kind = KindCode(Kind::RE);
        entry.SubIndex = subIndex;
        break;
    default:
        Beep();
        return;
    }
    if (gTask.DeletedVariables.isEmpty())
        gTask.DeletedVariables.append(DeletedVariable{});  // index 0 holds no entry
    gTask.DeletedVariables.append(entry);
}

void AddHeatNodeOfNode(int node, int& index)
{
    ++gTask.HeatNodes.Count;
    ResizeModelArrays();
    index = gTask.HeatNodes.Count;
    gTask.HeatNodes.Node[index] = node;
}

void RemoveHeatNodeOfNode(int node)
{
    int a = 0;
    if (!FindHeatNodeOfNode(node, a))
        return;
    TaskModel& t = gTask;
    Table3D<int>& vars = t.HeatNodes.StreamVars;
    for (int i = a + 1; i <= t.HeatNodes.Count; ++i) {
        for (int k = 1; k <= vars.Upper2(); ++k)
            for (int c = 0; c <= kEndColumnsInUse; ++c)
                if (vars.At(i - 1, k, c) != 0)  // an empty cell stays unwritten: no position takes memory
                    vars(i - 1, k, c) = 0;
        const int n = ValueAt(t.HeatNodes.Node, i);
        for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, n) && k <= vars.Upper2(); ++k) {
            const int s = std::abs(t.Nodes.Streams.At(n, k));
            if (ValueAt(t.Energy, s) == 1)
                continue;
            for (int c = 0; c <= kEndColumnsInUse; ++c)
                vars(i - 1, k, c) = vars(i, k, c);
        }
    }
    for (int j = a + 1; j <= t.HeatNodes.Count; ++j)
        t.HeatNodes.Node[j - 1] = t.HeatNodes.Node[j];
    --t.HeatNodes.Count;
    ResizeModelArrays();
    MarkModified();
}

void RemoveStreamFromHeatNode(int node, int stream)
{
    int h = 0;
    if (!FindHeatNodeOfNode(node, h))
        return;
    const int c = FindStreamOfNode(ValueAt(gTask.Streams.Name, stream), node);
    if (c <= 0)
        return;
    Table3D<int>& vars = gTask.HeatNodes.StreamVars;
    const int last = std::min(ValueAt(gTask.Nodes.StreamCount, node), vars.Upper2());
    if (!vars.Contains(h, last, kEndColumnsInUse))
        return;
    for (int k = c; k < last; ++k)
        for (int col = 0; col <= kEndColumnsInUse; ++col)
            vars(h, k, col) = vars(h, k + 1, col);
    for (int col = 0; col <= kEndColumnsInUse; ++col)
        vars(h, last, col) = 0;
}

void AddReactorOfNode(int node, int& index)
{
    ReactorList& r = gTask.Reactors;
    ++r.Count;
    ResizeModelArrays();
    index = r.Count;
    r.Node[index] = node;
    r.InvariantBalance[index] = 0;
    r.ReactionCount[index] = 0;
    r.DatabaseHeat[index] = 0;
}

bool AddReactionToReactor(int reactor, int reaction)
{
    ReactorList& r = gTask.Reactors;
    if (reactor < 1 || reactor >= r.ReactionCount.size() ||
        !r.Reactions.Contains(reactor, r.ReactionCount.at(reactor) + 1))
        return false;
    const int k = ++r.ReactionCount[reactor];
    r.Reactions(reactor, k) = reaction;
    return true;
}

void RemoveReactionFromReactor(int reactor, int position)
{
    ReactorList& r = gTask.Reactors;
    if (reactor < 1 || reactor >= r.ReactionCount.size() || r.InvariantBalance.at(reactor) == 1)
        return;
    const int n = r.ReactionCount.at(reactor);
    if (position < 1 || position > n || !r.Reactions.Contains(reactor, n))
        return;
    RecordRemovedVariable(Kind::NR, r.Node.at(reactor), r.Reactions(reactor, position));
    for (int k = position; k < n; ++k) {
        r.Reactions(reactor, k) = r.Reactions(reactor, k + 1);
        r.Extent(reactor, k) = r.Extent(reactor, k + 1);
        r.ExtentTag(reactor, k) = r.ExtentTag(reactor, k + 1);
    }
    r.Reactions(reactor, n) = 0;
    r.Extent(reactor, n) = 0;
    r.ExtentTag(reactor, n).clear();
    r.ReactionCount[reactor] = n - 1;
    if (n - 1 < 1)
        RemoveReactorOfNode(r.Node.at(reactor));
}

void RemoveReactorOfNode(int node)
{
    int pos = 0;
    if (!FindReactionNodeWithReactions(node, pos) && !FindInvariantBalanceNode(node, pos))
        return;
    ReactorList& r = gTask.Reactors;
    for (int j = pos + 1; j <= r.Count; ++j) {
        r.Node[j - 1] = r.Node[j];
        r.InvariantBalance[j - 1] = r.InvariantBalance[j];
        r.ReactionCount[j - 1] = r.ReactionCount[j];
        r.DatabaseHeat[j - 1] = r.DatabaseHeat[j];
        for (int k = 1; k <= r.Reactions.Upper2(); ++k) {
            const bool keep = k <= r.ReactionCount[j];
            r.Reactions(j - 1, k) = keep ? r.Reactions(j, k) : 0;
            r.Extent(j - 1, k) = keep ? r.Extent(j, k) : 0;
            r.ExtentTag(j - 1, k) = keep ? r.ExtentTag(j, k) : QString();
        }
    }
    --r.Count;
    ResizeModelArrays();
    MarkModified();
}

void AddUserEquation(const QString& name, const QString& description, const QString& code, int kind, int& index)
{
    index = 0;
    if (name.trimmed().isEmpty() || code.trimmed().isEmpty() || WouldExceedItemLimit(Kind::UE, 1))
        return;
    EquationList& e = gTask.Equations;
    ++e.Count;
    ResizeModelArrays();
    index = e.Count;
    e.Name[index] = name;
    e.Description[index] = description;
    e.Code[index] = code;
    e.Kind[index] = kind;
}

namespace {

int FindEquation(const QString& name)
{
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Name.size(); ++i)
        if (EqualsIgnoreCase(e.Name.at(i), name))
            return i;
    return 0;
}

}  // namespace

void UpdateUserEquation(const QString& name, const QString& description, const QString& code, int kind, int& index)
{
    index = 0;
    if (name.trimmed().isEmpty())
        return;
    index = FindEquation(name);
    if (index == 0)
        return;
    EquationList& e = gTask.Equations;
    e.Name[index] = name;
    e.Description[index] = description;
    e.Code[index] = code;
    e.Kind[index] = kind;
}

bool RenameUserEquation(const QString& name, const QString& newName)
{
    const QString trimmed = name.trimmed();
    const int i = trimmed.isEmpty() ? 0 : FindEquation(trimmed);
    if (i == 0)
        return false;
    gTask.Equations.Name[i] = newName;
    return true;
}

void DeleteUserEquation(int index)
{
    EquationList& e = gTask.Equations;
    if (index < 1 || index > e.Count || index >= e.Name.size())
        return;
    RecordRemovedVariable(Kind::UDE, index, 0);
    for (int i = index; i < e.Count; ++i) {
        e.Name[i] = e.Name[i + 1];
        e.Description[i] = e.Description[i + 1];
        e.Code[i] = e.Code[i + 1];
        e.Kind[i] = e.Kind[i + 1];
    }
    LowerReferencesAfterDelete(gTask, RefList::Equation, index);
    --e.Count;
    ResizeModelArrays();
    Beep();
}

void SwapUserEquations(int a, int b)
{
    EquationList& e = gTask.Equations;
    const int last = std::min<int>(e.Count, int(e.Name.size()) - 1);
    if (a < 1 || b < 1 || a > last || b > last || a == b)
        return;
    e.Name.swapItemsAt(a, b);
    e.Description.swapItemsAt(a, b);
    e.Code.swapItemsAt(a, b);
    e.Kind.swapItemsAt(a, b);
    SwapReferences(gTask, RefList::Equation, a, b);
}

void SetNewItemName(Kind kind, const QString& name)
{
    TaskModel& t = gTask;
    QList<QString>* names = nullptr;
    int count = 0;
    auto of = [&](QList<QString>& list, int n) {
        names = &list;
        count = n;
    };
    switch (kind) {
    case Kind::T: of(t.Temperatures.Name, t.Temperatures.Count); break;
    case Kind::P: of(t.Pressures.Name, t.Pressures.Count); break;
    case Kind::X: of(t.Wetnesses.Name, t.Wetnesses.Count); break;
    case Kind::EPS: of(t.Roughnesses.Name, t.Roughnesses.Count); break;
    case Kind::V: of(t.Auxiliaries.Name, t.Auxiliaries.Count); break;
    case Kind::C: of(t.Components.Name, t.Components.Count); break;
    case Kind::R: of(t.Reactions.Name, t.Reactions.Count); break;
    case Kind::F: of(t.HeatFunctions.Name, t.HeatFunctions.Count); break;
    default: break;
    }
    if (names && count >= 0 && count < names->size())
        (*names)[count] = name;
}

}  // namespace voran
