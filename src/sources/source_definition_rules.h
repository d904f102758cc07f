#pragma once
// The rules by which the data source editor shapes the definition of a source
// of each kind and layout: the edit-row fields a kind shows and requires, the
// format, basis and time-stamp options it offers, the table and column names
// it proposes or fixes, what it stores and clears, the name it proposes for a
// new source, and the definition test that precedes every store. Plain
// functions of kind key, layout (format) and basis; the editor's window
// applies them to its controls.
//
// Kinds are named by their keys ("ORA" .. "MSQL", and "PGS" for the server of
// the shared history). Layout 0 is the common layout (one row per tag and
// time), layout 1 the Kaldorian layout (one row per tag and period; for Excel
// one sheet column per tag).

#include "sources/source_tables.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>

namespace voran {

// The boxes of the table pane: box 10 + k, 20 + k and 30 + k stand on row k
// of the values, tags and units tables. Boxes 15, 22, 23, 26, 31, 32 and 33
// complete the matrix and are never stored.
namespace source_box {
inline constexpr int kVTAB = 10, kTCOL = 11, kDCOL = 12, kVCOL = 13, kUKCOL = 14, kQCOL = 16;
inline constexpr int kTTAB = 20, kTCOLT = 21, kUKCOLT = 24, kUCOLT = 25;
inline constexpr int kUTAB = 30, kUKCOLU = 34, kUCOLU = 35, kQVAL = 36;
}  // namespace source_box

// The 14 stored pane boxes, each with the register column it edits.
struct PaneColumn {
    int box;
    const char* name;
    QString SourceTableEntry::*field;
};
const std::array<PaneColumn, 14>& SourcePaneColumns();
// Every box of the 7 x 3 matrix: 10..16, 20..26, 30..36.
QList<int> AllSourcePaneBoxes();

// The boxes of the edit row: ID, CNN, USR, SRV, PSW.
inline constexpr int kEditBoxCount = 5;
enum SourceEditBox { kEditId = 0, kEditConnection = 1, kEditUser = 2, kEditServer = 3, kEditPassword = 4 };

// The kinds the editor shows, in the order of its tabs (no LIMS tab; the
// history server last).
QStringList SourceEditorKinds();
// The caption and tool tip of a kind's tab.
QString SourceTabCaption(const QString& key);
QString SourceTabToolTip(const QString& key);

// The prefix of a proposed ID ("IP" for IP21, "EXC" for Excel); empty for an
// unknown key.
QString SourceIdPrefix(const QString& key);
// The first of prefix + 1 .. prefix + 255 that none of the taken IDs names
// (compared without regard to case); prefix + "255" when all are taken.
QString ProposeSourceId(const QString& key, const QStringList& takenIds);

// The edit row of a kind and layout.
struct EditRowRule {
    bool fiveColumns = true;  // the grid shows ID, CNN, USR, SRV and the password
    std::array<QString, kEditBoxCount> captions;
    std::array<bool, kEditBoxCount> shown {};
    std::array<bool, kEditBoxCount> required {};
    std::array<QString, kEditBoxCount> toolTips;
    bool passwordButton = false;
    bool browseButton = false;
};
EditRowRule SourceEditRowRule(const QString& key, int format);

// True when the kind offers the Kaldorian layout (option 1 of the format).
bool HasKaldorianLayout(const QString& key);
// Caption text of format option 1: one sheet column per tag for Excel.
QString KaldorianOptionCaption(const QString& key);

// The basis options of a kind and layout.
struct BasisRule {
    bool shown = false;  // the basis frame shows
    std::array<bool, 6> enabled {true, true, true, true, true, true};
    QString option2Caption;
    int first = -1;  // the basis a tab's defaults start from; -1 when the kind has none
};
BasisRule SourceBasisRule(const QString& key, int format);
QString SourceBasisCaption(int option);

// The time-stamp options of a kind and layout.
struct TimestampRule {
    bool shown = true;
    std::array<bool, 3> enabled {true, true, true};
    bool forcedStart = false;  // the start option is selected and stored
};
TimestampRule SourceTimestampRule(const QString& key, int format);

// The option a group moves to when its selection is disabled: the nearest
// enabled option below it, wrapping from the first to the last; -1 when none
// is enabled.
int SelectEnabledOption(int selected, const QList<bool>& enabled);

// The type lists of the pane: the items each offers (their first letters are
// stored in TTP, DTP, VTP and QTP).
enum SourceTypeList { kTagType = 0, kDateType = 1, kValueType = 2, kQualityType = 3 };
QStringList SourceTypeItems(SourceTypeList list);

// The table pane of a kind and layout.
struct PaneRule {
    QList<int> boxes;      // the box list: the order of Enter and the arrows, and of the test
    bool boxesEditable = false;
    std::array<bool, 4> typeListEnabled {};
    std::array<QString, 7> rowLabels;  // lblSource(0..6)
    QString qualityValueLabel;         // lblQValue
};
PaneRule SourcePaneRule(const QString& key, int format);

// What the pane shows: the box texts (boxes not named are empty) and the
// letter of the item each type list shows ("" for none).
struct PaneContent {
    std::map<int, QString> boxes;
    std::array<QString, 4> types;
    QString box(int b) const;
};

// The layout defaults of a kind, layout and basis; nothing when the kind's
// defaults do not apply to that layout (the stored columns show then). The
// stored source's value type, and a text source's table name, are kept.
std::optional<PaneContent> SourceLayoutDefaults(const QString& key, int format, int basis,
                                                const SourceTableEntry& stored);
// The stored columns of a source as the pane shows them.
PaneContent StoredPaneContent(const QString& key, int format, const SourceTableEntry& stored);
// The pane of a source: its defaults where they apply, else its stored columns.
PaneContent SourcePaneContent(const QString& key, int format, int basis, const SourceTableEntry& stored);

// A definition as the editor holds it in its controls.
struct SourceDefinition {
    QString key;
    std::array<QString, kEditBoxCount> edit;  // the password in clear, never shown
    PaneContent pane;
    int format = 0;
    int basis = 0;
    int stamp = 0;
};

// The entry a definition stores, made from the entry it replaces (the fields
// the kind's editor neither shows nor sets keep their values): the ID in
// upper case, the other fields trimmed, the pane as it stands, and the
// columns that the layout clears emptied.
SourceTableEntry CollectSourceEntry(const SourceDefinition& definition, const SourceTableEntry& replaced);

// The first rule a definition fails: its message, title and the box to focus
// (an edit-row box 0..4, or a pane box 10..36; -1 for none).
struct DefinitionFault {
    QString message;
    QString title;
    int editBox = -1;
    int paneBox = -1;
};
// Nothing when the definition passes.
std::optional<DefinitionFault> TestSourceDefinition(const SourceDefinition& definition);

// The first name of a registered source that cannot stand at its place in a
// statement on the source, by the rule the definition test applies, as
// "<register column> '<name>'"; empty when every name can.
QString InvalidStoredSourceName(const SourceTableEntry& stored);

// The browse button: the file pattern of a kind, layout and basis (items
// separated by ";"), empty when the button does nothing.
QString SourceBrowsePattern(const QString& key, int format, int basis);
// A chosen file as the connection and, where the kind takes it, the table
// name; the path is kept as chosen.
struct BrowsedSource {
    QString connection;
    std::optional<QString> table;
};
BrowsedSource SourceFromBrowsedFile(const QString& key, int format, const QString& path);

}  // namespace voran
