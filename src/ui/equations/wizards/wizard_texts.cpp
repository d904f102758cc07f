#include "ui/equations/wizards/wizard_texts.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "ui/equations/ude/concentration_limit_dialog.h"

#include <QRegularExpression>

namespace voran {

namespace {

QString Token(const QString& kind, const QString& content)
{
    return u'[' + kind + u'<' + content + QStringLiteral(">]");
}

}  // namespace

QString HtcEquationText(const QString& stream, const QString& htc, double area, const QString& hotIn,
                        const QString& hotOut, const QString& coldIn, const QString& coldOut, int passes,
                        bool arithmetic)
{
    const QString mean = arithmetic ? QStringLiteral("AMTD") : QStringLiteral("LMTD2");
    const QString temperatures =
        QStringList {hotIn, hotOut, coldIn, coldOut, QString::number(passes)}.join(u':');
    return Token(QStringLiteral("S"), stream) + u'-' + Token(QStringLiteral("V"), htc) + u'*'
        + EquationNumberText(area) + u'*' + Token(mean, temperatures);
}

QString SteamStateToken(const SteamSide& side)
{
    QString base = QStringLiteral("H2O");
    QString t = side.t;
    QString p = side.p;
    QString x = side.x;
    switch (side.method) {
    case 0: t.clear(); break;
    case 1: p.clear(); break;
    case 2:
        // H2O(T,P), the third enthalpy method, keeps the wetness it is given
        // (its two-phase use).
        EnsurePropertyMethods();
        if (side.methodName.compare(gMethodsF2.Names.value(3), Qt::CaseInsensitive) != 0)
            x.clear();
        break;
    case 3: base = QStringLiteral("H2OL"); x.clear(); break;
    case 4: base = QStringLiteral("H2OV"); x.clear(); break;
    default: break;
    }
    return Token(QStringLiteral("F"), QStringList {base, t, p, x}.join(u':'));
}

QString TurbineEfficiencyText(int page, const QString& efficiency, const SteamSide& in, const SteamSide& out,
                              const QString& idealT, const QString& idealX)
{
    QString arguments = SteamStateToken(in) + u';' + SteamStateToken(out);
    if (page == 2) {
        if (!idealT.isEmpty())
            arguments += u';' + Token(QStringLiteral("T"), idealT);
        if (!idealX.isEmpty())
            arguments += u';' + Token(QStringLiteral("X"), idealX);
    }
    const QString iee = QStringLiteral("[IEE(") + arguments + QStringLiteral(")]");
    return page == 2 ? iee : Token(QStringLiteral("V"), efficiency) + u'-' + iee;
}

QString StodolaText(int page, const QString& stream, const QString& parameter, const QString& tIn,
                    const QString& pIn, const QString& pOut)
{
    const QString pi = Token(QStringLiteral("P"), pIn);
    const QString po = Token(QStringLiteral("P"), pOut);
    const QString core = QStringLiteral("Sqr(") + pi + u'*' + pi + u'-' + po + u'*' + po + QStringLiteral(")/Sqr(")
        + Token(QStringLiteral("T"), tIn) + u')';
    const QString flow = Token(QStringLiteral("S"), stream);
    const QString k = Token(QStringLiteral("V"), parameter);
    switch (page) {
    case 0: return k + u'*' + core;
    case 2:
        // The parameter is the flow over the whole law: K = S * Sqr(Ti) / Sqr(...).
        return flow + QStringLiteral("/(") + core + u')';
    default: return flow + u'-' + k + u'*' + core;
    }
}

double ConcentrationUnitFactor(const QString& unit)
{
    const QString u = unit.trimmed().toUpper();
    if (u == QLatin1String("%"))
        return 0.01;
    if (u == QLatin1String("%/100"))
        return 1;
    if (u == QLatin1String("PPT"))
        return 0.001;
    if (u == QLatin1String("PPM"))
        return 0.000001;
    return 0;
}

QString EquationNumberText(double value)
{
    return PlainDecimalText(value);
}

bool IsComponentFixedAtZero(int stream, int component)
{
    const ComponentList& c = gTask.Components;
    return c.ConcType.At(stream, component).trimmed().toUpper() == QLatin1String("F")
        && IsNearZero(c.ConcMeasured.At(stream, component));
}

QString ConcentrationEquation(bool dry, int stream, int component, int auxiliary, const QString& unit, int& missing)
{
    const TaskModel& t = gTask;
    const int m = ValueAt(t.Master, stream) > 0 ? ValueAt(t.Master, stream) : stream;
    const int basis = ValueAt(t.ConcBasis, m);
    const QString head = Token(QStringLiteral("V"), QString::number(auxiliary)) + u'*'
        + EquationNumberText(ConcentrationUnitFactor(unit));
    const int water = FindTaskComponent(QStringLiteral("Water"));
    const int steam = FindTaskComponent(QStringLiteral("Steam"));
    missing = 0;
    QString sum;
    QString k;
    QString wet;
    if (basis == 0 || basis == 1) {
        for (int i = 1; i <= t.Components.Count; ++i) {
            if (IsComponentFixedAtZero(m, i))
                continue;
            QString term = Token(QStringLiteral("C"), QString::number(m) + u':' + QString::number(i));
            if (basis == 0) {
                const double mw = ValueAt(t.Components.MolarMass, i);
                if (!(mw > 0)) {
                    ++missing;
                    continue;
                }
                term += u'/' + EquationNumberText(mw);
            }
            sum += term + u'+';
            if (i == component)
                k = u'(' + term + u')';
            else if (i == water || i == steam)
                wet += term + u'+';
        }
    }
    if (missing > 0)
        return head;
    if (!sum.isEmpty())
        sum = u'(' + sum + QStringLiteral("0)");
    if (k.isEmpty())
        k = QStringLiteral("(0)");
    // Without a water or steam term the dry total is the total.
    wet = wet.isEmpty() ? QStringLiteral("0") : u'(' + wet + QStringLiteral("0)");
    if (dry)
        return head + u'-' + k + QStringLiteral("/(") + sum + u'-' + wet + u')';
    return head + u'-' + k + QStringLiteral("/(") + sum + u')';
}

QString AvgtReferenceText(const QString& source, const QString& tags, const QString& units, const QString& error,
                          const QString& last)
{
    const QStringList parts {source.trimmed(), tags.trimmed(), units.trimmed(), error.trimmed(), last.trimmed()};
    QString text = QStringLiteral("[AVGT([") + parts.join(QStringLiteral("]:[")) + QStringLiteral("])]");
    text.remove(QStringLiteral("[]"));
    return text;
}

bool IsAvgtErrorText(const QString& text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return true;
    if (s.endsWith(u'%'))
        s.chop(1);
    static const QRegularExpression number(QStringLiteral("^[+]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    return number.match(s).hasMatch();
}

}  // namespace voran
