/*
 * Cuts a stored measurement definition into its parts. SplitStored reads from left to right; once
 * source, tag and unit are found, a later piece that is lacking ends the reading but leaves the
 * parts before it filled. The public functions all run it and take what they need: the parts, the
 * reference alone, or the positions that let the reference be exchanged.
 */
#include "core/task/measurement_spec.h"

#include "core/util/number_parse.h"

namespace voran {

namespace {

// A definition split as the task stores it: the reference keeps its item
// numbers, and its place in the trimmed text is known.
struct StoredParts {
    MeasurementSpec spec;
    QString text;                 // the trimmed definition
    qsizetype referenceBegin = -1;  // "[" of the reference in text
    qsizetype referenceEnd = -1;    // one past its "]" (or the end of text)
};

bool EndsInLetter(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.back().toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// Threshold and flag from the text between the unit and the reference.
void ReadThreshold(const QString& between, MeasurementSpec& spec)
{
    QString threshold = between.trimmed();
    // The letter is cut off before the number is tried, so "2,5L" gives threshold "2,5" and flag
    // "L". The flag stays set even when the rest is no number.
    if (EndsInLetter(threshold)) {
        spec.Flag = QStringLiteral("L");
        threshold.chop(1);
    }
    double number = 0;
    spec.Threshold = TryParseNumber(threshold, number) ? threshold : QString();
}

// "pi:FT1[t/h]2,5L[S<3>]" gives source "PI", tag "FT1", unit "T/H", threshold "2,5", flag "L" and
// reference "[S<3>]", with referenceBegin 15 and referenceEnd 21. Only source and unit are put in
// upper case.
StoredParts SplitStored(const QString& definition, const QString& defaultUnit, UnitBracket bracket)
{
    StoredParts out;
    const QString s = definition.trimmed();
    const bool unitRequired = bracket == UnitBracket::Required;
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    if (colon < 0 || (unitRequired && !s.contains(QLatin1Char('['))))
        return out;
    const QString source = s.left(colon).trimmed().toUpper();
    if (source.isEmpty() || s.mid(colon + 1).trimmed().isEmpty())
        return out;

    const qsizetype open = s.indexOf(QLatin1Char('['), colon + 1);
    const QString tag = (open < 0 ? s.mid(colon + 1) : s.mid(colon + 1, open - colon - 1)).trimmed();
    if (tag.isEmpty())
        return out;
    // The test above also counts a "[" that stands before the colon; here it must follow the tag
    // and have something behind it.
    if (unitRequired && (open < 0 || open + 1 >= s.size()))
        return out;

    const qsizetype close = open < 0 ? -1 : s.indexOf(QLatin1Char(']'), open + 1);
    QString unit;
    if (open >= 0)
        unit = (close < 0 ? s.mid(open + 1) : s.mid(open + 1, close - open - 1)).trimmed();
    if (unit.isEmpty() || unit.startsWith(QLatin1Char('*')))
        unit = defaultUnit;
    out.spec.Source = source;
    out.spec.Tag = tag;
    out.spec.Unit = unit.trimmed().toUpper();
    out.text = s;
    // A unit without its "]" runs to the end of the text, so nothing is left for a threshold or
    // reference.
    if (close < 0)
        return out;

    const qsizetype tail = close + 1;
    const qsizetype refOpen = s.indexOf(QLatin1Char('['), tail);
    ReadThreshold(refOpen < 0 ? s.mid(tail) : s.mid(tail, refOpen - tail), out.spec);
    if (refOpen < 0)
        return out;
    const qsizetype refClose = s.indexOf(QLatin1Char(']'), refOpen + 1);
    const QString inner = (refClose < 0 ? s.mid(refOpen + 1) : s.mid(refOpen + 1, refClose - refOpen - 1)).trimmed();
    if (inner.isEmpty())
        return out;
    // The reference is rebuilt from its trimmed inside, while the two positions span it as
    // written, blanks included, so that a replacement removes all of it.
    out.spec.Reference = QLatin1Char('[') + inner + QLatin1Char(']');
    out.referenceBegin = refOpen;
    out.referenceEnd = refClose < 0 ? s.size() : refClose + 1;
    return out;
}

}  // namespace

MeasurementSpec ParseStoredMeasurementSpec(const QString& text, const QString& defaultUnit, UnitBracket bracket)
{
    return SplitStored(text, defaultUnit, bracket).spec;
}

QString StoredDefinitionReference(const QString& definition)
{
    return SplitStored(definition, QString(), UnitBracket::Required).spec.Reference;
}

QString ReplaceDefinitionReference(const QString& definition, const QString& reference)
{
    const StoredParts parts = SplitStored(definition, QString(), UnitBracket::Required);
    if (parts.referenceBegin < 0)
        return definition.trimmed();
    return parts.text.left(parts.referenceBegin) + reference + parts.text.mid(parts.referenceEnd);
}

}  // namespace voran
