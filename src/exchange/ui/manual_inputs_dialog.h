#pragma once
// The manual inputs dialog frmMan: after an interactive import it shows the
// items left without a value (tab "MISS") and those read as zero (tab
// "ZERO"), lets the user type their values, types and maximum errors, and on
// OK, after a confirmation, writes them into the task. Every edit goes into
// the shown table (gGridData) and into the list of its tab, so a tab switch
// keeps it. Cancel writes nothing and drops the import.

#include "ui/editors/editor_dialog.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QTabBar;

namespace voran {

class EditorGrid;
class EditorStatusBar;
class TabBarStrip;

class frmMan : public EditorDialog {
    Q_OBJECT
public:
    explicit frmMan(QWidget* parent = nullptr);
    ~frmMan() override;

    EditorGrid* grid() const { return grdEdit_; }
    QTabBar* tabs() const { return tabImp_; }
    EditorStatusBar* statusBar() const { return sbrHelp_; }
    // "MISS" or "ZERO".
    QString currentKey() const { return current_; }
    // 0 both lists, 1 only the missing one, 2 only the zero one, -1 none.
    int mode() const { return mode_; }

    // Shows the tab of the key when its list has rows.
    void SelectTabs(const QString& key);
    void cmdExcel_Click();
    void ShowParams();

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool asksWhenGridChanged() const override { return true; }
    bool okEndsAsCancel() const override { return declined_; }
    QString questionTitle() const override { return windowTitle(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void tabImp_Click(int tab);
    void showTable(const QString& key);
    void commitCell(EditorGrid& grid);
    void grdEdit_ButtonClick(int row, int column);
    void rowColChange(int row, int column);
    void sizeColumns();
    QString heading() const;
    QStringList captions() const;

    QString current_ = QStringLiteral("MISS");
    QStringList keys_;
    int mode_ = -1;
    bool declined_ = false;
    bool writes_ = false;
    QTabBar* tabImp_;
    TabBarStrip* tabStrip_;
    QWidget* pctEdit_;
    QLabel* lblUnits_;
    QLabel* lblFind_;
    QLineEdit* txtFind_;
    EditorGrid* grdEdit_;
    QPushButton* cmdExcel_;
    EditorStatusBar* sbrHelp_;
};

// The opener of the form "frmMan": gCancelled is cleared when the import is
// accepted, set when it is to be dropped.
void ShowManualInputs();

}  // namespace voran
