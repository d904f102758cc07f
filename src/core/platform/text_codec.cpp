#include "core/platform/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace voran {

namespace {

QString& codePage()
{
    static QString name = QStringLiteral("windows-1252");
    return name;
}

}  // namespace

QString DecodeFileText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder legacy(codePage().toLatin1().constData());
    if (legacy.isValid()) {
        text = legacy(bytes);
        if (!legacy.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

QByteArray EncodeFileText(const QString& text)
{
    return text.toUtf8();
}

void EncodeFileLine(QStringView text, QByteArray& out)
{
    if (!QtPrivate::isAscii(text)) {
        out = text.toUtf8();
        out.append("\r\n", 2);
        return;
    }
    // ASCII is its own UTF-8: one byte a character, into the storage kept.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    out.resize(text.size() + 2);
    char* const end = utf8.appendToBuffer(out.data(), text);
    end[0] = '\r';
    end[1] = '\n';
}

bool SetLegacyCodePage(const QString& name)
{
    QStringDecoder probe(name.toLatin1().constData());
    if (!probe.isValid())
        return false;
    codePage() = name;
    return true;
}

QString LegacyCodePage()
{
    return codePage();
}

}  // namespace voran
