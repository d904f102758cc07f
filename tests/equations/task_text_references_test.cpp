// Removing an item of a test task rewrites every equation text, and the
// where-used search names exactly the equations whose references to the
// removed item the removal clears.

#include "core/task/task_model.h"
#include "equation_task_fixture.h"
#include "equations/language/task_text_references.h"
#include "equations/language/token_references.h"
#include "equations/measurements/definition_references.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Removes one item at a time from a task with known equation texts and measurement definitions,
// and compares the search, the rewrite of single texts and the rewrite of the whole task. The
// search and the per-text counts run first, because they need the numbers as they stood before the
// removal. The task-wide rewrite comes last, changes gTask in place and is compared with literal
// tables. In those tables a reference to the removed number becomes 0, higher numbers of the same
// list drop by one and lower ones stay.
QString NoAux(const QString&) { return QString(); }

// The same number stands for different lists in different parts, so a rewrite that picks the wrong
// part shows up. SP<2> is a control: none of the removals below changes it, not even that of
// stream 2.
const char* const kCodes[] = {
    "[T<3>] + [T<5>] * [SP<2>]",
    "[D<2:6-:3:4:2>] + [F<-3:4:2:0>] + [LMTD<1:3:4:5>]",
    "[C<3:2>] * [MF<4>] - [MWC<3>] + [SPB<2:5>]",
    "[Q<2>] + [HTC<1>] + [E<2>] + [UE<3>] * [UF<2>]",
    "[AVG([P<2>];[P<3>])] + [WD3<5:2:3>] + [STB<4:1>]",
    "[PSEN<C:2:3:T:3:>] + [IEE([T<4>];[P<5>];[T<1>];[X<2>])]",
};

// The kind is kept as text and goes through ParseKind; the index counts from 1. The codes are
// complete expected texts in the order of kCodes, including those the removal leaves alone.
struct Removal {
    const char* kind;
    int index;
    const char* codes[6];
};

// Removing T3 turns T<3> into T<0>, T<5> into T<4> and LMTD<1:3:4:5> into LMTD<1:0:3:4>. In
// D<2:6-:3:4:2> only the 3 is a temperature, so the 4 stays there and falls to 3 only when P2 is
// removed.
const Removal kRemovals[] = {
    {"T", 3,
     {"[T<0>] + [T<4>] * [SP<2>]", "[D<2:6-:0:4:2>] + [F<-3:3:2:0>] + [LMTD<1:0:3:4>]",
      "[C<3:2>] * [MF<4>] - [MWC<3>] + [SPB<2:4>]", "[Q<2>] + [HTC<1>] + [E<2>] + [UE<3>] * [UF<2>]",
      "[AVG([P<2>];[P<3>])] + [WD3<4:2:3>] + [STB<4:1>]", "[PSEN<C:2:3:T:0:>] + [IEE([T<3>];[P<5>];[T<1>];[X<2>])]"}},
    {"P", 2,
     {"[T<3>] + [T<5>] * [SP<2>]", "[D<2:6-:3:3:2>] + [F<-3:4:0:0>] + [LMTD<1:3:4:5>]",
      "[C<3:2>] * [MF<4>] - [MWC<3>] + [SPB<2:5>]", "[Q<2>] + [HTC<1>] + [E<2>] + [UE<3>] * [UF<2>]",
      "[AVG([P<0>];[P<2>])] + [WD3<5:0:3>] + [STB<4:1>]", "[PSEN<C:2:3:T:3:>] + [IEE([T<4>];[P<4>];[T<1>];[X<2>])]"}},
    {"S", 2,
     {"[T<3>] + [T<5>] * [SP<2>]", "[D<0:6-:3:4:2>] + [F<-3:4:2:0>] + [LMTD<1:3:4:5>]",
      "[C<2:2>] * [MF<3>] - [MWC<3>] + [SPB<0:5>]", "[Q<2>] + [HTC<1>] + [E<2>] + [UE<3>] * [UF<2>]",
      "[AVG([P<2>];[P<3>])] + [WD3<5:2:3>] + [STB<3:1>]", "[PSEN<C:0:3:T:3:>] + [IEE([T<4>];[P<5>];[T<1>];[X<2>])]"}},
    {"C", 2,
     {"[T<3>] + [T<5>] * [SP<2>]", "[D<2:6-:3:4:2>] + [F<-3:4:2:0>] + [LMTD<1:3:4:5>]",
      "[C<3:0>] * [MF<4>] - [MWC<2>] + [SPB<2:5>]", "[Q<2>] + [HTC<1>] + [E<2>] + [UE<3>] * [UF<2>]",
      "[AVG([P<2>];[P<3>])] + [WD3<5:2:3>] + [STB<4:1>]", "[PSEN<C:2:2:T:3:>] + [IEE([T<4>];[P<5>];[T<1>];[X<2>])]"}},
    {"Q", 1,
     {"[T<3>] + [T<5>] * [SP<2>]", "[D<2:6-:3:4:2>] + [F<-3:4:2:0>] + [LMTD<1:3:4:5>]",
      "[C<3:2>] * [MF<4>] - [MWC<3>] + [SPB<2:5>]", "[Q<1>] + [HTC<0>] + [E<1>] + [UE<3>] * [UF<2>]",
      "[AVG([P<2>];[P<3>])] + [WD3<5:2:3>] + [STB<4:1>]", "[PSEN<C:2:3:T:3:>] + [IEE([T<4>];[P<5>];[T<1>];[X<2>])]"}},
    {"UE", 2,
     {"[T<3>] + [T<5>] * [SP<2>]", "[D<2:6-:3:4:2>] + [F<-3:4:2:0>] + [LMTD<1:3:4:5>]",
      "[C<3:2>] * [MF<4>] - [MWC<3>] + [SPB<2:5>]", "[Q<2>] + [HTC<1>] + [E<2>] + [UE<2>] * [UF<0>]",
      "[AVG([P<2>];[P<3>])] + [WD3<5:2:3>] + [STB<4:1>]", "[PSEN<C:2:3:T:3:>] + [IEE([T<4>];[P<5>];[T<1>];[X<2>])]"}},
};

// Measurement definitions with a reference part, in the order of the walk:
// streams 1..3, the concentration (1, 2), T1, T2, P1, V1.
const char* const kDefinitions[] = {
    "PI:F1[T/H][T<3>]", "PI:F2[T/H][S<4>]", "PI:F3[T/H][C<3:2>]", "LAB:C[%][P<2>]",
    "PI:T1[C][S<2>]",   "PI:T2[C][Q<1>]",   "PI:P1[BAR][UF<2>]",  "PI:V1[1][T<5>]",
};

// Their references after each removal of kRemovals.
const char* const kDefinitionReferences[][8] = {
    {"[T<0>]", "[S<4>]", "[C<3:2>]", "[P<2>]", "[S<2>]", "[Q<1>]", "[UF<2>]", "[T<4>]"},
    {"[T<3>]", "[S<4>]", "[C<3:2>]", "[P<0>]", "[S<2>]", "[Q<1>]", "[UF<2>]", "[T<5>]"},
    {"[T<3>]", "[S<3>]", "[C<2:2>]", "[P<2>]", "[S<0>]", "[Q<1>]", "[UF<2>]", "[T<5>]"},
    {"[T<3>]", "[S<4>]", "[C<3:0>]", "[P<2>]", "[S<2>]", "[Q<1>]", "[UF<2>]", "[T<5>]"},
    {"[T<3>]", "[S<4>]", "[C<3:2>]", "[P<2>]", "[S<2>]", "[Q<0>]", "[UF<2>]", "[T<5>]"},
    {"[T<3>]", "[S<4>]", "[C<3:2>]", "[P<2>]", "[S<2>]", "[Q<1>]", "[UF<0>]", "[T<5>]"},
};

// Overwrites sources of the current gTask, so it has to run again whenever the fixture has been
// rebuilt.
void SetDefinitions(TaskModel& t)
{
    // Source is filled from index 1 while kDefinitions starts at 0, hence s - 1.
    for (int s = 1; s <= 3; ++s)
        t.Streams.Source[s] = kDefinitions[s - 1];
    t.Components.ConcSource(1, 2) = kDefinitions[3];
    t.Temperatures.Source[1] = kDefinitions[4];
    t.Temperatures.Source[2] = kDefinitions[5];
    t.Pressures.Source[1] = kDefinitions[6];
    t.Auxiliaries.Source[1] = kDefinitions[7];
    t.Roughnesses.Source[1] = "PI:R1[MM]";  // no reference
}

}  // namespace

TEST(TaskTextReferences, RemovalsRewriteEveryEquationAndWhereUsedFindsTheirPlaces)
{
    for (int removal = 0; removal < 6; ++removal) {
        const Removal& r = kRemovals[removal];
        // The rewrite at the end of each pass alters the task, so every removal starts from a
        // newly built one; otherwise the shifts would add up.
        test::MakeEquationTask();
        TaskModel& t = gTask;
        t.Equations.Count = 6;
        // Seven entries for six equations, since the equations are numbered from 1 and entry 0 is
        // not used.
        t.Equations.Code = QList<QString>(7);
        for (int i = 0; i < 6; ++i)
            t.Equations.Code[i + 1] = QString::fromLatin1(kCodes[i]);
        SetDefinitions(t);
        // The second argument matters only for reactions, which need their reaction node; no
        // removal here is of that kind.
        const PartTarget target = RemovalTargetOfKind(ParseKind(QString::fromLatin1(r.kind)), 0);
        const QList<int> users = FindEquationsReferring(t, target, r.index, &NoAux);

        // The equations whose references to the item the removal clears.
        QList<int> cleared;
        for (int i = 1; i <= 6; ++i) {
            int n = 0;
            // Only the count is wanted. The rewritten text is dropped and the stored one stays as
            // it was, so the later task-wide rewrite shifts T<5> once to T<4>, not twice.
            RewriteTokensAfterDelete(t.Equations.Code[i], target, r.index, &n, &NoAux);
            if (n > 0)
                cleared.append(i);
        }
        EXPECT_EQ(users, cleared) << r.kind << r.index;
        // Two empty lists would also compare equal, so each removal must have at least one user.
        EXPECT_FALSE(users.isEmpty()) << r.kind << r.index;

        // The same for the variables whose measurement definition refers to the item.
        const QList<DefinedVariable> definitionUsers = FindDefinitionsReferring(t, target, r.index, &NoAux);
        QList<DefinedVariable> definitionsCleared;
        ForEachMeasurementDefinition(std::as_const(t), [&](const DefinedVariable& v, const QString& d) {
            int n = 0;
            // Only the trailing reference is rewritten: PI:F1[T/H][T<3>] gives [T<3>], without the
            // unit in brackets before it.
            RewriteTokensAfterDelete(StoredDefinitionReference(d), target, r.index, &n, &NoAux);
            if (n > 0)
                definitionsCleared.append(v);
        });
        EXPECT_EQ(definitionUsers, definitionsCleared) << r.kind << r.index;
        // Each removal clears one definition. For S2 that is T1 with [S<2>], while [S<4>] and
        // [C<3:2>] are merely lowered and must not be listed.
        EXPECT_EQ(definitionUsers.size(), 1) << r.kind << r.index;

        RewriteTaskTextsAfterDelete(t, target, r.index, &NoAux);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(t.Equations.Code[i + 1], QString::fromLatin1(r.codes[i])) << r.kind << r.index << " code " << i + 1;
        QStringList references;
        ForEachMeasurementDefinition(std::as_const(t), [&](const DefinedVariable&, const QString& d) {
            references.append(StoredDefinitionReference(d));
        });
        QStringList expected;
        // Rows of the table follow kRemovals and columns follow kDefinitions, so the removal
        // number selects the row.
        for (const char* ref : kDefinitionReferences[removal])
            expected.append(QString::fromLatin1(ref));
        expected.append(QString());  // the roughness without a reference
        expected.move(8, 7);         // walked after the pressure, before V1
        EXPECT_EQ(references, expected) << r.kind << r.index;
        EXPECT_EQ(t.Roughnesses.Source[1], "PI:R1[MM]");
    }
}

TEST(TaskTextReferences, ComponentTextsFollowAuxiliaryRemovals)
{
    test::MakeEquationTask();
    TaskModel& t = gTask;
    t.Components.HeatingValue[1] = "[V<3>]";
    t.Components.HeatingValue[2] = "12.5e3";
    // The result is 0 although V<3> becomes V<2>: a reference that is only lowered does not count.
    EXPECT_EQ(RewriteTaskTextsAfterDelete(t, PartTarget{RefList::Auxiliary}, 2, &NoAux), 0);
    EXPECT_EQ(t.Components.HeatingValue[1], "[V<2>]");
    EXPECT_EQ(t.Components.HeatingValue[2], "12.5e3");  // no token: untouched
}
