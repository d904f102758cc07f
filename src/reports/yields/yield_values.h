#pragma once
// The arithmetic and the envelope of the yields of macronodes. Amounts that
// are missing carry the marker kNotAvailable (8E+29), results that cannot be
// computed kNotComputable (9E+29); the four operations pass the markers on
// and never raise: an arithmetic fault (division by zero, an overflow) gives
// kNotComputable. A stream crosses the envelope of a macronode when exactly
// one of its ends lies inside.

#include <QDate>
#include <QString>
#include <QStringList>

namespace voran {

inline constexpr double kNotAvailable = 8E+29;
inline constexpr double kNotComputable = 9E+29;

double AddValues(double a, double b);
double SubtractValues(double a, double b);
double MultiplyValues(double a, double b);
double DivideValues(double a, double b);

// +1 when only the to-node is one of the nodes (an input), -1 when only the
// from-node is (an output), 0 when both or neither are (an internal stream,
// a stream from a node to itself, a stream outside). Names are compared
// trimmed and without regard to case.
int ClassifyStreamEnds(const QString& fromNode, const QString& toNode, const QStringList& nodes);
// The same for stream `stream` of the loaded task.
int ClassifyStreamForNodes(int stream, const QStringList& nodes);

// The proposed name of a yields workbook: "YIELDS", the number of
// macronodes and the closing day as "YYMMDD" (YIELDS2240131).
QString YieldBookProposal(int macronodeCount, const QDate& closingDay);
// The refusal of a workbook name: an invalid file name, or a date code
// before today less 20 years or after tomorrow (a name without one has no
// date and is refused too); empty for a name that may be used.
QString YieldBookNameRefusal(const QString& name, const QDate& today);

}  // namespace voran
