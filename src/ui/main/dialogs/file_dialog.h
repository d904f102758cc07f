#pragma once
// The program's file dialog frmLoad: a name box, the files of a folder, the
// folder tree, a list of places (the shared task folder, the user's own folder
// and the root) and two buttons that jump between the shared and the own task
// folder. It is driven by gTaskFile (DialogMode, the texts, Folder, Name,
// Extension, FilePattern) and answers in DialogResult, with the folder, name
// and extension chosen; OptionFlag holds the "restore defaults" box. In the
// file manager modes OK deletes the selected task or history database and the
// dialog stays open.
//
// A user below rights 4 creating or managing tasks stays in the own folder:
// the folder controls are disabled and OK refuses any other folder. After a
// choice in the own folder (Private set) every later file dialog starts there.

#include "ui/main/form_base.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace voran {

// The modes of the dialog: the lowest set bit of DialogMode decides, and a
// value without any of these bits counts as a new name.
enum FileDialogMode : int {
    kFileNew = 1,
    kFileOpen = 2,
    kFileSaveAs = 4,
    kFilePick = 8,
    kFileManager1 = 16,
    kFileManager2 = 32,
    kFileManager3 = 64,
    kFilePickNoName = 128
};
int FileDialogModeOf(int dialogMode);

class frmLoad : public FormBase {
    Q_OBJECT
public:
    explicit frmLoad(QWidget* parent = nullptr);

    int mode() const { return mode_; }
    // The folder shown, ending with "/".
    const QString& folder() const { return folder_; }
    // Moves the folder list to an existing folder; false (nothing changes)
    // for a folder that cannot be reached.
    bool SetFolder(const QString& folder);

protected:
    void DescForm() override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void Ok();
    void RunFileManager();
    bool CheckFolderAllowed();
    void ShowFolderInTree();
    void KeepFolderInView();
    void FillFiles();
    void SelectFirstFile();
    void ShowFileName(int row);
    void FollowOptions();
    void ChoosePlace(int index);
    bool isManager() const { return mode_ >= kFileManager1 && mode_ <= kFileManager3; }
    bool hasNameBox() const { return mode_ == kFileNew || mode_ == kFileOpen || mode_ == kFileSaveAs; }
    QString ownFolder() const;
    QString sharedFolder() const;

    int mode_ = kFileNew;
    bool busy_ = false;
    bool ownFolderOnly_ = false;
    QString folder_;

    QLabel* Label1_[5] = {};
    QLineEdit* txtFileName_ = nullptr;
    QListWidget* File1_ = nullptr;
    QTreeView* Dir1_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QComboBox* Drive1_ = nullptr;
    QCheckBox* chkDefault_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QPushButton* Option1_ = nullptr;
    QPushButton* Option2_ = nullptr;
};

}  // namespace voran
