#include "properties/vle/vle_parameters.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr double kRT25 = 2478968.175;        // J/kmol, 8314.5 x 298.15
constexpr double kCalorie = 4.1868;          // J/cal
constexpr double kMmHg = 101325.0 / 760.0;   // Pa

// The cells of a sheet by column name (first row), trimmed texts.
class SheetColumns {
public:
    explicit SheetColumns(const XlsxSheet& sheet)
    {
        if (!sheet.rows.isEmpty())
            for (const QVariant& v : sheet.rows.first())
                names_ << v.toString().trimmed().toUpper();
    }
    bool has(const char* name) const { return names_.contains(QString::fromLatin1(name).toUpper()); }
    QString text(const QVariantList& row, const char* name) const
    {
        const int k = int(names_.indexOf(QString::fromLatin1(name).toUpper()));
        if (k < 0 || k >= row.size() || row[k].isNull())
            return QString();
        const QVariant& v = row[k];
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 17);
        return v.toString().trimmed();
    }

private:
    QStringList names_;
};

bool readSheet(const QString& path, const QString& sheetName, const QStringList& columns, XlsxSheet& sheet)
{
    QString error;
    if (!ReadXlsxSheet(path, sheetName, sheet, &error)) {
        WriteDebugLog({QStringLiteral("Vapour-liquid parameters: ") + path + QStringLiteral(": ") + error});
        return false;
    }
    const SheetColumns cols(sheet);
    for (const QString& c : columns) {
        if (!cols.has(c.toLatin1().constData())) {
            WriteDebugLog({QStringLiteral("Vapour-liquid parameters: ") + path + QStringLiteral(": no column ") + c});
            return false;
        }
    }
    return true;
}

int findName(const QString& text, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Empty texts sort first, then numbers by value.
bool numberBefore(double a, double b)
{
    const bool ea = a == kVleMissing, eb = b == kVleMissing;
    if (ea != eb)
        return ea;
    return a < b;
}

double number(const QString& text)
{
    double v = 0;
    return TryParseNumber(text, v) ? v : 0.0;
}

struct PairRow {
    double L12 = 0, L21 = 0, key = 0;
};

void interpolate(const QList<PairRow>& rows, double at, double& L12, double& L21)
{
    if (at <= rows.first().key) {
        L12 = rows.first().L12;
        L21 = rows.first().L21;
        return;
    }
    if (at >= rows.last().key) {
        L12 = rows.last().L12;
        L21 = rows.last().L21;
        return;
    }
    int k = 1;
    while (k < rows.size() - 1 && at > rows[k].key)
        ++k;
    const PairRow& a = rows[k - 1];
    const PairRow& b = rows[k];
    L12 = InterpolateLinear(a.L12, b.L12, a.key, b.key, at);
    L21 = InterpolateLinear(a.L21, b.L21, a.key, b.key, at);
}

}  // namespace

const ChaoSeaderRow* ChaoSeaderTable::find(const QString& name) const
{
    for (const ChaoSeaderRow& row : Rows)
        if (row.ComponentName.compare(name, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

int LoadWilsonTable(const QString& path, const QStringList& componentNames, WilsonTable& table)
{
    table = WilsonTable {};
    table.Loaded = true;
    if (!FileExists(path))
        return 0;
    XlsxSheet sheet;
    if (!readSheet(path, QStringLiteral("Wilson"), {"ID1", "ID2", "L12", "L21", "T", "P"}, sheet))
        return kVleErrorWorkbook;
    const SheetColumns cols(sheet);
    for (int r = 1; r < sheet.rows.size(); ++r) {
        const QVariantList& row = sheet.rows[r];
        const int i = findName(cols.text(row, "ID1"), componentNames);
        const int j = findName(cols.text(row, "ID2"), componentNames);
        WilsonRow w;
        if (i < 0 || j < 0 || !TryParseNumber(cols.text(row, "L12"), w.L12) ||
            !TryParseNumber(cols.text(row, "L21"), w.L21))
            continue;
        w.ID1 = componentNames[i];
        w.ID2 = componentNames[j];
        double v = 0;
        if (TryParseNumber(cols.text(row, "T"), v))
            w.T = v + 273.15;
        if (TryParseNumber(cols.text(row, "P"), v))
            w.P = v * kMmHg;
        table.Rows << w;
    }
    // The order of the sheet's query: ID1, ID2, T, P, empty cells first.
    std::stable_sort(table.Rows.begin(), table.Rows.end(), [](const WilsonRow& a, const WilsonRow& b) {
        if (const int c = a.ID1.compare(b.ID1, Qt::CaseInsensitive); c != 0)
            return c < 0;
        if (const int c = a.ID2.compare(b.ID2, Qt::CaseInsensitive); c != 0)
            return c < 0;
        if (a.T != b.T)
            return numberBefore(a.T, b.T);
        return numberBefore(a.P, b.P);
    });
    return 0;
}

int LoadChaoSeaderTable(const QString& path, const QStringList& componentNames, const VleConstantsLookup& constants,
                        ChaoSeaderTable& table)
{
    table = ChaoSeaderTable {};
    table.Loaded = true;
    if (!FileExists(path))
        return 0;
    XlsxSheet sheet;
    if (!readSheet(path, QStringLiteral("ChaoSead"),
                   {"ID", "DeltaCS", "VOMEGA", "OmegaCS", "Tmol", "Vmol", "Hvapor25"}, sheet))
        return kVleErrorWorkbook;
    const SheetColumns cols(sheet);
    QList<int> order;
    for (int r = 1; r < sheet.rows.size(); ++r)
        order << r;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return cols.text(sheet.rows[a], "ID").compare(cols.text(sheet.rows[b], "ID"), Qt::CaseInsensitive) < 0;
    });
    for (int r : order) {
        const QVariantList& row = sheet.rows[r];
        const int k = findName(cols.text(row, "ID"), componentNames);
        if (k < 0)
            continue;
        ChaoSeaderRow cs;
        cs.ComponentName = componentNames[k];
        const QString delta = cols.text(row, "DELTACS");
        const QString vOmega = cols.text(row, "VOMEGA");
        const QString omega = cols.text(row, "OMEGACS");
        cs.DeltaCS = number(delta);
        cs.VOMEGA = number(vOmega);
        cs.OmegaCS = number(omega);
        cs.Hvapor25 = number(cols.text(row, "HVAPOR25")) * 1000.0;
        if (delta.isEmpty() || vOmega.isEmpty() || omega.isEmpty()) {
            VleComponentConstants cc;
            const bool known = constants && constants(cs.ComponentName, cc);
            const QString tmol = cols.text(row, "TMOL");
            const double Tmol = tmol.isEmpty() ? 25.0 : number(tmol);
            const QString vmol = cols.text(row, "VMOL");
            const double Vmol = number(vmol);
            if (vOmega.isEmpty() && !vmol.isEmpty() && known)
                cs.VOMEGA = GetVOmegaFromVolume(cc.Tc, Vmol, 273.15 + Tmol);
            if (delta.isEmpty() && (!vOmega.isEmpty() || !vmol.isEmpty()) && known) {
                const double heat = cs.Hvapor25 != 0.0 ? cs.Hvapor25 : cc.Hvap298;
                cs.DeltaCS = GetDeltaFromHeatOfVaporization(cc.Tc, cs.VOMEGA, heat);
                if (cs.Hvapor25 == 0.0 && cs.DeltaCS != 0.0)
                    cs.Hvapor25 = heat;
            }
            if (omega.isEmpty() && known)
                cs.OmegaCS = cc.Omega;
        }
        if (IsNearZero(cs.DeltaCS) || IsNearZero(cs.VOMEGA) || IsNearZero(cs.OmegaCS))
            continue;
        bool replaced = false;
        for (ChaoSeaderRow& existing : table.Rows) {
            if (existing.ComponentName == cs.ComponentName) {
                existing = cs;
                replaced = true;
            }
        }
        if (!replaced)
            table.Rows << cs;
    }
    return 0;
}

void BuildWilsonMatrix(double T, double P, const WilsonTable& table, const QStringList& names, VleComponents& c,
                       bool& found, bool& missing)
{
    const int n = int(names.size());
    c.Lambda.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
    found = false;
    missing = false;
    auto at = [&](int i, int j) -> double& { return c.Lambda[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)]; };
    if (n == 1) {
        at(0, 0) = 1;
        found = true;
        return;
    }
    if (table.Rows.isEmpty()) {
        missing = true;
        return;
    }
    for (int i = 0; i < n; ++i) {
        at(i, i) = 1;
        for (int j = i + 1; j < n; ++j) {
            QList<PairRow> byT, byP;
            bool constant = false;
            double L12 = 0, L21 = 0;
            for (const WilsonRow& w : table.Rows) {
                PairRow p;
                if (w.ID1.compare(names[i], Qt::CaseInsensitive) == 0 &&
                    w.ID2.compare(names[j], Qt::CaseInsensitive) == 0) {
                    p.L12 = w.L12;
                    p.L21 = w.L21;
                } else if (w.ID1.compare(names[j], Qt::CaseInsensitive) == 0 &&
                           w.ID2.compare(names[i], Qt::CaseInsensitive) == 0) {
                    p.L12 = w.L21;
                    p.L21 = w.L12;
                } else {
                    continue;
                }
                if (w.T > 0 && w.T != kVleMissing) {
                    p.key = w.T;
                    byT << p;
                } else if (w.P > 0 && w.P != kVleMissing) {
                    p.key = w.P;
                    byP << p;
                } else {
                    L12 = p.L12;
                    L21 = p.L21;
                    constant = true;
                    byT.clear();
                    byP.clear();
                    break;
                }
            }
            if (!constant) {
                if (!(T > 0))
                    byT.clear();
                if (!(P > 0))
                    byP.clear();
                auto byKey = [](const PairRow& a, const PairRow& b) { return a.key < b.key; };
                std::stable_sort(byT.begin(), byT.end(), byKey);
                std::stable_sort(byP.begin(), byP.end(), byKey);
                if (!byT.isEmpty() && !byP.isEmpty()) {
                    double p12 = 0, p21 = 0;
                    if (byP.first().key < P && P <= byP.last().key)
                        interpolate(byP, P, p12, p21);
                    if (T <= byT.first().key || T >= byT.last().key) {
                        interpolate(byT, T, L12, L21);
                        if (p12 > 0) {
                            L12 = p12;
                            L21 = p21;
                        }
                    } else {
                        interpolate(byT, T, L12, L21);
                    }
                } else if (!byT.isEmpty()) {
                    interpolate(byT, T, L12, L21);
                } else if (!byP.isEmpty()) {
                    interpolate(byP, P, L12, L21);
                }
            }
            at(i, j) = L12;
            at(j, i) = L21;
            if (L12 > 0 && L21 > 0)
                found = true;
            else
                missing = true;
        }
    }
}

void BuildChaoSeaderVectors(const ChaoSeaderTable& table, const QStringList& names, VleComponents& c, bool& found,
                            bool& missing)
{
    const int n = int(names.size());
    c.Delta.assign(static_cast<std::size_t>(n), 0.0);
    c.VOmega.assign(static_cast<std::size_t>(n), 0.0);
    c.OmegaCS.assign(static_cast<std::size_t>(n), 0.0);
    found = false;
    missing = false;
    if (table.Rows.isEmpty()) {
        missing = true;
        return;
    }
    for (int i = 0; i < n; ++i) {
        const ChaoSeaderRow* row = table.find(names[i]);
        if (!row) {
            missing = true;
            continue;
        }
        found = true;
        c.Delta[i] = row->DeltaCS;
        c.VOmega[i] = row->VOMEGA;
        c.OmegaCS[i] = row->OmegaCS;
        if (row->DeltaCS == 0 || row->VOMEGA == 0 || row->OmegaCS == 0)
            missing = true;
    }
}

double GetVOmegaFromVolume(double Tc, double V, double T)
{
    if (!(Tc > 0))
        return 0.0;
    return V / (5.7 + 3 * T / Tc);
}

double GetHeatOfVaporizationFromDelta(double Tc, double vOmega, double delta)
{
    if (!(Tc > 0))
        return 0.0;
    return delta * delta * kCalorie * 1e6 * GetLiquidMolarVolume(Tc, vOmega, 298.15) / 1000.0 + kRT25;
}

double GetDeltaFromHeatOfVaporization(double Tc, double vOmega, double heat)
{
    if (heat == 0.0 || !(Tc > 0))
        return 0.0;
    const double V25 = GetLiquidMolarVolume(Tc, vOmega, 298.15) / 1000.0;
    if (V25 == 0.0)
        return 0.0;
    const double delta2 = (heat - kRT25) / V25;
    if (delta2 < 0)
        return 0.0;
    return std::sqrt(delta2 / 1e6 / kCalorie);
}

}  // namespace voran
