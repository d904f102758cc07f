#pragma once
// The item picker frmSelec: one list of the kind that gSelection asks for,
// sized to its rows and centred on the main window's monitor, with the
// caller's current item preselected. Enter or a double-click takes the row
// into gSelection and clears gCancelled; Esc and the close box cancel. The
// right mouse button opens a menu that copies the ID (or, in reference mode,
// the item's report cell) or the description; Ctrl+C copies the ID. An empty
// list is reported and the window never shows.

#include "ui/equations/selection/pick_list.h"
#include "ui/main/form_base.h"

#include <optional>

class QAction;
class QMenu;
class QTreeWidget;

namespace voran {

class frmSelec : public FormBase {
    Q_OBJECT
public:
    explicit frmSelec(QWidget* parent = nullptr);

    // Builds the list of gSelection; false when it is empty (the message has
    // been shown and gCancelled stays set). Then shows the window modally.
    bool load();
    void run();

    const PickList& pickList() const { return list_; }
    QTreeWidget* list() const { return lvwTag_; }
    QMenu* copyMenu() const { return mnuRM_; }

    // Takes the selected row (Enter, double-click).
    void TakeItem();
    // Prepares the copy menu over the selected row; false when it has no ID.
    bool prepareCopyMenu();

protected:
    void DescForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void sizeToList();
    int selectedRow() const;

    PickList list_;
    QTreeWidget* lvwTag_;
    int listWidthTwips_ = 0;  // the list's width as its columns give it
    QMenu* mnuRM_;
    QAction* mnuClip0_;
    QAction* mnuClip1_;
};

// Asks the picker for one item: the request goes into gSelection, the form
// "frmSelec" is opened by name, and the answer comes back; nullopt when the
// user cancelled or the list was empty. gSelection keeps the answer, as the
// callers that read it expect.
std::optional<SelectionRequest> PickItem(PickCode kind, const QString& currentId, int itemIndex = 0);

// Shows the picker for gSelection over the main window (the opener of the
// form "frmSelec").
void ShowItemPicker();
// Registers the picker forms (one item, several items) and installs the
// register and printer lists of the picker.
void registerPickerForms();

}  // namespace voran
