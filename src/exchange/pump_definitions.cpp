/*
 * Turns the lines of a pumping definition into tag pairs and carries values from one unit to the
 * other. The functions build on each other in a fixed order: parsing fills tags and units, the
 * check with conversion adds the quantity codes, and the conversion chooses its converter by the
 * source's code. A pair converted without that check has no code to choose by. Units are compared
 * as upper-case text, so two spellings of one unit count as different.
 */
#include "exchange/pump_definitions.h"

#include "core/task/task.h"
#include "core/units/units.h"

#include <QStringList>

namespace voran {

namespace {

QString pairDescription(const PumpPair& pair)
{
    return QStringLiteral("source tag '") + pair.SourceTag + QStringLiteral("' <") + pair.SourceQuantity +
           QStringLiteral(">; target tag '") + pair.TargetTag + QStringLiteral("' <") + pair.TargetQuantity +
           QLatin1Char('>');
}

const QString kRefused = QStringLiteral("ERR: ");
const QString kWarning = QStringLiteral("WRN: ");
const QString kUnknown = QStringLiteral("?");

}  // namespace

void SplitPumpPart(const QString& part, QString& tag, QString& unit)
{
    const qsizetype open = part.indexOf(QLatin1Char('['));
    // The closing bracket is searched only behind the opening one. "FI101 [t/h]" gives the tag
    // FI101 and the unit T/H; anything after the closing bracket is dropped, and an opening
    // bracket that is never closed stays part of the tag.
    const qsizetype close = open < 0 ? -1 : part.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) {
        tag = part.trimmed();
        unit.clear();
        return;
    }
    tag = part.left(open).trimmed();
    unit = part.mid(open + 1, close - open - 1).trimmed().toUpper();
}

PumpLineKind ParsePumpDefinitionLine(const QString& line, PumpPair& pair)
{
    pair = PumpPair {};
    const QStringList fields = line.split(QLatin1Char(';'));
    // value() gives an empty string for a field that isn't there, so a line without ";" is treated
    // like one with an empty target part.
    const QString sourcePart = fields.value(0).trimmed();
    const QString targetPart = fields.value(1).trimmed();
    if (sourcePart.isEmpty())
        return PumpLineKind::Skipped;
    SplitPumpPart(sourcePart, pair.SourceTag, pair.SourceUnit);
    if (pair.SourceTag.isEmpty())
        return PumpLineKind::NoSourceTag;
    SplitPumpPart(targetPart, pair.TargetTag, pair.TargetUnit);
    // Tag and unit fall back separately. "TI5 [C]; [K]" copies TI5 onto itself from C to K, while
    // "TI5 [C]; TI6" writes TI6 in C. The source tag is known to be filled here, so a pair always
    // has both tags; both units may still be empty.
    if (pair.TargetTag.isEmpty())
        pair.TargetTag = pair.SourceTag;
    if (pair.TargetUnit.isEmpty())
        pair.TargetUnit = pair.SourceUnit;
    return PumpLineKind::Pair;
}

QString GetUnitQuantity(const QString& unit)
{
    const QString u = unit.trimmed().toUpper();
    if (u.isEmpty())
        return kUnknown;
    QString code = GetQuantityOfUnitText(u);
    // The code "U" counts as no answer, just like an empty one, and sends the unit on to the
    // second lookup.
    if (!code.isEmpty() && code != QLatin1String("U"))
        return code;
    QString subkind;
    code = IdentifyUnitQuantity(u, subkind);
    // "V" is the kind of a unit that no quantity lists.
    if (code.isEmpty() || code == QLatin1String("V"))
        return kUnknown;
    return code;
}

// Without conversion the pair is always kept and its quantity codes stay untouched; the text
// returned is at most a warning.
QString CheckPumpPairUnits(PumpPair& pair, bool convert, bool& keep)
{
    keep = true;
    const bool differ = pair.SourceUnit != pair.TargetUnit;
    if (!convert) {
        if (!differ)
            return QString();
        return kWarning + QStringLiteral("Different units: source tag '") + pair.SourceTag + QStringLiteral("' [") +
               pair.SourceUnit + QStringLiteral("]; target tag '") + pair.TargetTag + QStringLiteral("' [") +
               pair.TargetUnit + QLatin1Char(']');
    }
    // Set to false ahead of the tests, so that each refusal below can simply return its text; only
    // the last lines set it back to true.
    keep = false;
    if (pair.SourceUnit.isEmpty())
        return kRefused + QStringLiteral("Source tag '") + pair.SourceTag + QStringLiteral("': unknown units");
    if (pair.TargetUnit.isEmpty())
        return kRefused + QStringLiteral("Target tag '") + pair.TargetTag + QStringLiteral("': unknown units");
    pair.SourceQuantity = GetUnitQuantity(pair.SourceUnit);
    pair.TargetQuantity = GetUnitQuantity(pair.TargetUnit);
    // Equal units pass even when their quantity is unknown, because the conversion hands such
    // values through without needing a code. Different units need two known and equal codes: T
    // against P is refused, and so is "?" against "?".
    if (differ) {
        if (pair.SourceQuantity == kUnknown || pair.TargetQuantity == kUnknown)
            return kRefused + QStringLiteral("Unknown type(s): ") + pairDescription(pair);
        if (pair.SourceQuantity != pair.TargetQuantity)
            return kRefused + QStringLiteral("Different types: ") + pairDescription(pair);
    }
    keep = true;
    return QString();
}

UnitValue ConvertPumpedValue(const PumpPair& pair, double value)
{
    const QString& from = pair.SourceUnit;
    const QString& to = pair.TargetUnit;
    // This test has to come first, since a pair with equal units may carry the code "?", for which
    // no converter exists.
    if (from == to)
        return UnitValue::of(value);
    // Only the source's code is looked at; the check has made sure that the target's is the same
    // whenever the units differ.
    const QString& code = pair.SourceQuantity;
    if (ParseKind(code) == Kind::MF)
        return ConvertMassRate(from, to, value);
    if (ParseKind(code) == Kind::HF)
        return ConvertHeatFlow(from, to, value);
    if (code == QLatin1String("T"))
        return UnitValue::of(ConvertTemperature(from, to, value));
    if (code == QLatin1String("P"))
        // No task is open: gauge units refer to the standard atmosphere.
        return UnitValue::of(ConvertPressure(from, to, value, PressureReference {}));
    if (code == QLatin1String("X"))
        return ConvertConcentrationUnits(from, to, value);
    if (ParseKind(code) == Kind::HTC)
        return ConvertCompoundUnitValue(from, to, value);
    if (code == QLatin1String("CT"))
        return UnitValue::of(ConvertCount(from, to, value));
    if (code == QLatin1String("VL"))
        return ConvertVolume(from, to, value);
    // Two codes share the mass converter, but the check compares the codes themselves, so a pair
    // of ML against M is refused before it gets here.
    if (code == QLatin1String("ML") || code == QLatin1String("M"))
        return ConvertMass(from, to, value);
    if (code == QLatin1String("L"))
        return ConvertLength(from, to, value);
    if (code == QLatin1String("DV"))
        return ConvertDynamicViscosity(from, to, value);
    if (code == QLatin1String("D"))
        return ConvertDensity(from, to, value);
    if (code == QLatin1String("H"))
        return ConvertEnergy(from, to, value);
    if (code == QLatin1String("SE"))
        return ConvertSpecificEnergy(from, to, value);
    if (code == QLatin1String("C"))
        return ConvertConcentration(from, to, value);
    // Reached by a code without a branch above: the number is passed on as a valid value, not
    // reported as a failure.
    return UnitValue::of(value);
}

}  // namespace voran
