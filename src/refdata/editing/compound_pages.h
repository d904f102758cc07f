#pragma once
// The pages of a compound in the compounds editor, as plain texts: which
// fields each page requires and the bounds of its numbers, the duplicate-name
// test of the compound's own page, the compound's kind from its type
// description, the numbers shown under the composition and on the heat page,
// and the composition print table with one formula per compound.

#include "core/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The pages of a compound: 0 its own row, 1 the element composition, 2 the
// BWR constants (never shown), 3 the ideal-gas heat capacity, 4 the critical
// constants, 5 the heat of formation, 6 the petroleum-fraction data.
enum CompoundPage { kCompoundRow = 0, kComposition = 1, kBwr = 2, kHeatCapacity = 3, kCritical = 4, kFormationHeat = 5,
                    kPetroleum = 6 };

// How a compound's composition is read and its molar mass is formed: atoms
// per molecule (molar mass from the formula), mass percents (molar mass 100),
// or mass percents of a petroleum fraction (molar mass from its data).
enum class CompoundKind { Formula = 0, MassShares = 1, PetroleumFraction = 2 };

// The outcome of the field checks of a page: the first failing field (its
// index in the page's texts) and whether it is missing or out of range.
struct CompoundFieldCheck {
    enum Outcome { Passed, Missing, OutOfRange };
    Outcome outcome = Passed;
    int field = -1;
    bool passed() const { return outcome == Passed; }
};

// Checks the texts of one page: first the required fields, then the bounds
// (inclusive; an empty field passes). The texts are those of the page's
// fields in order: page 0 COUNT, NAME, CAS, TYPE, TP_DESC, MW; page 1 the
// element key, symbol and count; pages 3, 4 and 6 their columns; page 5 the
// heat alone.
CompoundFieldCheck CheckCompoundPage(int page, const QStringList& texts);

// The COUNT of a compound from its key text; -1 when it is empty or no number.
int CompoundKeyNumber(const QString& key);

// The duplicate-name test of page 0. `names` is the NAME column of the
// compound list, `loadedName` the name of the compound in the edit row.
// A name found in the list (any letter case) is taken unless it is the loaded
// compound's name exactly, so a change of letter case alone is refused too.
enum class CompoundName { New, Loaded, Taken, Blank };
CompoundName CheckCompoundName(const QStringList& names, const QString& loadedName, const QString& typed);

// The kind whose description (language 0) equals the type description,
// trimmed and without regard to case; -1 when none does.
int CompoundKindIndex(const QString& typeDescription, const QStringList& kindTexts);

// True when the edited texts equal the stored ones, each without regard to
// case or as the same number ("5000" and "5000.0"): there is nothing to
// save. Both empty is no match, so that a blank page can still be written.
bool AreCompoundValuesSame(const QStringList& edited, const QStringList& stored);

// The sum of the counts that read as numbers ("." or "," as the decimal sign).
double SumOfCounts(const QStringList& counts);

// A number rounded half away from zero to `decimals` places, with ".".
QString RoundedText(double value, int decimals);

// The leading number of a text ("." as the decimal point), 0 when it has none.
double LeadingNumber(const QString& text);

// Folds the composition rows (name, CAS, type description, MW, element
// symbol, count), sorted by name, into one row per compound: name, CAS, type
// description, MW and the formula "C:1/O:2".
RowTable FoldCompositionRows(const RowTable& rows);

}  // namespace voran
