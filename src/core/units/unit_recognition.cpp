#include "core/units/unit_recognition.h"

#include "core/platform/number_formats.h"
#include "core/task/kind_codes.h"
#include "core/units/unit_catalogue.h"
#include "core/units/unit_factors.h"
#include "core/units/unit_tables.h"

#include <QStringList>

namespace voran {
namespace {

bool isListed(UnitQuantity quantity, const QString& unit) {
    const UnitRow* row = findUnitRow(quantity, unit);
    return row && row->listed;
}

// Case-insensitive search of a list, both sides first passed through form.
bool inList(UnitQuantity quantity, const QString& unit, QString (*form)(const QString&) = nullptr) {
    const QString u = form ? form(unit) : unit;
    for (const UnitRow& row : unitRows(quantity)) {
        if (!row.listed) continue;
        const QString entry = QString::fromLatin1(row.text);
        if (u.compare(form ? form(entry) : entry, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString withoutCaret(const QString& unit) { return QString(unit).remove(QLatin1Char('^')); }
QString wattWithoutCaret(const QString& unit) { return withoutCaret(ToWattUnit(unit)); }

// An entry of a rate list: an amount (or energy) of the list, "/", a time unit.
bool isRate(UnitQuantity amountQuantity, const QString& unit, QString (*form)(const QString&) = nullptr) {
    const qsizetype slash = unit.indexOf(QLatin1Char('/'));
    if (slash < 0) return false;
    return inList(amountQuantity, unit.left(slash), form) && inList(UnitQuantity::Time, unit.mid(slash + 1));
}

}  // namespace

int GetAmountKind(const QString& unit) {
    const QString amount = SplitUnit(unit);
    if (isListed(UnitQuantity::Mass, amount)) return kBasisMass;
    if (isListed(UnitQuantity::Moles, amount)) return kBasisMoles;
    QString volume = amount;
    volume.replace(QStringLiteral("M3"), QStringLiteral("M^3")).replace(QStringLiteral("FT3"), QStringLiteral("FT^3"));
    if (isListed(UnitQuantity::Volume, volume)) return kBasisVolume;
    if (isListed(UnitQuantity::Count, amount)) return kBasisCount;
    return kBasisNone;
}

bool IsUnitOfQuantity(const QString& unit, const QString& quantity) {
    UnitQuantity q;
    const QString u = unit.trimmed().toUpper();
    if (u.isEmpty() || !quantityOfListCode(quantity, q)) return false;
    return isListed(q, u);
}

bool IsHtcUnit(const QString& unit) { return isListed(UnitQuantity::Htc, unit.toUpper()); }

bool IsHtcUnitForm(const QString& unit) {
    QStringList parts = ToJoulePerSecondUnit(unit.trimmed().toUpper()).split(QLatin1Char('/'));
    if (parts.size() != 4) return false;
    for (QString& part : parts) part = part.trimmed();
    // The area: a length unit with the power 2, written with or without "^".
    QString area = withoutCaret(parts[2]);
    if (!area.endsWith(QLatin1Char('2'))) return false;
    area.chop(1);
    return energyFactor(parts[0]) > 0.0 && inList(UnitQuantity::Time, parts[1]) && lengthFactor(area) > 0.0 &&
           inList(UnitQuantity::Temperature, parts[3]);
}

QString GetQuantityOfUnitText(const QString& unit) {
    const QString u = unit.trimmed().toUpper();
    if (amountFactor(u) > 0.0) {
        if (countFactor(u) > 0.0) return QStringLiteral("CT");
        if (volumeFactor(u) > 0.0) return QStringLiteral("VL");
        if (isListed(UnitQuantity::Moles, SplitUnit(u))) return QStringLiteral("ML");
        return QStringLiteral("M");
    }
    if (lengthFactor(u) > 0.0) return QStringLiteral("L");
    if (viscosityFactor(u) > 0.0) return QStringLiteral("DV");
    if (densityFactor(u) > 0.0) return QStringLiteral("D");
    if (energyFactor(u) > 0.0) return QStringLiteral("H");
    if (specificEnergyFactor(u) > 0.0) return QStringLiteral("SE");
    if (concentrationFractionFactor(u) > 0.0) return QStringLiteral("C");
    if (IsHtcUnit(u) || IsHtcUnitForm(u)) return KindCode(Kind::HTC);
    return QStringLiteral("U");
}

QString IdentifyUnitQuantity(const QString& unit, QString& subkind) {
    const QString u = unit.toUpper();
    subkind.clear();
    if (inList(UnitQuantity::Temperature, u)) return QStringLiteral("T");
    if (inList(UnitQuantity::Pressure, u)) return QStringLiteral("P");
    if (inList(UnitQuantity::Concentration, u)) return QStringLiteral("X");
    if (inList(UnitQuantity::Htc, u, wattWithoutCaret) || IsHtcUnitForm(u)) return KindCode(Kind::HTC);
    if (inList(UnitQuantity::SpecificEnergy, u, ToWattUnit)) return QStringLiteral("SE");
    if (inList(UnitQuantity::Density, u, wattWithoutCaret)) return QStringLiteral("D");
    if (inList(UnitQuantity::DynamicViscosity, u)) return QStringLiteral("DV");
    if (inList(UnitQuantity::Energy, u)) return QStringLiteral("H");
    if (inList(UnitQuantity::Length, u)) return QStringLiteral("L");
    if (isRate(UnitQuantity::Mass, u) || isRate(UnitQuantity::Moles, u) ||
        isRate(UnitQuantity::Volume, withoutCaret(u), withoutCaret) || isRate(UnitQuantity::Count, u)) {
        subkind = QStringLiteral("S");
        return KindCode(Kind::MF);
    }
    if (isRate(UnitQuantity::Energy, u)) {
        subkind = QStringLiteral("S");
        return KindCode(Kind::HF);
    }
    if (u.isEmpty()) return {};
    subkind = GetQuantityOfUnitText(u);
    return QStringLiteral("V");
}

QString NormalizeUnitText(const QString& text) {
    const QString u = text.toUpper().trimmed();
    static const char* const kCelsius[] = {"°C", "DEG C"};
    static const char* const kPerCent[] = {"%WT.", "%HM.", "%VOL.", "%OBJ.", "% WT.", "% HM.", "% VOL.", "% OBJ.",
                                           "%WT",  "%HM",  "%VOL",  "%OBJ",  "% WT",  "% HM",  "% VOL",  "% OBJ"};
    for (const char* c : kCelsius)
        if (u == QString::fromUtf8(c)) return QStringLiteral("C");
    for (const char* p : kPerCent)
        if (u == QLatin1String(p)) return QStringLiteral("%");
    if (u.contains(QLatin1Char('W'))) return ToJoulePerSecondUnit(u);
    return u;
}

}  // namespace voran
