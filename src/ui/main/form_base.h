#pragma once
// The one base of every window of the program. On load a form takes the key
// preview, the configured font, the common button captions and its own texts
// (DescForm), stamps its help context and is centred on the monitor of the
// main window; F1 released anywhere on it and its Help button open its help
// topic (ShowFormHelp). Font and help are hooks that the languages and help
// library installs; until then the font stays the application's and Help
// sounds the signal, as with no help file.

#include <QDialog>

#include <functional>

class QAbstractButton;

namespace voran {

// The form's help context id (0 when it has none).
void SetHelpContextId(QWidget* form, int contextId);
int HelpContextId(const QWidget* form);

// Opens the help topic of the form's help context.
void ShowFormHelp(QWidget* form);
// Applies the configured character set and font to the form and its controls.
void ApplyFormFont(QWidget* form);

using FormHook = std::function<void(QWidget* form)>;
// Installs the help and font bodies; an empty hook restores the defaults.
void setFormHelpHandler(FormHook handler);
void setFormFontHandler(FormHook handler);

// The common captions of the dialogs (the login's set, or the language texts
// while nobody is logged in).
QString CommonOkCaption();
QString CommonCancelCaption();
QString CommonHelpCaption();
QString CommonDeleteCaption();

class FormBase : public QDialog {
    Q_OBJECT
public:
    // The form's name becomes its object name, by which the program opens it.
    explicit FormBase(const QString& formName, QWidget* parent = nullptr);

    // True when the form handles the help key itself (gKeyPreview at load).
    bool keyPreview() const { return keyPreview_; }

protected:
    // The common steps of loading, called by a form at the end of building
    // its controls: key preview, font, the common captions of the buttons
    // named cmdOK, cmdCancel and cmdHelp, DescForm and the help context.
    void LoadForm(int helpContextId);
    // Sets the form's captions, labels and tool tips from the language texts.
    virtual void DescForm() {}

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPreview_ = false;
    bool centred_ = false;
};

}  // namespace voran
