// The stream editor's item pickers (types, functions, models, variables of
// density, viscosity and water), the order in which Enter leaves one grid
// for the next, and the filters of the diameter and comment boxes.
#include "core/task/task.h"
#include "ui/editors/stream/stream_editor.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "equations/equations.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/key_field_filter.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace voran {

// The request and the answer both travel through the global gSelection: the current id goes in,
// and callers read the chosen id back from gSelection.Id after a true result.
bool frmStrm::pickItem(PickCode kind, const QString& current, int itemIndex)
{
    gSelection = SelectionRequest {};
    gSelection.Code = kind;
    gSelection.Id = current;
    gSelection.ItemIndex = itemIndex;
    // Cancelled is assumed before the dialog opens, so a picker that closes without clearing the
    // flag counts as no choice.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec"))) {
        ShowInfo(NotYetAvailableText(QStringLiteral("The item picker")));
        return false;
    }
    return !gCancelled;
}

// The grid and column alone decide which picker opens; a cell outside the four cases below returns
// without opening one.
void frmStrm::pickGridItem(EditorGrid* grid, StringTable& rows, int row, int column)
{
    if (gEdit.Mode == 6 || column < 0)
        return;
    PickCode kind = PickCode::None;
    if (grid == grdRate_ && column == 2) {
        kind = gEdit.Mode == 7 ? PickCode::TPZ : PickCode::TP;
    } else if (grid == grdRate_ && column == 5) {
        // One use whose text starts with "UDF" is enough to choose UF; a stream with no such use
        // gets UF3.
        bool usedByFunction = false;
        for (const ItemUser& u : GetVariableUsers(Kind::S, gEdit.Index))
            usedByFunction = usedByFunction || u.use.startsWith(QLatin1String("UDF"));
        kind = usedByFunction ? PickCode::UF : PickCode::UF3;
    } else if (grid == grdConc_ && (column == 2 || column == 5)) {
        kind = column == 2 ? PickCode::TP : PickCode::UF;
    } else {
        return;
    }
    if (!pickItem(kind, rows.At(row, column)))
        return;
    // The id goes into the cell that is current after the dialog, not the one passed in, so
    // callers must make the clicked cell current first.
    int r = -1, c = -1;
    if (!GetGridCell(grid, r, c) || c < 0)
        return;
    rows(r, c) = gSelection.Id;
    RefreshGridRows(grid, rows);
}

void frmStrm::connectPickers()
{
    static const PickCode kModelKinds[] = {PickCode::PMStar, PickCode::TStar, PickCode::PStar, PickCode::XStar};
    for (int k = 0; k < 4; ++k) {
        connect(cmdModel_[k], &QPushButton::clicked, this, [this, k] {
            if (!pickItem(kModelKinds[k], txtModel_[k]->text()))
                return;
            txtModel_[k]->setText(gSelection.Id);
            // gBusy goes back to its earlier value, not simply to false, so a pick made during a
            // busy stretch does not end that stretch early.
            const bool keptBusy = gBusy;
            gBusy = true;
            chkModel_->setChecked(true);
            gBusy = keptBusy;
        });
    }
    struct Property {
        QCheckBox* check;
        QList<QRadioButton*> options;
        QList<QLineEdit*> texts;
        QList<QPushButton*> buttons;
    };
    // The Property objects die with this loop, so the lambda below takes p by value; a captured
    // reference would dangle by the first click.
    for (const Property& p : {Property {chkDens_, optDens_, txtDens_, cmdDens_},
                              Property {chkVisc_, optVisc_, txtVisc_, cmdVisc_}}) {
        for (int k = 0; k < 2; ++k) {
            const auto pick = [this, p, k] {
                if (!pickItem(k == 0 ? PickCode::V : PickCode::UF, p.texts[k]->text()))
                    return;
                p.texts[k]->setText(gSelection.Id);
                const bool keptBusy = gBusy;
                gBusy = true;
                p.options[k]->setChecked(true);
                p.check->setChecked(true);
                gBusy = keptBusy;
            };
            connect(p.buttons[k], &QPushButton::clicked, this, pick);
            // Clicking an option opens the picker just as its button does. The setChecked call
            // inside pick does not come back here, because Qt emits clicked for user clicks and
            // not for setChecked.
            connect(p.options[k], &QRadioButton::clicked, this, [pick] {
                if (!gBusy)
                    pick();
            });
        }
    }
    connect(cmdWater_, &QPushButton::clicked, this, [this] {
        if (!pickItem(PickCode::XStar, txtWater_->text()))
            return;
        txtWater_->setText(gSelection.Id);
        const bool keptBusy = gBusy;
        gBusy = true;
        // Unlike the model box, this one follows the id: picking an empty or blank id clears the
        // check.
        chkWater_->setChecked(!gSelection.Id.trimmed().isEmpty());
        gBusy = keptBusy;
    });
    for (auto [grid, rows] : {std::pair {grdRate_, &rate_}, std::pair {grdConc_, &conc_}}) {
        connect(grid, &EditorGrid::buttonClicked, this, [this, grid, rows](int row, int column) {
            grid->setCurrentCell(row, column);
            pickGridItem(grid, *rows, row, column);
        });
    }
    // The diameter takes a number; the comment no quotes.
    KeyFieldFilter::install(txtDiam_, FilterNumberFieldKey);
    // Either quote is replaced by code 0; other codes pass unchanged.
    KeyFieldFilter::install(txtComment_, [](int code, const QString&) {
        if (code == '"' || code == '\'')
            return KeyFilterResult {0, 1};
        return KeyFilterResult {code, 0};
    });
}

// The search wraps round: from grdPump_ (at = 3) step 1 gives (3 + 1) % 4 = 0, grdRate_. The last
// step reaches the starting grid itself, so it is entered again when no other is usable.
void frmStrm::focusNextGrid(EditorGrid* from)
{
    const QList<EditorGrid*> order {grdRate_, grdConc_, grdPipe_, grdPump_};
    const int at = int(order.indexOf(from));
    for (int step = 1; step <= order.size(); ++step) {
        EditorGrid* next = order[(at + step) % order.size()];
        if (!next->isEnabled() || next->isHidden())
            continue;
        if (next == grdRate_) {
            focusRateGrid();
        } else {
            next->setFocus();
            next->setCurrentCell(0, next == grdConc_ ? 2 : 0);
        }
        return;
    }
}

// Enter moves on only from the last column: with six columns that is column 5. Elsewhere false
// leaves the key to the caller.
bool frmStrm::leavesGridOnEnter(EditorGrid* grid, QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || grid->currentColumn() != grid->gridModel()->columnCount() - 1)
        return false;
    focusNextGrid(grid);
    return true;
}

}  // namespace voran
