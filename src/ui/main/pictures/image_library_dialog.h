#pragma once
// The image library frmImag: the pictures of the images database beside the
// selected one. In its administration mode (gEdit.Kind 0, for the built-in
// administrator only) a BMP, GIF or JPEG file is loaded, measured, named,
// described and stored, and stored pictures are deleted; in its choosing
// mode (any other kind, or anyone else) it offers the pictures and the
// "none" item and answers the chosen name in gEdit.Code (empty after Close,
// "<...>" for no picture).

#include "ui/main/form_base.h"
#include "ui/main/pictures/image_library.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace voran {

// The picture box of the dialog: the picture stretched into a box of the
// picture's proportions, 95 % of the free area and centred in it, or into
// the whole area while its size is unknown.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);
    void setPicture(const QImage& image, QSize pixels);
    const QImage& picture() const { return image_; }
    // Where the picture is painted inside the widget.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QSize pixels_;
};

class frmImag : public FormBase {
    Q_OBJECT
public:
    explicit frmImag(QWidget* parent = nullptr);

    // What the first activation does: the images database is opened, or
    // created when missing. False, with the message shown, when it cannot
    // be; the dialog is then not shown.
    bool OpenLibrary();

    bool choosingMode() const { return choosing_; }
    // The current picture: from the last list click or file load.
    const ImageRecord& current() const { return current_; }

    // The buttons' work, as their clicks run it.
    void Load();
    void Save();
    void Delete();

protected:
    void DescForm() override;
    void done(int result) override;

private:
    void FillImag();
    void ListClick();
    void ShowCurrent(const QImage& image);
    void Select(int position);
    // The name the user gives a file whose name is too long; false when
    // the rename dialog was cancelled.
    bool ShortenName(QString& name);

    bool choosing_ = false;
    ImageRecord current_;
    QString fileFolder_;
    QString fileName_;
    QString fileExtension_;

    QLabel* lblImage_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblDesc_ = nullptr;
    QListWidget* lstImage_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtDesc_ = nullptr;
    PicturePreview* Image1_ = nullptr;
    QStatusBar* sbrHelp_ = nullptr;
    QLabel* panel1_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdLoad_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

// The item of both choosers that removes the picture or symbol: "<none>".
QString NoneChooserItem();
// Any text of the form "<...>" stands for that item.
bool IsNoneChooserItem(const QString& text);

}  // namespace voran
