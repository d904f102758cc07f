#pragma once
// The language texts shipped with the program, taken without the language
// database.

namespace voran {

// Fills gTexts with the texts shipped with the program and writes no
// database: for a run that ends before it may create anything (a refused
// command line).
void LoadShippedTexts();

}  // namespace voran
