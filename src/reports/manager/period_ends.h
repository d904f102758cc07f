#pragma once
// The ends of a report period chosen by hand: the caption of the question
// for one end, and the days of the history's day list that the period
// covers. frmRep asks for the end and selects the days.

#include <QDate>
#include <QList>
#include <QString>

namespace voran {

// The caption of the question for an end: the button's caption, with the
// note that no task is open (language text 483) when none is.
QString PeriodEndCaption(const QString& buttonCaption, bool taskOpen);

// For every day of the list: whether it lies from the day of the opening
// label to the day of the closing label (labels "dd.mm.yyyy hh:nn", only the
// day counts). None does when a label holds no day.
QList<bool> DaysOfPeriod(const QString& openingLabel, const QString& closingLabel, const QList<QDate>& days);

}  // namespace voran
