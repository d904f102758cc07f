#pragma once
// The small dialog in which the administrator types a new password of a data
// source twice. Nothing stored is ever shown in it; OK with two different
// texts says so and keeps the dialog open.

#include <QDialog>

class QLineEdit;

namespace voran {

class SourcePasswordDialog : public QDialog {
    Q_OBJECT
public:
    SourcePasswordDialog(const QString& title, QWidget* parent = nullptr);

    QString password() const;

    void accept() override;

private:
    QLineEdit* txtPassword_ = nullptr;
    QLineEdit* txtRepeat_ = nullptr;
};

}  // namespace voran
