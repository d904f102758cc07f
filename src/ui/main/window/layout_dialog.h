#pragma once
// The layout dialog frmMove (Flowsheet > Layout): shifts and scales the
// schema, its background picture or both inside the working area with three
// bars, and redraws the flowsheet after every change. OK folds the zoom into
// the layout; Cancel or closing puts the task, the layout and the view back.

#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/form_base.h"

#include <QPointer>
#include <QString>

#include <functional>

class QRadioButton;
class QScrollBar;

namespace voran {

class FlowsheetPainter;
class FlowsheetWidget;

// 1 while the dialog is to work on a just chosen background picture only;
// the caller resets it afterwards.
extern int gPictureMoveOnly;

class frmMove : public FormBase {
    Q_OBJECT
public:
    // redraw draws the main window's flowsheet anew; area is the window's
    // drawing area. imageOnly restricts the dialog to the picture (just chosen).
    frmMove(QWidget* parent, std::function<void()> redraw, AvailableArea area, bool imageOnly);
    ~frmMove() override;

    int option() const { return option_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void chooseOption(int option);
    void SetScrollbars();
    void marginChanged(bool across);
    void zoomChanged();
    void IsSchemaRedrawn();
    // What every redraw of the flowsheet adds while the dialog is open: the
    // coarse grid and, with the Image option, the schema where it lay.
    void DrawOptionOverlay(FlowsheetPainter& p);
    // Gives the flowsheet its own redraw additions back.
    void ReleaseFlowsheet();
    void accept() override;

    std::function<void()> redraw_;
    AvailableArea area_;
    TaskModel mSavedTask;
    FlowsheetLayout mSavedLayout;
    FlowsheetView mSavedView;
    // The view when an option was last chosen: the coarse grid stays drawn
    // in it, so that moves and zooms show against where the part was.
    FlowsheetView mOptionView;
    // Panel 1 of the main window's status bar before the dialog.
    QString mSavedPrompt;
    QPointer<FlowsheetWidget> flowsheet_;
    std::function<void(FlowsheetPainter&)> savedExtras_;
    double dblOldFact = 0;
    int option_ = 0;
    bool mActive = false;
    bool mFilling = false;
    bool accepted_ = false;
    QRadioButton* options_[3] = {};
    QScrollBar* hsbZoom = nullptr;
    QScrollBar* hsbLeft = nullptr;
    QScrollBar* vsbTop = nullptr;
};

}  // namespace voran
