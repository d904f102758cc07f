#pragma once
// The program's style: the platform's own, except that a grid heading too
// wide for its column starts at the column's left edge and ends in an
// ellipsis, instead of losing both ends to a centred clip.

#include <QProxyStyle>

namespace voran {

class HeaderLabelStyle : public QProxyStyle {
public:
    // Over the style of that name (Qt's default style when empty).
    explicit HeaderLabelStyle(const QString& baseStyle = QString());

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Makes it the application's style, once.
void InstallHeaderLabelStyle();

}  // namespace voran
