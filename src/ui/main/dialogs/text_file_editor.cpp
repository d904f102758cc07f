#include "ui/main/dialogs/text_file_editor.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "ui/main/form_base.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

QString TextOfFileLines(const QStringList& lines)
{
    // A file without lines reads as one empty line: an empty text.
    return lines.size() == 1 && lines[0].isEmpty() ? QString() : lines.join(QLatin1Char('\n'));
}

QStringList FileLinesOfText(const QString& text)
{
    // Every line the box shows is a line of the file, an empty last one too,
    // so that a text saved unchanged leaves the file as it was.
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return plain.split(QLatin1Char('\n'));
}

TextFileEditor::TextFileEditor(const QString& path, const QString& title, QWidget* parent)
    : QDialog(parent), path_(path)
{
    setObjectName(QStringLiteral("frmTextEdit"));
    setWindowTitle(title);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("txtText"));
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(TextOfFileLines(ReadLinesFromFile(path)));
    cmdSave_ = new QPushButton(GetText(624), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdSave_->setAutoDefault(false);
    cmdCancel_ = new QPushButton(CommonCancelCaption(), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    connect(cmdSave_, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 480);
    text_->setFocus();
}

bool TextFileEditor::Save()
{
    if (WriteLinesToFile(path_, FileLinesOfText(text_->toPlainText())))
        return true;
    ShowError(GetText(9424) + QStringLiteral("\n") + path_, windowTitle());
    return false;
}

bool EditTextFileInWindow(const QString& path, const QString& title, QWidget* parent)
{
    TextFileEditor editor(path, title, parent);
    return editor.exec() == QDialog::Accepted;
}

}  // namespace voran
