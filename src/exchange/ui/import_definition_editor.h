#pragma once
// The import definition editor frmImp: one tab per variable kind of the task,
// stream, node or exchanger (gEdit.Kind 0 to 3, gEdit.Index the item,
// gEdit.GridKind the tab to show, kept at the selected tab's key). The
// variable grid lists the variables of the tab with their type, value,
// maximum error and the parts of their measurement definition (source, tag,
// unit, threshold, letter flag, reference); on the stream tab the
// concentration grid below it lists the components of the current stream.
// Every accepted cell edit goes into gTask at once (a key whose text the
// task refuses puts back what the cell's variable held before the edit); OK
// only checks; closing without OK asks when the task changed and puts the
// opening copy back. Its logic is ImportDefinitions; it is the import
// direction of the definition window.
//
// The source and tag panel on the right picks the source and tag of a row
// instead of typing them: the source list cboCode (one line per registered
// source, its kind word right-aligned), one tag list per source (filled from
// the tag cache when its source is first chosen; only the selected source's
// list shows), the find box txtFind above the lists, and panel 3 of the
// status bar with the current value and unit of the tag in view. The panel
// follows the current row of either grid: a row with a definition selects
// its source and tag; a row without one looks for a tag named like its
// variable, then for a tag the variable is exported under. A double-click on
// a tag writes the source and the tag into the current row of the grid used
// last.

#include "core/task/task.h"
#include "exchange/export_tag_lookup.h"
#include "exchange/import_definitions.h"
#include "exchange/ui/definition_dialog.h"

#include <QFont>

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace voran {

class frmImp : public DefinitionDialog {
    Q_OBJECT
public:
    explicit frmImp(QWidget* parent = nullptr);
    ~frmImp() override;

    const ImportDefinitions& definitions() const { return defs_; }
    int currentVariable() const { return current_; }
    int currentComponent() const { return component_; }
    bool concentrationsUsed() const { return concUsed_; }
    const StringTable& rateTable() const { return rates_; }
    const StringTable& concTable() const { return conc_; }
    // "IMP" or "IMPC": the grid used last, which receives a picked tag;
    // empty while the user has used neither grid.
    QString importMode() const { return importMode_; }

    // The events, as the controls run them.
    void tabImp_Click(int tab) override;
    void grdImp_ButtonClick(int row, int column) override;
    void grdImpC_ButtonClick(int row, int column) override;
    // An entry of the open tag drop-down (of the grid used last) is chosen.
    void lstCmd_Choose(int entry);
    void cmdCheck_Click();
    void cmdEnbloc_Click();
    void cmdExcel_Click();

    // The source and tag panel's operations.
    void SetImportTag(const QString& source, const QString& tag, Kind kind, int variable, int component);
    // The ID of the selected source; empty when none is selected.
    QString GetSelSrc() const;
    // The selected tag of the visible tag list; empty when none is selected.
    QString GetSelTag() const;
    // The panel's events, as its controls run them: a source chosen, a tag
    // clicked or double-clicked, the find box changed.
    void cboCode_Click();
    void lvwTag_Click();
    void lvwTag_DblClick();
    void txtFind_Change();
    // The tag list of the source list's line p (nullptr beyond the lists)
    // and the list shown (nullptr before a source is chosen).
    QTreeWidget* tagList(int p) const;
    QTreeWidget* visibleTagList() const;
    // Selects the first item whose text is `text` (partial: begins with it),
    // without regard to case, and scrolls it into view: true. Not found:
    // false when the text is not empty and the list is not hidden, true
    // otherwise.
    static bool SelectListViewItem(QTreeWidget* list, const QString& text, bool partial);

protected:
    const DefinitionTabs& definitionTabs() const override { return defs_; }
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    QString questionTitle() const override;
    void unloadEditor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void rowColChange(int row, int column) override;
    void rowColChangeC(int row, int column) override;
    void commitMain(EditorGrid& grid) override;
    void commitSecond(EditorGrid& grid) override;
    DefinitionTabs::HeldCell holdCell(const EditorGrid& grid, int row, int column) const override;
    void fillStoredTable(const EditorGrid& grid, StringTable& table) const override;
    const double* columnShares() const override;
    int columnCount() const override;

private:
    void buildForm();
    void setUpGrid();
    void fillConcGrid();
    void setCaptions();
    void SetButtons();
    void EnableControls(bool enabled);
    void showTagList(EditorGrid* grid, QListWidget* list);
    void hideTagList(QListWidget* list);
    bool tagListKey(QListWidget* list, QKeyEvent* event);
    QWidget* buildTagPanel();
    void FillCboCode();
    void LoadOneListView();
    void ensureTagLists(int count);
    void setSourceLineTexts();
    bool showSourceList(int p, QString& firstTag);
    void selectSourceLine(int p);
    int sourceLineOf(const QString& id) const;
    int selectedSourceIndex() const;
    void sizeTagColumn(QTreeWidget* list);
    void txtFind_KeyUp();
    bool pickReference(int variable, QString& reference);

    ImportDefinitions defs_;
    StringTable rates_;
    StringTable conc_;
    int current_ = 0;
    int previous_ = 0;
    int component_ = 0;
    bool concUsed_ = false;
    QString importMode_;
    QString rowChangeMarker_;
    // The editor places the grids' current cells itself (opening, tabs):
    // no grid counts as used by the user.
    bool positioning_ = false;

    QListWidget* lstCmd_ = nullptr;
    QListWidget* lstCCmd_ = nullptr;
    QPushButton* cmdCheck_ = nullptr;
    QPushButton* cmdEnbloc_ = nullptr;

    QWidget* pnlTags_ = nullptr;
    QLabel* lblCode_ = nullptr;
    QComboBox* cboCode_ = nullptr;
    QLineEdit* txtFind_ = nullptr;
    QLabel* lblTag_ = nullptr;
    std::vector<QTreeWidget*> lvwTag_;
    int shownList_ = -1;
    QFont codeFont_;
    // The find box's text before the current keystroke.
    QString keyBuffer_;
    std::optional<ExportTagLookup> exportLookup_;
};

// Opens the editor for the request in gEdit (the form "frmImp"); a task with
// at most one item gets language text 595 instead.
void ShowImportDefinitions();

}  // namespace voran
