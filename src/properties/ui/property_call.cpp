#include "properties/ui/property_call.h"

#include "core/task/task.h"

namespace voran {

namespace {

const PropertyMethodCatalogue& catalogueOf(PropertyCallKind kind)
{
    EnsurePropertyMethods();
    switch (kind) {
    case PropertyCallKind::Enthalpy:
        return gMethodsF2;
    case PropertyCallKind::Entropy:
        return gMethodsF4;
    case PropertyCallKind::Density:
        break;
    }
    return gMethodsF3;
}

int positionIn(const PropertyMethodCatalogue& methods, const QString& text)
{
    for (int i = 1; i <= methods.Count; ++i)
        if (methods.Names.value(i).compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(u':');
}

}  // namespace

PickCode PropertyCallPickKind(PropertyCallKind kind)
{
    switch (kind) {
    case PropertyCallKind::Enthalpy:
        return PickCode::EM;
    case PropertyCallKind::Entropy:
        return PickCode::F4;
    case PropertyCallKind::Density:
        break;
    }
    return PickCode::PM;
}

PropertyCallMethod ClassifyPropertyMethod(PropertyCallKind kind, const QString& methodText)
{
    PropertyCallMethod m;
    m.text = methodText.trimmed();
    if (m.text.isEmpty())
        return m;
    const int open = int(m.text.indexOf(u'('));
    const int close = int(m.text.indexOf(u')', open + 1));
    m.name = open < 0 ? m.text : m.text.left(open).trimmed();
    m.arguments = open >= 0 && close > open ? m.text.mid(open + 1, close - open - 1) : QString();
    // A heat function of that name comes before a built-in method.
    if (kind == PropertyCallKind::Enthalpy && FindVariableIndex(Kind::F, m.text) > 0) {
        m.callKind = QStringLiteral("EM");
        m.name = m.text;
        m.temperature = true;
        return m;
    }
    m.position = positionIn(catalogueOf(kind), m.text);
    const bool water = m.position >= 1 && m.position <= 5;
    switch (kind) {
    case PropertyCallKind::Enthalpy:
        m.callKind = water ? QStringLiteral("F") : QStringLiteral("F2");
        break;
    case PropertyCallKind::Density:
        m.callKind = water ? QStringLiteral("WD") + QString::number(m.position) : QStringLiteral("D");
        break;
    case PropertyCallKind::Entropy:
        // An entropy method must be one of the list.
        if (m.position == 0)
            return m;
        m.callKind = water ? QStringLiteral("WE") + QString::number(m.position) : QStringLiteral("NWE");
        break;
    }
    m.stream = m.position > 5;
    m.temperature = m.arguments.contains(u'T');
    m.pressure = m.arguments.contains(u'P');
    m.wetness = m.arguments.contains(u'X') || m.position == 3;
    m.optionalWetness = m.position == 3;
    return m;
}

int MissingPropertyCallField(const PropertyCallMethod& m, const PropertyCallFields& f)
{
    if (m.callKind.isEmpty())
        return 255;
    if (m.stream && f.stream.isEmpty())
        return 59;
    if (m.temperature && f.temperature.isEmpty())
        return 256;
    if (m.pressure && f.pressure.isEmpty())
        return 257;
    if (m.wetness && !m.optionalWetness && f.wetness.isEmpty())
        return 254;
    return 0;
}

QString BuildPropertyCall(PropertyCallKind kind, const PropertyCallMethod& m, const PropertyCallFields& f)
{
    if (m.callKind.isEmpty())
        return QString();
    // Fields the method does not use stay empty.
    const QString s = m.stream ? f.stream : QString();
    QString t = m.temperature ? f.temperature : QString();
    QString p = m.pressure ? f.pressure : QString();
    QString x = m.wetness ? f.wetness : QString();
    const QString open = u'[' + m.callKind + u'<';
    const QString close = QStringLiteral(">]");
    if (m.callKind == QLatin1String("EM"))
        return open + joined({m.name, t}) + close;
    const int pos = m.position;
    if (kind == PropertyCallKind::Enthalpy) {
        if (pos >= 1 && pos <= 5) {
            if (pos == 1)
                t.clear();
            if (pos == 2)
                p.clear();
            if (pos >= 4)
                x.clear();
            return open + joined({m.name, t, p, x}) + close;
        }
        // Component methods: no wetness; IG(T) and BRINE(T) take no pressure.
        if (pos == 8 || pos == 10)
            p.clear();
        return open + joined({s, m.name, t, p, QString()}) + close;
    }
    if (pos >= 1 && pos <= 5) {
        switch (pos) {
        case 1:
            return open + joined({p, x}) + close;
        case 2:
            return open + joined({t, x}) + close;
        case 3:
            return open + joined({t, p}) + (x.isEmpty() ? QString() : u':' + x) + close;
        default:
            return open + joined({t, p}) + close;
        }
    }
    if (kind == PropertyCallKind::Entropy)
        return open + joined({s, m.name, t, p, QString()}) + close;
    // Density by component method: no wetness; BRINE(T) takes no pressure.
    if (pos == 16)
        p.clear();
    return open + joined({s, m.name, t, p, QString()}) + close;
}

}  // namespace voran
