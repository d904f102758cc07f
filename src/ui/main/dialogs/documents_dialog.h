#pragma once
// The documents list frmDocs: the files of the installation's DOCS folder
// (manuals, notes, worksheets), filtered by type and sorted by name. OK, Enter
// or a double click opens the chosen one with the desktop's program for its
// type; the list stays open. Programs and scripts are never started from it.

#include "ui/main/form_base.h"

#include <array>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace voran {

// The type filters of the option buttons, in their order (".*" all types).
const std::array<const char*, 8>& DocumentTypeFilters();
// True for a document that the list refuses to open: a program or script by
// its type (EXE, BAT, CMD, COM, SH, ...) or a file marked executable.
bool IsRunnableDocument(const QString& path);

class frmDocs : public FormBase {
    Q_OBJECT
public:
    explicit frmDocs(QWidget* parent = nullptr);

    // Click on the option button of a type.
    void Option2_Click(int index);
    // Opens the current document (OK, Enter, double click).
    void OpenDocument();
    QStringList listed() const;

protected:
    void DescForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshList();
    void FillList(const QString& folder, const QString& pattern);
    void SetButtons(int count);

    QString filter_ = QStringLiteral(".PDF");
    QString lastChosen_;
    std::array<QRadioButton*, 8> Option2_ {};
    QListWidget* List1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
};

}  // namespace voran
