#pragma once
// What the user-equation editor knows about the task's equation list without
// its window: which equations each editor kind lists and in what order, the
// kinds of new equations, the active flag behind the check box, the
// descriptions of lists and equations, and the used-by text of a function.
//
// Editor kinds: 0 pre-processing functions, 1 model equations, 2
// post-processing functions, 3 report-template mode (post-processing
// functions, the existing ones read-only).

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

enum UdeEditorKind {
    kUdePreprocessing = 0,
    kUdeModel = 1,
    kUdePostprocessing = 2,
    kUdeReportTemplate = 3,
};

// True when an equation of that Kind belongs to the list of the editor kind.
bool IsEquationOfEditorKind(int equationKind, int editorKind);
// The Kind of a new equation: 0, 1, 3 and 3.
int NewEquationKind(int editorKind);
// The prefix of a new equation's numbered name: "UDE" for model equations,
// "UDF" for functions.
QString NewEquationPrefix(int editorKind);
// The first free numbered name of that prefix among all equations.
QString FreeEquationName(int editorKind);

// The check box (active flag) and Kind: pre-processing 0 / -1, model 1 / 2,
// post-processing always 3.
int CheckToInteger(int editorKind, bool checked);
bool GetCheckState(int editorKind, int index);

// The list's description (language texts 1906, 1907, 1897 without "&"); ""
// for any other kind.
QString GetFormDesc(int listKind);
// The description of the list that the equation of that name (any case)
// belongs to; "" when no equation bears the name.
QString GetTypeDesc(const QString& name);

// Index (from 1) of the equation of that name, letter case ignored; 0 none.
int FindEquationByName(const QString& name);
// The indexes of the equations of the editor kind: by name for kinds 0 and 1,
// in stored order (their calculation order) for kinds 2 and 3.
QList<int> EquationsOfEditorKind(int editorKind);
// Their names, and the names of all other equations by name.
QStringList ListUDE(int editorKind);
QStringList ListUDE2(int editorKind);
int CountUsedUDE(int editorKind);

// Language text n without its "&" (a menu's access key).
QString WithoutAmpersand(int text);
// The text in double quotes.
QString Quoted(const QString& s);

// An equation text as it is checked and stored: control characters removed,
// blanks trimmed, upper case.
QString CleanEquationText(const QString& text);

// The first user of function `index` (streams' density, viscosity and flow
// functions, concentrations, then the variables' pre-processing), as the
// where-used search (IsFunctionUnused) finds it; false when nothing uses it.
struct FunctionUser {
    QString role;      // the role text of a stream user
    Kind kind = Kind::None;  // S, C, T, P, X, EPS, V
    int position = 0;  // the stream or the variable
    int component = 0;
};
bool FindFunctionUser(int index, FunctionUser& user);

// The used-by text of a function from the answer of the where-used search
// (IsFunctionUnused): the user's kind (S, C, T, P, X, EPS, V), its position,
// the component of a concentration and the role text. Without role the
// stream's role stays out.
QString GetEquationUser(const QString& role, Kind kind, int position, int component, bool withRole = true);
// The used-by text of equation `index`; "" when nothing uses it.
QString FunctionUserText(int index, bool withRole = true);

// The title of the editor kind (lblTitle) and its help context.
QString UdeTitle(int editorKind);
int UdeHelpContext(int editorKind);

}  // namespace voran
