#pragma once
// The progress window frmRun of a batch solve: a small frameless window on top
// of the others, transparent for the mouse, that names the task being solved
// and counts the time since it opened.

#include "ui/main/form_base.h"

#include <QElapsedTimer>

#include <functional>

class QLabel;
class QTimer;

namespace voran {

// The time text of the window: FormatDuration of the elapsed seconds (kept to
// four decimals) without its leading zero groups, so that 0.25 s reads
// "00.250", 75 s "01:15" and 3605 s "01:00:05.0".
QString RunProgressTimeText(double seconds);

class frmRun : public FormBase {
    Q_OBJECT
public:
    explicit frmRun(const QString& taskName, QWidget* parent = nullptr);

    // Where the elapsed seconds come from (tests); a QElapsedTimer started at load
    // unless set.
    void setElapsedSource(std::function<double()> source) { elapsed_ = std::move(source); }
    // Shows the elapsed time now (the timer does it every 100 ms).
    void Tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QElapsedTimer clock_;
    std::function<double()> elapsed_;
};

// Opens the progress window of the solve of a task; closes it again.
void ShowRunProgress(const QString& taskName);
void CloseRunProgress();

}  // namespace voran
