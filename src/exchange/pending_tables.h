#pragma once
// The question after an import that left values missing or zero: complete
// them in the manual input tables (true when the tables were accepted), or
// cancel the import.

namespace voran {

void AskAboutPendingTables(bool& ok);

}  // namespace voran
