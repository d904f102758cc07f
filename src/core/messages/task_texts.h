#pragma once
// Language texts and error boxes of the task-file procedures.

#include <QString>

namespace voran {

// Language text n in the user's language.
QString TaskText(int n);
// An error box under the task caption (in automatic and library mode an entry
// of the run log).
void ShowTaskError(const QString& message);
// A Yes/No question with the question icon; true for Yes. The No button is
// preselected unless yesFirst.
bool AskTaskQuestion(const QString& prompt, const QString& title, bool yesFirst = false);
// The caption of the open task ("Task: NAME").
QString TaskCaption();

}  // namespace voran
