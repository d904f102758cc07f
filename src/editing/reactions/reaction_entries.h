#pragma once
// The rules of the reaction editor without its window: the reaction and
// coefficient tables, the offer of the amount-to-mass conversion and the
// conversion itself, the mass balance of a reaction before OK and the table
// of the Print command. They read and write gTask directly, as the editor
// does.
//
// A reaction's coefficients are positive for reactants and negative for
// products, each a constant or the value of an auxiliary variable; its heat
// is positive for an exothermic reaction.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// Columns of the reaction table.
inline constexpr int kReacName = 0;
inline constexpr int kReacDescription = 1;
inline constexpr int kReacColumns = 2;
// Columns of the coefficient table.
inline constexpr int kCoefComponent = 0;
inline constexpr int kCoefValue = 1;
inline constexpr int kCoefVariable = 2;
inline constexpr int kCoefColumns = 3;

// One row per reaction (name, description), at least one row.
StringTable GetReactionTable();

// One row per component (name, coefficient with the plain conversion, name of
// its variable) of the reaction; the empty table for reaction 0, a blank name
// or a task of one component.
StringTable GetCoefficientTable(int reaction, const QString& name);

// The name of auxiliary variable `index`, empty for 0 or an index outside the list.
QString AuxiliaryName(int index);

// Decides at load whether the editor offers the conversion of amounts (kmol)
// into masses (kg): only on a mass balance with every component bound to the
// components database and every molar mass positive. A missing molar mass is
// looked up first (on a mass or mole balance); a look-up that fails beeps.
bool DecideReactionConversion();

// True when every component has a positive, finite molar mass.
bool AllMolarMassesPositive();

// Multiplies (toMass) or divides every coefficient of the reaction by its
// component's molar mass. False, with nothing changed, while a molar mass is
// not positive or a result would not be finite.
bool ConvertReactionCoefficients(int reaction, bool toMass);

// The mass balance of reaction i before OK (bound: every component bound to
// the database). `fails` stops OK; `detail` says why (also for an imbalance
// that does not stop OK on a volume, normal-volume or count balance).
struct ReactionBalance {
    bool fails = false;
    QString detail;
};
ReactionBalance CheckReactionBalance(int reaction, bool bound);

// The message of a reaction that failed: its text and title.
QString ReactionBalanceMessage(const QString& detail);
QString ReactionBalanceTitle(const QString& name);

// The Print command's reaction sheet for m components: 2m + 4 column
// captions and formats and one row per reaction of the table (row, column).
struct ReactionSheet {
    QStringList captions;
    QStringList formats;
    StringTable table;
};
ReactionSheet GetReacArray(const QString& nameCaption, const QString& descriptionCaption);

}  // namespace voran
