#pragma once
// The import definition editor frmImp: one tab per variable kind of the task,
// stream, node or exchanger (gEdit.Kind 0 to 3, gEdit.Index the item,
// gEdit.GridKind the tab to show, kept at the selected tab's key). The
// variable grid lists the variables of the tab with their type, value,
// maximum error and the parts of their measurement definition (source, tag,
// unit, threshold, letter flag, reference); on the stream tab the
// concentration grid below it lists the components of the current stream.
// Every accepted cell edit goes into gTask at once; OK only checks; closing
// without OK asks when the task changed and puts the opening copy back. Its
// logic is ImportDefinitions.
//
// The source and tag panel on the right selects the source and tag that a
// row takes; until it is built SetImportTag does nothing and GetSelSrc and
// GetSelTag answer that no source (and no tag) is selected, so that the
// editor works by typing.

#include "core/task/string_table.h"
#include "exchange/import_definitions.h"
#include "ui/editors/editor_dialog.h"

class QLabel;
class QListWidget;
class QTabBar;

namespace voran {

class EditorGrid;
class EditorStatusBar;
class TabBarStrip;

class frmImp : public EditorDialog {
    Q_OBJECT
public:
    explicit frmImp(QWidget* parent = nullptr);
    ~frmImp() override;

    const ImportDefinitions& definitions() const { return defs_; }
    QString currentKind() const { return kind_; }
    int currentVariable() const { return current_; }
    int currentComponent() const { return component_; }
    bool concentrationsUsed() const { return concUsed_; }
    const StringTable& rateTable() const { return rates_; }
    const StringTable& concTable() const { return conc_; }
    // "IMP" or "IMPC": the grid used last, which receives a picked tag.
    QString importMode() const { return importMode_; }

    // The events, as the controls run them.
    void tabImp_Click(int tab);
    void grdImp_ButtonClick(int row, int column);
    void grdImpC_ButtonClick(int row, int column);
    // An entry of the open tag drop-down (of the grid used last) is chosen.
    void lstCmd_Choose(int entry);
    void cmdCheck_Click();
    void cmdEnbloc_Click();
    void cmdExcel_Click();

    // The source and tag panel's operations.
    void SetImportTag(const QString& source, const QString& tag, const QString& kind, int variable, int component);
    QString GetSelSrc() const;
    QString GetSelTag() const;

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    QString questionTitle() const override;
    void unloadEditor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override { return preferredSize_; }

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
    void showStatus(bool conc);
    void rowColChange(int row, int column);
    void rowColChangeC(int row, int column);
    void commitRate(EditorGrid& grid);
    void commitConc(EditorGrid& grid);
    bool pickUnit(int variable, QString& unit);
    bool pickStreamUnit(int stream, QString& unit);
    bool pickAuxiliaryUnit(QString& unit);
    bool pickReference(int variable, QString& reference);
    int rowOfVariable(int variable) const;
    void sizeColumns(EditorGrid* grid);

    ImportDefinitions defs_;
    QString kind_;
    StringTable rates_;
    StringTable conc_;
    int current_ = 0;
    int previous_ = 0;
    int component_ = 0;
    bool concUsed_ = false;
    QString importMode_ = QStringLiteral("IMP");
    QString rowChangeMarker_;
    int keptMode_ = 0;
    QSize preferredSize_;

    QTabBar* tabImp_ = nullptr;
    TabBarStrip* tabStrip_ = nullptr;
    QWidget* pnlPage_ = nullptr;
    QLabel* lblTask_ = nullptr;
    QLabel* lblQty_ = nullptr;
    QLabel* lblQtyC_ = nullptr;
    EditorGrid* grdImp_ = nullptr;
    EditorGrid* grdImpC_ = nullptr;
    QListWidget* lstCmd_ = nullptr;
    QListWidget* lstCCmd_ = nullptr;
    QPushButton* cmdCheck_ = nullptr;
    QPushButton* cmdEnbloc_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    EditorStatusBar* sbrHelp_ = nullptr;
};

// Opens the editor for the request in gEdit (the form "frmImp"); a task with
// at most one item gets language text 595 instead.
void ShowImportDefinitions();

}  // namespace voran
