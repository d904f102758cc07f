#pragma once
// The about boxes: frmAbout of the main program and frmQiRAbout of the
// what-if application. They show the program, its version and the date of the
// executable, and the maker's lines from section [ABOUT] of the program
// configuration (LINE1 to LINE5, EMAIL, WEB); an empty line is not shown. A
// click on the e-mail line writes a message, on the web line opens the site.

#include "ui/main/form_base.h"

class QLabel;
class QPushButton;

namespace voran {

// What the about box shows of one application.
struct AboutTexts {
    QString title;        // "VORAN" or "QIR"
    QString description;  // the line under the title
    int helpContextId = 0;
};

class AboutForm : public FormBase {
    Q_OBJECT
public:
    AboutForm(const QString& formName, const AboutTexts& texts, QWidget* parent = nullptr);

    // The date shown: the executable's, or today's when it is not found.
    static QString ProgramFileDate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLine(const QString& name, const QString& text);
    QString email_;
    QString web_;
};

// The about box of the main program.
class frmAbout : public AboutForm {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};

// The about box of the what-if application.
class frmQiRAbout : public AboutForm {
    Q_OBJECT
public:
    explicit frmQiRAbout(QWidget* parent = nullptr);
};

}  // namespace voran
