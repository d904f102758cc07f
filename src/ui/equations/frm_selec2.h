#pragma once
// The multi-selection picker frmSelec2: the items of the kind in gSelection
// in a list of check boxes; OK answers in gSelection.Text with one text that
// names every ticked item (multi_selection.h) and clears gCancelled when it
// is not empty. For "MTAG" gSelection.Id names the data source. An empty list
// is reported and the window never shows.

#include "core/task/string_table.h"
#include "ui/main/form_base.h"

class QListWidget;

namespace voran {

class frmSelec2 : public FormBase {
    Q_OBJECT
public:
    explicit frmSelec2(QWidget* parent = nullptr);

    // Builds the list; false when it is empty (the message has been shown and
    // gCancelled stays set). Then shows the window modally.
    bool load();
    void run();

    QListWidget* list() const { return lstCheck_; }
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void DescForm() override;

private:
    StringTable items_;
    QString kind_;
    QString source_;
    QListWidget* lstCheck_;
};

// Shows frmSelec2 over the main window (the opener of the form "frmSelec2").
void ShowMultiSelection();

}  // namespace voran
