#pragma once
// Name rules of task items: maximum lengths, uniqueness in their lists,
// default names of new items and the names reserved for the program's files.
// A name's list is a NameList, read from its code once where the code
// enters; the maximum lengths go by their field codes.

#include "core/task/kind_codes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace voran {

// The lists whose items have names that the name checks and the name dialogs
// know, by the code they are written with (the code a name dialog carries).
enum class NameList {
    None,  // no list of names
    S, E, N, G, Y,  // streams, exchangers, nodes, groups, yield groups
    C, R, F,        // components, reactions, heat functions
    T, P, X, EPS, V,
    SRC,   // the registered data sources
    I,     // the picture IDs of the images database
    D,     // the layout's comments
    HD,    // the task's title
    VARI,  // variants
};

// The NameList of a code (exact, upper case); NameList::None for any other
// text.
NameList ParseNameList(const QString& code);
// The code a list is written with; "" for NameList::None.
QString NameListCode(NameList list);

// The text fields whose length is limited, by the code a field is written
// with in the editors' tables: the names of the lists above (Y has no
// limit), the names of user equations and functions (UE, UDE, UF), H, a
// measurement type (TP), a long description (LN) and free texts of 3, 4, 12,
// 16, 30, 60 or 90 characters (written as that number).
enum class NameField {
    None,  // no limit
    N, S, E, G, C, R, F, T, P, X, EPS, V, SRC, I, D, HD, VARI,
    UE, UDE, UF,
    H, TP, LN,
    Text3, Text4, Text12, Text16, Text30, Text60, Text90,
};

// The NameField of a code, trimmed and in any letter case; NameField::None
// for any other text.
NameField ParseNameField(const QString& code);
// The code a field is written with; "" for NameField::None.
QString NameFieldCode(NameField field);
// The field of an item's name: the one its kind's or list's code reads as.
NameField NameFieldOf(Kind kind);
NameField NameFieldOf(NameList list);

// The maximum length of a field: N, S, E 16; D 50; G 20; UE, UDE, UF 16;
// C, R, F 10; T, P, X, EPS, V 18; H 10; TP 1; SRC 10; LN 40; HD 60; VARI 50;
// I 16; the free texts their number; 0 (no limit) for NameField::None.
int GetNameMaxLength(NameField field);

// When the field has a limit, the key is not backspace, enter or escape and
// the text is longer than the limit: cuts the text to the limit, sets
// previous to the cut text, the key code to 0 and sounds the signal.
void TruncateToNameLength(NameField field, QString& text, QString& previous, int& keyCode);

// Where the names of the registered data sources (SRC) and the picture IDs of
// the images database (I) come from; the subsystems that keep them install
// these. Without one the list is empty.
struct ExternalNameLists {
    std::function<QStringList()> sourceNames;
    std::function<QStringList()> imageIds;
};
ExternalNameLists& externalNameLists();

// True when no other item of the list (S, E, N, G, Y, C, R, F, T, P, X, EPS,
// V from index 1; SRC; I) has the name, compared without regard to case; the
// item at ownIndex does not count. A node may never be named ENVIRON. VARI
// names are always unique; any other list sounds the signal and counts the
// name as unique. With show set, a name that is taken is reported with
// TakenNameMessage.
bool IsNameUnique(const QString& name, NameList list, int ownIndex, bool show);
// The message on a name that is taken: language text 425, the name in
// quotes, text 426, a line break and text 424.
QString TakenNameMessage(const QString& name);

// The default name of a new item: the prefix followed by the smallest number
// n >= 1 that no entry of names (from index 1) takes as prefix + whole number
// (numbers above MaxStreams take nothing) and that IsNameUnique accepts in the
// list the prefix (trimmed, upper case) is the code of (no message).
QString GetFreeNumberedName(const QString& prefix, const QStringList& names, int ownIndex = 0);

// A free numbered name of a list (C, R, F, T, P, X, EPS, V, S, N, E, G, Y,
// SRC, I): the list's code followed by the first free number, as
// GetFreeNumberedName. Any other list sounds the signal and gives "".
QString GetFreeItemName(NameList list);

// The first of prefix + 1 .. prefix + (count + 1) that names does not hold
// (compared without regard to case).
QString GetFreeNameInArray(const QString& prefix, const QStringList& names, int count);

// False for the names reserved for the program's own files: a file base name
// that is VORAN, REPORT, VUSER or TEMPOR or ends with @V (any letter case).
// Unless quiet, a refusal shows language texts 940 and 941 with the list of
// the reserved names.
bool IsAllowedFolderName(const QString& name, bool quiet);

}  // namespace voran
