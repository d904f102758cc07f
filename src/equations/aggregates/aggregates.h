#pragma once
// The aggregates of the equation language: IEE (isentropic efficiency of a
// steam expansion), AVG (one value from redundant readings of task
// variables) and AVGT (one value from several tags of a data source, read
// for the balancing period). The evaluator hands each aggregate text here.


#include <QString>

namespace voran {

// The value of an aggregate text "[IEE(...)]", "[AVG(...)]" or "[AVGT(...)]"
// (stored form). err stays 0: a failure shows in the value (-1 for IEE, the
// missing value for AVGT and for an AVG whose reconciliation cannot be
// solved).
double EvaluateAggregate(const QString& aggregate, bool measured, int& err);

// AVG: the tokens between "[AVG(" and ")]", separated by ";"; the kind of the
// first stands for all. The measured values are averaged; with a tolerance
// for every reading they are reconciled.
double EvaluateAverageOfReadings(const QString& aggregate);
// AVGT: "[AVGT([source]:[tags]:[unit]:[error]:[last])]".
double EvaluateAverageOfTags(const QString& aggregate);

// Per token of an AVG list: its kind (upper case) and its two indexes (0 when
// absent).
struct TokenListItem {
    QString kind;
    int first = 0;
    int second = 0;
};
QList<TokenListItem> ParseTokenList(const QStringList& tokens);

// The reader that AVGT asks for each tag: the one of the plant data sources,
// which start-up installs, unless replaced (nullptr puts it back). Without
// a reader no tag has a value.
using SourceValueReader = bool (*)(int source, const QString& tag, double time, bool lastValue,
                                   const QString& method, QString& valueText);
void InstallSourceValueReader(SourceValueReader reader);
void SetSourceValueReader(SourceValueReader reader);

}  // namespace voran
