#include "equations/language/method_names.h"

#include "core/task/task.h"
#include "equations/language/equation_tokens.h"

namespace voran {

namespace {

const PropertyMethodCatalogue* Catalogue(MethodCatalogue which)
{
    EnsurePropertyMethods();
    switch (which) {
    case MethodCatalogue::Water: return &gWaterMethods;
    case MethodCatalogue::F2: return &gMethodsF2;
    case MethodCatalogue::F3: return &gMethodsF3;
    case MethodCatalogue::F4: return &gMethodsF4;
    case MethodCatalogue::None: break;
    }
    return nullptr;
}

QString NameAt(const PropertyMethodCatalogue& c, int k)
{
    return k >= 1 && k <= c.Count && k < c.Names.size() ? c.Names.at(k).trimmed().toUpper() : QString();
}

QString ShortName(const QString& name)
{
    const qsizetype open = name.indexOf(QLatin1Char('('));
    return open < 0 ? name : name.left(open);
}

// "TP" for "H2O(T,P)".
QString Letters(const QString& name)
{
    const qsizetype open = name.indexOf(QLatin1Char('('));
    if (open < 0)
        return QString();
    QString inner = name.mid(open + 1);
    inner.remove(QLatin1Char(')'));
    inner.remove(QLatin1Char(','));
    return inner.trimmed();
}

bool HasParameterList(const QString& name, qsizetype from)
{
    const qsizetype open = name.indexOf(QLatin1Char('('), from);
    return open >= 0 && name.endsWith(QLatin1Char(')'));
}

int FindByShortAndLetters(const PropertyMethodCatalogue& c, const QString& shortName, const QString& letters)
{
    for (int k = 1; k <= c.Count; ++k) {
        const QString n = NameAt(c, k);
        if (!n.isEmpty() && ShortName(n) == shortName && Letters(n) == letters)
            return k;
    }
    return 0;
}

int FindInCatalogue(const PropertyMethodCatalogue& c, const QString& typed)
{
    const QString name = typed.trimmed().toUpper();
    for (int k = 1; k <= c.Count; ++k)
        if (!name.isEmpty() && NameAt(c, k) == name)
            return k;
    if (!name.contains(QLatin1Char('('))) {
        for (int k = 1; k <= c.Count; ++k) {
            const QString n = NameAt(c, k);
            if (n.startsWith(name) && HasParameterList(n, name.size()))
                return k;
        }
    }
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        return FindByShortAndLetters(c, name.left(slash), name.mid(slash + 1));
    return 0;
}

}  // namespace

int MethodFromDisplay(MethodCatalogue catalogue, const QString& name)
{
    if (name.trimmed().isEmpty())
        return 0;
    const PropertyMethodCatalogue* c = Catalogue(catalogue);
    const int k = c ? FindInCatalogue(*c, name) : 0;
    return k > 0 ? k : -1;
}

QString MethodToDisplay(MethodCatalogue catalogue, int k)
{
    const PropertyMethodCatalogue* c = Catalogue(catalogue);
    const QString name = c ? NameAt(*c, k) : QString();
    if (name.isEmpty())
        return QString();
    const QString shortName = ShortName(name);
    if (FindInCatalogue(*c, shortName) == k)
        return shortName;
    return shortName + QLatin1Char('/') + Letters(name);
}

int WaterMethodFromDisplay(const QString& name, const QStringList& variableNames)
{
    const PropertyMethodCatalogue* c = Catalogue(MethodCatalogue::Water);
    const QString typed = name.trimmed().toUpper();
    if (typed.isEmpty())
        return 0;
    const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        return FindByShortAndLetters(*c, typed.left(slash), typed.mid(slash + 1));
    static const char kLetters[] = {'T', 'P', 'X'};
    QStringList letters;
    for (int j = 0; j < 3; ++j) {
        const QString v = variableNames.value(j).trimmed();
        if (!v.isEmpty() && v != QLatin1String("0"))
            letters.append(QString(QLatin1Char(kLetters[j])));
    }
    const QString full = typed + QLatin1Char('(') + letters.mid(0, 2).join(QLatin1Char(',')) + QLatin1Char(')');
    for (int k = 1; k <= c->Count; ++k)
        if (NameAt(*c, k) == full)
            return k;
    return 0;
}

QString WaterMethodToDisplay(const QString& storedPart, const std::function<QString(int j)>& displayed)
{
    int m = 0;
    if (!ParsePartNumber(storedPart, m))
        return storedPart;
    m = std::abs(m);
    const PropertyMethodCatalogue* c = Catalogue(MethodCatalogue::Water);
    const QString name = NameAt(*c, m);
    if (name.isEmpty())
        return QString();
    const QString shortName = ShortName(name);
    if (WaterMethodFromDisplay(shortName, {displayed(1), displayed(2), displayed(3)}) == m)
        return shortName;
    return shortName + QLatin1Char('/') + Letters(name);
}

}  // namespace voran
