#pragma once
// A components database that knows the components of the furnace example
// (CH4, O2, N2, CO2, H2O), made from the program's own schema in a data
// folder, for tests that check or calculate that example before a filled
// components database ships.

#include <QString>

namespace voran::test {

// Creates the database in `dataFolder` (gFolders.Data is set to it for the
// call and put back after); false when it could not be written.
bool WriteExampleComponentsDatabase(const QString& dataFolder);

}  // namespace voran::test
