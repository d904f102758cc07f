#pragma once
// The several-instruments dialog frmAVGT: the averaging reference over
// several instruments of one quantity, "[AVGT([source]:[tags]:[units]:
// [error]:[last])]", built from a data source, its tags (chosen in the
// multiple-selection list), their units, an optional estimated error and the
// choice of the last value in place of the average. The text goes into
// element 0 of gUdeDraft.Code, in display form, for the editor to insert.

#include "ui/main/form_base.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace voran {

class frmAVGT : public FormBase {
    Q_OBJECT
public:
    explicit frmAVGT(QWidget* parent = nullptr);

    // The five choices (1 source, 2 tags, 3 units, 4 units from the
    // beginning, 5 last value), as their buttons run them.
    void ButtonClick(int button);
    // The reference text; empty after a failed check (with its message).
    QString AcceptData();
    void cmdOK_Click();
    void reject() override;

protected:
    void DescForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void InitObjects();
    // The unit of a unit text for a source, and its quantity code ("V" when
    // none was found).
    QString AnalyzeAVGT(const QString& source, const QString& unitText, QString& quantity);
    void Refuse(int text, const QLabel* title, QWidget* focus);

    QLabel* lblTitle_;
    QLabel* lblSource_;
    QLabel* lblTags_;
    QLabel* lblUnits_;
    QLabel* lblError_;
    QLabel* lblLast_;
    QLabel* lblRemError_;
    QLabel* lblRemLast_;
    QLineEdit* txtSource_;
    QPlainTextEdit* txtTags_;
    QLineEdit* txtUnits_;
    QLineEdit* txtError_;
    QLineEdit* txtLast_;
    QPushButton* cmdSource_;
    QPushButton* cmdTags_;
    QPushButton* cmdUnits_;
    QPushButton* cmdUnitsAll_;
    QPushButton* cmdLast_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
};

}  // namespace voran
