#pragma once
// The en-bloc update dialog frmImp3 of the import definition editor: renames
// a data source in every measurement definition of the open task (and in its
// export target), and replaces tags by the old and new tags of two columns of
// a workbook sheet, optionally in every task file of the task's folder. The
// dialog stays open after each run; gEditAccepted is set when a run changed
// the open task, so that the caller shows its definitions again.

#include "ui/main/form_base.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

struct EnBlocRequest;

class frmImp3 : public FormBase {
    Q_OBJECT
public:
    explicit frmImp3(QWidget* parent = nullptr);

    // The picker buttons: "TDS" (the sources the task's definitions name)
    // for the old source, "DS" (every registered source) for the new one.
    void cmdOldSource_Click();
    void cmdNewSource_Click();
    // The file dialog for the workbook; a chosen file is taken by SetWorkbook.
    void cmdPath_Click();
    // Takes a workbook: its sheets fill the sheet list, none is selected and
    // both column lists are emptied; a workbook of one sheet selects it.
    void SetWorkbook(const QString& folder, const QString& fileName);
    // The column names of the selected sheet fill both column lists.
    void cboSheet_Click();
    // Runs the update on the open task (or on every task of its folder).
    void cmdOK_Click();

    QString workbookFolder() const { return workbookFolder_; }
    QString workbookName() const { return workbookName_; }

protected:
    void DescForm() override;

private:
    // Every control that OK takes, read at once.
    EnBlocRequest ReadRequest() const;
    void EnableOK();

    QString workbookFolder_;
    QString workbookName_;
    QLabel* lblTitle_;
    QLabel* lblOldSource_;
    QLabel* lblNewSource_;
    QLabel* lblTitle2_;
    QLabel* lblFile_;
    QLabel* lblSheet_;
    QLabel* lblOldColumn_;
    QLabel* lblNewColumn_;
    QLineEdit* txtOldSource_;
    QLineEdit* txtNewSource_;
    QLineEdit* txtFile_;
    QPushButton* cmdOldSource_;
    QPushButton* cmdNewSource_;
    QPushButton* cmdPath_;
    QComboBox* cboSheet_;
    QComboBox* cboOldColumn_;
    QComboBox* cboNewColumn_;
    QCheckBox* chkFolder_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
};

// The opener of the form "frmImp3": shows it modally over the active window.
void ShowEnblocUpdate();

}  // namespace voran
