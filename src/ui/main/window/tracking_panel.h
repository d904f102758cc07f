#pragma once
// The component-tracking window: a small floating panel over the flowsheet
// with one option button per component of the task. Choosing a button
// colours the flowsheet by that component; the panel is dragged by its
// title and closed by its own button. The panel only shows and reports; the
// main window decides what choosing and closing do.

#include <QFrame>
#include <QList>
#include <QPoint>
#include <QString>

class QButtonGroup;
class QLabel;
class QRadioButton;
class QToolButton;

namespace voran {

struct ComponentList;

class ComponentTrackingPanel : public QFrame {
    Q_OBJECT
public:
    explicit ComponentTrackingPanel(QWidget* parent);

    // Title, tool tips and one option button per component ("&k name", so
    // that k is its access key), none selected; the panel takes the size of
    // its buttons.
    void fill(const ComponentList& components);

    int buttonCount() const { return int(buttons_.size()); }
    QRadioButton* button(int index) const;
    QLabel* title() const { return title_; }
    QToolButton* closeButton() const { return close_; }

    // The interaction mode from before the first component was chosen, as
    // text; empty while none was chosen.
    QString Tag;

signals:
    // The button of component index + 1 was chosen.
    void componentChosen(int index);
    void closeClicked();
    // A drag by the title ended.
    void dropped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* title_;
    QToolButton* close_;
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    QPoint grab_;
    bool dragging_ = false;
};

}  // namespace voran
