/*
 * Turns a component list into a column of radio buttons in a raised child frame, and mouse events
 * on the title label into moves of that frame. The constructor makes the title, close button and
 * button group once and leaves the panel hidden. Each fill() replaces the radio buttons and fits
 * the frame to them, but showing it is left to the caller. Choices and closing go out as signals,
 * and a drag keeps its grab point and flag between the filtered events.
 */
#include "ui/main/window/tracking_panel.h"

#include "core/messages/messages.h"
#include "core/task/task.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace voran {

namespace {

constexpr int kMargin = 4;
// The room below the last button and between the title and the close button.
constexpr int kGap = 15;

}  // namespace

ComponentTrackingPanel::ComponentTrackingPanel(QWidget* parent)
    : QFrame(parent), title_(new QLabel(this)), close_(new QToolButton(this)), group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("pctDesc1"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    title_->setObjectName(QStringLiteral("lblHeader1"));
    title_->setCursor(Qt::SizeAllCursor);
    title_->installEventFilter(this);
    close_->setObjectName(QStringLiteral("cmdCloseDesc1"));
    close_->setText(QStringLiteral("X"));
    close_->setAutoRaise(true);
    connect(close_, &QToolButton::clicked, this, &ComponentTrackingPanel::closeClicked);
    // idClicked follows clicks, not setChecked(), so clearing the marks in fill() reports no
    // choice.
    connect(group_, &QButtonGroup::idClicked, this, &ComponentTrackingPanel::componentChosen);
    hide();
}

QRadioButton* ComponentTrackingPanel::button(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void ComponentTrackingPanel::fill(const ComponentList& components)
{
    // A label without a buddy would show the ampersand of the text literally.
    title_->setText(GetText(2285).remove(QLatin1Char('&')) + QLatin1Char(':'));
    title_->setToolTip(QStringLiteral("Drag and drop"));
    close_->setToolTip(QStringLiteral("Close"));
    // Deleting a button also takes it out of group_. Pointers obtained earlier from button() are
    // invalid from here on.
    qDeleteAll(buttons_);
    buttons_.clear();

    title_->adjustSize();
    title_->move(kMargin, kMargin);
    // bottom() is the last row inside the rectangle: a title at y 4 with height 16 gives 19, so
    // the next free row is 20.
    int bottom = title_->geometry().bottom() + 1;
    int right = title_->geometry().right() + 1;
    // Components count from 1, ids and object names from 0: component 1 becomes optComp(0).
    for (int c = 1; c <= components.Count; ++c) {
        auto* b = new QRadioButton(this);
        b->setObjectName(QStringLiteral("optComp(%1)").arg(c - 1));
        // The number is the access key: Alt and the digit choose the component.
        b->setText(QStringLiteral("&%1 ").arg(c) + ValueAt(components.Name, c));
        const QString databaseName = ValueAt(components.DatabaseName, c).trimmed();
        const QString description = ValueAt(components.Description, c).trimmed();
        b->setToolTip(!databaseName.isEmpty() ? databaseName + QLatin1Char(' ')
                      : !description.isEmpty() ? description + QLatin1Char(' ')
                                               : QString());
        b->adjustSize();
        b->move(kMargin, bottom);
        // A child added to a visible parent stays hidden until it is shown.
        b->show();
        bottom = b->geometry().bottom() + 1;
        right = std::max(right, b->geometry().right() + 1);
        group_->addButton(b, c - 1);
        buttons_.append(b);
    }
    // None is selected: the first choice is the user's.
    group_->setExclusive(false);
    // An exclusive group would refuse to uncheck its checked button.
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);

    // The close button stands beside the title, and beyond the widest name
    // so that no name is cut.
    close_->adjustSize();
    // With the title ending at 64 and the widest name at 120, this is max(79, 124) = 124.
    close_->move(std::max(title_->geometry().right() + 1 + kGap, right + kMargin), kMargin);
    resize(close_->geometry().right() + 1 + kMargin, bottom + kGap);
}

bool ComponentTrackingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != title_)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        // Where the panel was taken, so that it keeps that point under the pointer.
        grab_ = title_->mapTo(this, e->position().toPoint());
        dragging_ = true;
        raise();
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_) {
            auto* e = static_cast<QMouseEvent*>(event);
            // A panel at (100, 50) grabbed at (10, 8), with the pointer now at (15, 8) inside it,
            // moves to (115, 58) - (10, 8) = (105, 50).
            move(mapToParent(title_->mapTo(this, e->position().toPoint())) - grab_);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            dragging_ = false;
            emit dropped();
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace voran
