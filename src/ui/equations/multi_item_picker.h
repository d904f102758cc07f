#pragma once
// The multiple-item picker frmSelec2: the items of one kind in a check-box
// list, of which the user ticks any number and gets back one text naming them
// all. The caller puts the list's code into gSelection.Code (and, for "MTAG",
// the data source into gSelection.Id), opens the form "frmSelec2" by name and
// reads gCancelled and gSelection.Text:
//   MF, HF               measured streams, "[S<name>];..."
//   T, P, X, EPS, V      measured variables of the list, "[T<name>];..."
//   MTAG                 every cached tag of the source,
//                        "[source]:[tag;tag]:[unit;unit]"
//   TCH                  the changed variables of the type-change log,
//                        "kind name;kind name"
// Ticking a tag shows its unit and its value now, as far as the source tells.
// An empty list is reported and the window never shows.

#include "core/task/task.h"
#include "ui/equations/selection/pick_codes.h"
#include "ui/main/form_base.h"

#include <QList>
#include <QString>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace voran {

// The answer for the ticked items (and, for "MTAG", their units), each list
// without empty or repeated entries (letter case ignored); empty when no item
// is left.
QString MultiSelectionAnswer(PickCode kind, const QString& sourceId, const QStringList& items,
                             const QStringList& units);

class frmSelec2 : public FormBase {
    Q_OBJECT
public:
    explicit frmSelec2(QWidget* parent = nullptr);

    // Builds the list of gSelection; false when it is empty (the message has
    // been shown and gCancelled stays set).
    bool load();
    void run();

    QListWidget* list() const { return lstCheck_; }

    void cmdOK_Click();
    void reject() override;

protected:
    void DescForm() override;

private:
    void FillListbox();
    void lstCheck_Click(QListWidgetItem* line);
    QString padded(const QString& item) const;
    void sizeToList();

    PickCode kind_ = PickCode::None;
    QString sourceId_;
    StringTable table_;
    QList<int> rowOfLine_;
    int width_ = 0;
    bool filling_ = false;
    QListWidget* lstCheck_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

// Shows frmSelec2 for gSelection over the main window (the form's opener).
void ShowMultiSelection();

}  // namespace voran
