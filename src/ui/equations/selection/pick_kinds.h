#pragma once
// The kind table of the item picker: for every request code a caller may
// ask for, the list it shows, whether the picker sorts it, the extra row it
// appends, the caption that names it and what the kind changes in the
// answer.

#include "core/task/task.h"
#include "ui/equations/selection/pick_codes.h"
#include "ui/equations/selection/selection_request.h"

#include <QString>

#include <functional>

namespace voran {

// The row a kind appends after its list.
enum class ExtraRow {
    None,
    Empty,              // ID "" and description ""
    EmptyWhenNotEmpty,  // the same, only after a list that holds items
    Other,              // ID "<...>", description text 589
    OtherUnit,          // ID "<...>", description text 1790
};

// How the caption (the name of what is chosen) is composed.
struct CaptionRule {
    enum Form {
        None,       // no name
        Text,       // text a
        Paren,      // text a, " (", lower-cased text b, ")"
        Dash,       // text a, " - ", text b
        Dots,       // text a, "..."
        Literal,    // the literal
        Unit,       // text 197, " (", lower-cased text a, ")"; text 197 alone when a is 0
        ReactorNode // text a, a blank, the node of reactor ItemIndex
    };
    Form form = None;
    int a = 0;
    int b = 0;
    const char* literal = nullptr;
};

// What a kind changes in the answer besides Id and Text.
enum class PickAnswer {
    Plain,
    RowPosition,    // ItemIndex := the 1-based position of the row as shown
    HiddenNumber,   // ItemIndex := the number in the row's hidden third column
    VariableKind,   // ChosenKind and Id from the row text " KIND label "
    RememberPicked, // the chosen ID is kept in gLastPickedId
};

struct PickKind {
    PickCode code = PickCode::None;
    std::function<StringTable(const SelectionRequest&)> build;
    bool sorted = true;
    ExtraRow extra = ExtraRow::None;
    CaptionRule caption;
    PickAnswer answer = PickAnswer::Plain;
};

// The entry of a code; nullptr for a code the table does not name.
const PickKind* FindPickKind(PickCode code);
// Every code of the table, in table order.
QList<PickCode> PickKindCodes();

// The first characters of the variable names that the kinds "TID", "XID",
// "VID" and "VID2" offer. They act as data (they are matched against the
// names users give), so they stay the same in every language.
inline constexpr char kIdealTemperaturePrefix[] = "ID";
inline constexpr char kIdealWetnessPrefix[] = "ID";
inline constexpr char kEfficiencyPrefix[] = "ETA";
inline constexpr char kStodolaConstantPrefix[] = "STOD";

}  // namespace voran
