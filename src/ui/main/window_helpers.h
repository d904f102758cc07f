#pragma once
// Helpers that every window uses on itself: enabling its controls, redrawing
// it, placing it on the monitor of the main window, and the screen size.

#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

namespace voran {

// The object name of the main window, whose monitor dialogs are centred on.
inline constexpr const char* kMainWindowName = "frmGUI";
// The main window, the parent of the modal forms; nullptr when there is none.
QWidget* MainWindowWidget();

// The object name of element `index` of a control array: "name(index)".
QString IndexedName(const char* name, int index);

// The controls of a window: its descendant widgets that carry a name of
// their own (the widgets a form names), not the inner parts of composite
// widgets.
QList<QWidget*> FormControls(QWidget* window);

// Enables or disables every control of the window.
void EnableFormControls(QWidget* window, bool enabled);
// The same for the controls whose container is named `panel` (letter case
// ignored).
void EnableContainerControls(QWidget* window, const QString& panel, bool enabled);

// Puts the window's centre on the centre of the monitor that holds the centre
// of the main window; without a main window (or one off every monitor), centres
// it on the primary screen. Positions are not limited to the visible area.
void CenterForm(QWidget* window);
// The top-left position CenterForm gives a window of `size`.
QPoint CenteredFormPosition(const QSize& size);

// Redraws the window at once; nothing when there is none.
void RefreshForm(QWidget* window);
// Shows a changed mouse pointer (the hourglass of a long action) over the
// window at once, before the action starts; nothing when there is no window.
// Input of the user waits.
void RefreshFormCursor(QWidget* window);

// Size of the primary screen in twips (1/1440 inch).
double ScreenWidth();
double ScreenHeight();
// Twips per pixel of the primary screen.
double TwipsPerPixelX();
double TwipsPerPixelY();
// A length in twips as whole pixels of the primary screen.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);

// Closes the window, schedules its deletion and clears the reference.
void UnloadForm(QPointer<QWidget>& window);
template <class Form>
void UnloadForm(QPointer<Form>& window)
{
    QPointer<QWidget> w(window.data());
    UnloadForm(w);
    window = nullptr;
}

// The button column pctButtons of a dialog: OK and Cancel at the top, Help
// at the bottom, each at least 90 pixels wide. The caller places the column
// and chooses the default button.
struct ButtonColumn {
    QWidget* panel = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};
ButtonColumn MakeButtonColumn(QWidget* parent);

}  // namespace voran
