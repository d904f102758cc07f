#pragma once
// Registers the openers of the task editors that this library builds, so
// that the program opens them by form name.

namespace voran {

void registerEditorForms();

}  // namespace voran
