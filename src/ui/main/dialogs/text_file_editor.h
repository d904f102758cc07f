#pragma once
// A window that edits a small text file in place: the task's comment file
// when the desktop has no editor for text files. Save writes the text back
// (CR LF lines, the file replaced only when the whole text was written) and
// closes the window; Cancel and the close box leave the file as it was.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace voran {

class TextFileEditor : public QDialog {
    Q_OBJECT
public:
    TextFileEditor(const QString& path, const QString& title, QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return text_; }
    // Writes the text to the file; on failure a box names the file, the
    // window stays open and false is returned.
    bool Save();

private:
    QString path_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// The file's lines as the editor shows them, and the editor's text as the
// lines it writes: the one undoes the other.
QString TextOfFileLines(const QStringList& lines);
QStringList FileLinesOfText(const QString& text);

// Shows the editor modally on the file; true when the text was saved.
bool EditTextFileInWindow(const QString& path, const QString& title, QWidget* parent);

}  // namespace voran
