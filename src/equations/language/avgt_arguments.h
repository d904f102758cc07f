#pragma once
// The arguments of an AVGT aggregate: "[AVGT([" source "]:[" tags "]:["
// unit "]:[" error "]:[" last "])]". Brackets around each field protect the
// ":" inside it; an empty field is "[]".

#include <QString>
#include <QStringList>

namespace voran {

// The argument text (between "[AVGT(" and ")]") split at ":" outside "["
// and "]", as written (brackets kept).
QStringList SplitAvgtFields(const QString& arguments);

// The five fields without their brackets; missing fields are empty.
void SplitAvgtArguments(const QString& arguments, QString& source, QString& tags, QString& unit, QString& error,
                        QString& last);

}  // namespace voran
