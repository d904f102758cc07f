/*
 * Prepares text for logs and listings by cutting it and by replacing control characters with
 * visible codes. EchoedText cuts first, so the later steps handle at most 200 characters however
 * long the input is.
 */
#include "core/util/echoed_text.h"

#include <algorithm>

namespace voran {

namespace {

bool isShownAsCode(char16_t c)
{
    if (c == u'\t' || c == u'\r' || c == u'\n')
        return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

QString ShownControlCharacters(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isShownAsCode(c.unicode()); }))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isShownAsCode(c.unicode()))
            shown += QStringLiteral("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

QString EchoedText(const QString& text)
{
    // Codes are put in after the cut, so the shown text can exceed 200 characters: one control
    // character becomes four.
    QString shown = text.left(kEchoedTextLength);
    for (QChar& c : shown)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    shown = ShownControlCharacters(shown);
    if (text.size() <= kEchoedTextLength)
        return shown;
    return shown + QStringLiteral("\u2026 (%1 characters)").arg(text.size());
}

QString PrintedText(const QString& text, int width)
{
    if (width < 1 || text.size() <= width)
        return text;
    // One place is kept for the ellipsis: "abcdefg" at width 5 gives "abcd…".
    return text.left(width - 1) + QChar(0x2026);
}

}  // namespace voran
