#include "ui/main/header_label_style.h"

#include <QApplication>
#include <QStyleOptionHeader>

#include <algorithm>

namespace voran {

HeaderLabelStyle::HeaderLabelStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void HeaderLabelStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const auto* header = element == CE_HeaderLabel ? qstyleoption_cast<const QStyleOptionHeader*>(option) : nullptr;
    if (!header || header->text.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const int room = header->rect.width() - (header->icon.isNull() ? 0 : header->rect.height());
    if (header->fontMetrics.horizontalAdvance(header->text) <= room) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionHeader fitted = *header;
    fitted.textAlignment = (header->textAlignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    fitted.text = header->fontMetrics.elidedText(header->text, Qt::ElideRight, std::max(room, 0));
    QProxyStyle::drawControl(element, &fitted, painter, widget);
}

void InstallHeaderLabelStyle()
{
    if (dynamic_cast<HeaderLabelStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new HeaderLabelStyle(QApplication::style()->name()));
}

}  // namespace voran
