#include "equations/removal/accessory_deletion.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/checks/delete_confirmations.h"
#include "equations/language/token_references.h"
#include "equations/measurements/definition_references.h"
#include "equations/removal/stream_deletion.h"

namespace voran {

namespace {

// A variable list of the task with what runs parallel to it.
struct VariableKind {
    Kind kind;
    RefList list;
    VariableList TaskModel::*items;
    QList<int> TaskModel::*preproc;
    LegacyImportColumns* legacy;
};

const VariableKind* FindVariableKind(Kind kind)
{
    static const VariableKind kinds[] = {
        {Kind::T, RefList::Temperature, &TaskModel::Temperatures, &TaskModel::TemperaturePreproc,
         &gLegacyImport.Temperatures},
        {Kind::P, RefList::Pressure, &TaskModel::Pressures, &TaskModel::PressurePreproc, &gLegacyImport.Pressures},
        {Kind::X, RefList::Wetness, &TaskModel::Wetnesses, &TaskModel::WetnessPreproc, &gLegacyImport.Wetnesses},
        {Kind::EPS, RefList::Roughness, &TaskModel::Roughnesses, &TaskModel::RoughnessPreproc,
         &gLegacyImport.Roughnesses},
        {Kind::V, RefList::Auxiliary, &TaskModel::Auxiliaries, &TaskModel::AuxiliaryPreproc, nullptr},
    };
    for (const VariableKind& k : kinds)
        if (kind == k.kind)
            return &k;
    return nullptr;
}

int CountOfKind(Kind kind)
{
    if (const VariableKind* v = FindVariableKind(kind))
        return (gTask.*(v->items)).Count;
    if (kind == Kind::C)
        return gTask.Components.Count;
    if (kind == Kind::R)
        return gTask.Reactions.Count;
    if (kind == Kind::F)
        return gTask.HeatFunctions.Count;
    return -1;
}

void RewriteEquationTexts(const PartTarget& target, int p)
{
    EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i)
        e.Code[i] = RewriteTokensAfterDelete(e.Code[i], target, p);
}

void RewriteEquationTexts(Kind kind, int p)
{
    EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i)
        e.Code[i] = UpdateReferencesAfterDelete(e.Code[i], kind, p, 0);
}

void LowerGroupMembers(Kind kind, int p)
{
    for (int g = 1; g <= gTask.Groups.Count; ++g)
        UpdateGroupAfterDelete(g, kind, QString(), QString(), p);
}

// Auxiliary variables named inside the texts of the components.
void LowerComponentTexts(int p)
{
    ComponentList& c = gTask.Components;
    const Kind kind = Kind::V;
    for (int i = 1; i <= c.Count && i < c.HeatingValue.size(); ++i) {
        const int entries = std::abs(c.CompositionCount.value(i));
        for (int j = 1; j <= entries && c.CompositionAmount.Contains(i, j); ++j)
            c.CompositionAmount(i, j) = LowerReferenceNumbers(c.CompositionAmount(i, j), kind, p);
        c.HeatingValue[i] = LowerReferenceNumbers(c.HeatingValue[i], kind, p);
    }
}

void DeleteVariable(const VariableKind& k, int p)
{
    TaskModel& t = gTask;
    const Kind kind = k.kind;
    if (kind == Kind::T)
        BuildNodeIncidence();
    VariableList& list = t.*(k.items);
    const int count = list.Count;
    ShiftVariableList(list, p, count);
    ShiftDown(t.*(k.preproc), p, count);
    if (k.legacy) {
        ShiftDown(k.legacy->Definition, p, count);
        ShiftDown(k.legacy->Type, p, count);
        ShiftDown(k.legacy->Error, p, count);
    }
    LowerReferencesAfterDelete(t, k.list, p);
    RewriteEquationTexts(kind, p);
    LowerGroupMembers(kind, p);
    if (kind == Kind::V)
        LowerComponentTexts(p);
    UpdateDefinitionsAfterDelete(kind, p);
    list.Count = count - 1;
}

void DeleteHeatFunction(int p)
{
    TaskModel& t = gTask;
    HeatFunctionList& f = t.HeatFunctions;
    const int count = f.Count;
    ShiftDown(f.Name, p, count);
    ShiftDown(f.Description, p, count);
    ShiftRows(f.Coef, p, count);
    ShiftRows(f.CoefVar, p, count);
    // Negative numbers in the enthalpy-function columns name built-in
    // methods and are never above p.
    LowerReferencesAfterDelete(t, RefList::HeatFunction, p);
    RewriteEquationTexts(Kind::F, p);
    f.Count = count - 1;
}

// The first entry p of each reaction node goes; its extent and export tag
// go with it and the later ones follow their reactions, and so do the
// equation references to the later positions. A node left without reactions
// and without an invariant balance is removed (RemoveReactionFromReactor).
void RemoveReactionFromReactors(int p)
{
    ReactorList& r = gTask.Reactors;
    for (int reactor = r.Count; reactor >= 1; --reactor) {
        const int n = r.ReactionCount.value(reactor);
        for (int k = 1; k <= n; ++k) {
            if (r.Reactions.At(reactor, k) != p)
                continue;
            RewriteEquationTexts(PartTarget{RefList::Reaction, reactor}, k);
            RemoveReactionFromReactor(reactor, k);
            break;
        }
    }
}

void DeleteReaction(int p)
{
    TaskModel& t = gTask;
    ReactionList& r = t.Reactions;
    const int count = r.Count;
    ShiftDown(r.Name, p, count);
    ShiftDown(r.Description, p, count);
    ShiftDown(r.Heat, p, count);
    ShiftDown(r.HeatVar, p, count);
    ShiftRows(r.Coef, p, count);
    ShiftRows(r.CoefVar, p, count);
    RemoveReactionFromReactors(p);
    LowerReferencesAfterDelete(t, RefList::Reaction, p);
    // Tokens that name a reaction of the task's list.
    RewriteEquationTexts(PartTarget{RefList::Reaction, 0}, p);
    for (int g = 1; g <= t.Groups.Count; ++g)
        UpdateGroupAfterDelete(g, Kind::RE, QString(), QString::number(p), p);
    r.Count = count - 1;
}

// The task keeps one component: no reactions, no reaction nodes, and every
// stream holds its own composition.
void DropCompositionBalance()
{
    TaskModel& t = gTask;
    ReactorList& r = t.Reactors;
    for (int reactor = 1; reactor <= r.Count; ++reactor)
        for (int k = 1; k <= r.ReactionCount.value(reactor); ++k)
            RecordRemovedVariable(Kind::NR, r.Node.value(reactor), r.Reactions.At(reactor, k));
    for (int i = 1; i <= t.Reactions.Count; ++i)
        RecordRemovedVariable(Kind::R, i, 0);
    while (r.Count > 0) {
        const int before = r.Count;
        RemoveReactorOfNode(r.Node.value(1));
        if (r.Count == before) {
            // An entry that its node no longer finds: drop it all the same.
            r.Count = 0;
        }
    }
    t.Reactions.Count = 0;
    ResizeModelArrays();
    for (int s = 1; s <= t.Streams.Count && s < t.Master.size(); ++s) {
        t.Master[s] = s;
        t.DependantCount[s] = 0;
        t.ConcBasis[s] = t.FlowBasis.value(s);
    }
}

}  // namespace

bool CanDropReactionData()
{
    TaskModel& t = gTask;
    for (int reactor = 1; reactor <= t.Reactors.Count; ++reactor) {
        const int node = t.Reactors.Node.value(reactor);
        if (!CanDeleteReaction(node, true))
            return false;
        for (int k = 1; k <= t.Reactors.ReactionCount.value(reactor); ++k)
            if (!CanDeleteReactionExtent(reactor, k))
                return false;
    }
    const EquationList& e = t.Equations;
    for (int i = 1; i <= t.Reactions.Count; ++i) {
        for (int q = 1; q <= e.Count && q < e.Code.size(); ++q) {
            int nr = 0;
            if (IsVariableInEquationText(e.Code.at(q), Kind::R, i, nr)) {
                ShowUsedInMessage(Kind::R, t.Reactions.Name.value(i), e.Name.value(q));
                return false;
            }
        }
    }
    return true;
}

bool DelAccessoryC(int p)
{
    TaskModel& t = gTask;
    ComponentList& c = t.Components;
    const int count = c.Count;
    if (p < 1 || p > count || p >= c.Name.size())
        return false;
    if (count == 2 && (t.Reactors.Count > 0 || t.Reactions.Count > 0) && !CanDropReactionData())
        return false;
    WriteDebugLog({QStringLiteral("DelAccessoryC - in")});
    RecordRemovedVariable(Kind::C, p, 0);
    ShiftDown(c.Name, p, count);
    ShiftDown(c.Description, p, count);
    ShiftDown(c.DatabaseName, p, count);
    ShiftDown(c.DatabaseId, p, count);
    ShiftDown(c.CompositionCount, p, count);
    ShiftDown(c.HeatingValue, p, count);
    ShiftRows(c.CompositionName, p, count);
    ShiftRows(c.CompositionAmount, p, count);
    ShiftDown(c.MolarMass, p, count);
    ShiftDown(c.DatabaseType, p, count);
    ShiftDown(c.FormationHeat, p, count);
    ShiftColumns(t.Reactions.Coef, p, count);
    ShiftColumns(t.Reactions.CoefVar, p, count);
    ShiftColumns(c.ConcType, p, count);
    ShiftColumns(c.ConcMeasured, p, count);
    ShiftColumns(c.ConcCalculated, p, count);
    ShiftColumns(c.ConcMaxError, p, count);
    ShiftColumns(c.ConcCalculatedError, p, count);
    ShiftColumns(c.ConcSource, p, count);
    ShiftColumns(c.ConcExportTag, p, count);
    ShiftColumns(c.ConcValueText, p, count);
    ShiftColumns(c.ConcComment, p, count);
    ShiftColumns(t.ConcPreproc, p, count);
    ShiftColumns(gLegacyImport.ConcDefinition, p, count);
    ShiftColumns(gLegacyImport.ConcType, p, count);
    ShiftColumns(gLegacyImport.ConcError, p, count);
    c.Count = count - 1;
    if (c.Count == 1)
        DropCompositionBalance();
    ResizeModelArrays();
    LowerReferencesAfterDelete(t, RefList::Component, p);
    RewriteEquationTexts(Kind::C, p);
    for (int g = 1; g <= t.Groups.Count; ++g)
        UpdateGroupAfterDelete(g, Kind::C, QString(), QString::number(p), p);
    UpdateDefinitionsAfterDelete(Kind::C, p);
    WriteDebugLog({QStringLiteral("DelAccessoryC - out")});
    return true;
}

bool DelAccessory(Kind kind, int p)
{
    const int count = CountOfKind(kind);
    if (count < 0) {
        // Nothing of another kind is removed here, so nothing is recorded
        // as removed either.
        Beep();
        return false;
    }
    if (p < 1 || p > count)
        return false;
    if (kind == Kind::C) {
        if (!DelAccessoryC(p))
            return false;
    } else {
        WriteDebugLog({QStringLiteral("DelAccessory - in")});
        if (kind != Kind::F)
            RecordRemovedVariable(kind, p, 0);
        if (const VariableKind* v = FindVariableKind(kind))
            DeleteVariable(*v, p);
        else if (kind == Kind::F)
            DeleteHeatFunction(p);
        else
            DeleteReaction(p);
        WriteDebugLog({QStringLiteral("DelAccessory - out")});
    }
    ResizeModelArrays();
    gAppState.TaskModified = true;
    return true;
}

}  // namespace voran
