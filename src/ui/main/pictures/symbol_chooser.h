#pragma once
// The symbol chooser frmPict that the node editor's picture button opens:
// the "none" item and the equipment symbols sorted by name, and the chosen
// symbol drawn into three preview frames of different shape (tall, square
// and wide), each outlined by a dotted blue box. It reads and answers
// gEdit: Kind the symbol number (0 none), Code its name; Close answers an
// empty name and 0, "<...>" asks to remove the symbol.

#include "ui/main/flowsheet/canvas.h"
#include "ui/main/form_base.h"

#include <QRectF>

class QLabel;
class QListWidget;
class QPushButton;

namespace voran {

class frmPict : public FormBase {
    Q_OBJECT
public:
    explicit frmPict(QWidget* parent = nullptr);

    // The three preview rectangles in the order they are drawn: tall, square
    // and wide (pixels of the preview surface).
    static const QRectF kPreviewFrames[3];
    // What the preview surface shows: the figures of the last list click.
    const RecordingCanvas& preview() const { return preview_; }
    QString chosenName() const { return chosenName_; }
    int chosenNumber() const { return chosenNumber_; }

protected:
    void DescForm() override;
    void done(int result) override;

private:
    void FillImag();
    void ListClick();

    RecordingCanvas preview_;
    QString chosenName_;
    int chosenNumber_ = 0;
    QListWidget* lstImage_ = nullptr;
    QLabel* lblImage_ = nullptr;
    QLabel* lblDesc_ = nullptr;
    QWidget* pctPreview_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

}  // namespace voran
