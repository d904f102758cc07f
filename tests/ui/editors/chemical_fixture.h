#pragma once
// A small components database made by the tests in a data folder of their
// own, and tasks over it, for the component editor and its data sheet.
// Heats of formation are public NIST values in kJ/kmol (CH4 -74870, C2H6
// -84000, CO2 -393510, H2O(g) -241830, H2O(l) -285830); atomic weights are
// the IUPAC ones.
//
// Entries (COUNT, NAME, TYPE): 1 Methane, 2 Ethane, 3 Nitrogen, 4 Water,
// 5 Steam, 6 Carbon dioxide, 7 Oxygen (type 0, element formulas); 8 Natural
// gas (-1: Ethane 0.10, Methane 0.85, Nitrogen 0.05); 9 Fuel blend (-1:
// Ethane 0.4, Methane 0.6); 10 Coal (1: C 80, H 5, N 5, O 10 mass percents);
// 11 Mystery (0: CH2, no heat of formation); 12 Heavy cut (2: petroleum data,
// KV100 10.5 cSt).

#include <QString>
#include <QStringList>

namespace voran::test {

// Points gFolders.Data to a fresh folder holding the database (the components
// database connection closed first); false when it could not be written.
bool MakeChemicalDatabase();
// Puts gFolders.Data back and closes the components database.
void DropChemicalDatabase();

// An empty task with the auxiliary variables V1..V4, one material stream S1
// and the components named (C1, C2 ...) bound to the database names given
// ("" unbound).
void TaskWithComponents(const QStringList& databaseNames);

}  // namespace voran::test
