#include "core/util/echoed_text.h"

namespace voran {

QString EchoedText(const QString& text)
{
    QString shown = text.left(kEchoedTextLength);
    for (QChar& c : shown)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    if (text.size() <= kEchoedTextLength)
        return shown;
    return shown + QStringLiteral("\u2026 (%1 characters)").arg(text.size());
}

QString PrintedText(const QString& text, int width)
{
    if (width < 1 || text.size() <= width)
        return text;
    return text.left(width - 1) + QChar(0x2026);
}

}  // namespace voran
