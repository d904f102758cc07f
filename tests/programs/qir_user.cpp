// The what-if application as a user meets it: the program's own entry, under
// a name that holds "qir", with a user who looks at the windows and answers
// them. Each thing the user meets becomes one line on standard output:
//   dialog <form>      a modal form of the program (cancelled at once)
//   message <title>|<text>   a message box (its preselected button taken)
//   window modal=<0|1> rank=<Full|Limited> task=<name> enabled=<buttons> login=<0|1>
//                      the what-if window as it first shows
// On the window the user presses Start and, after its answer, Finish; with
// VORAN_QIR_USER_STARTS set to n, Start n times, each after the last answer
// (a queries window is left by Give up).
#include "startup/startup.h"
#include "ui/main/window/program_start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

enum class Step { WaitingForWindow, StartPressed, Answered, FinishPressed };
Step gStep = Step::WaitingForWindow;
int gStartsLeft = 1;

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QWidget* shownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void press(QWidget* window, const char* button)
{
    QTimer::singleShot(0, window, [window, button] {
        if (auto* b = window->findChild<QPushButton*>(QLatin1String(button)))
            b->click();
    });
}

void describe(QWidget* window)
{
    QStringList enabled;
    for (const char* name : {"cmdTask", "cmdAllTask", "cmdVari", "cmdData", "cmdInputs", "cmdOutputs", "cmdCalc"})
        if (auto* b = window->findChild<QPushButton*>(QLatin1String(name)); b && b->isEnabled())
            enabled << QLatin1String(name);
    const auto text = [window](const char* name) {
        const auto* l = window->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QString();
    };
    const auto* login = window->findChild<QPushButton*>(QStringLiteral("imgLogin"));
    say(QStringLiteral("window modal=%1 rank=%2 task=%3 enabled=%4 login=%5")
            .arg(window->isModal() ? 1 : 0)
            .arg(text("lblRank"), text("lblTask"), enabled.join(u','))
            .arg(login && !login->isHidden() ? 1 : 0));
}

// What the user does next, looked at every 50 ms.
void look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        say(QStringLiteral("message ") + box->windowTitle() + u'|' + box->text());
        if (gStep == Step::StartPressed)
            gStep = Step::Answered;
        if (QPushButton* b = box->defaultButton())
            b->click();
        else
            box->reject();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->objectName() != QLatin1String("frmQiR")) {
        say(QStringLiteral("dialog ") + dialog->objectName());
        if (gStep == Step::StartPressed)
            gStep = Step::Answered;
        // The queries window is left by its Give up.
        auto* giveUp = dialog->objectName() == QLatin1String("frmQiR3")
                           ? dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))
                           : nullptr;
        if (giveUp)
            giveUp->click();
        else
            dialog->reject();
        return;
    }
    QWidget* window = shownWindow("frmQiR");
    if (!window)
        return;
    if (gStep == Step::WaitingForWindow) {
        describe(window);
        gStep = Step::StartPressed;
        --gStartsLeft;
        press(window, "cmdCalc");
    } else if (gStep == Step::Answered && gStartsLeft > 0) {
        gStep = Step::StartPressed;
        --gStartsLeft;
        press(window, "cmdCalc");
    } else if (gStep == Step::Answered) {
        gStep = Step::FinishPressed;
        press(window, "cmdClose");
    }
}

// Runs when the program makes its application object.
void startUser()
{
    if (const int starts = qEnvironmentVariableIntValue("VORAN_QIR_USER_STARTS"); starts > 0)
        gStartsLeft = starts;
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, look);
    timer->start(50);
}

}  // namespace

int main(int argc, char* argv[])
{
    qAddPreRoutine(startUser);
    voran::InstallMainWindow();
    return voran::Main(argc, argv);
}
