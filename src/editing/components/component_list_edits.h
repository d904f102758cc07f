#pragma once
// What the component editor's Add and Delete do to the task beyond the steps
// of every two-grid editor (list_items.h): the concentration types a new
// component gets in the streams, and the questions asked before one of two
// components goes.

#include <QString>
#include <QStringList>

namespace voran {

// After Add made the last component: in every stream that is no energy
// stream the master stream's type of the new component is gTypeF, and the
// stream's own empty types of every component become "F".
void SetNewComponentConcentrationTypes();

// The questions before a component goes, asked one after the other (Yes or
// No, the question icon, the title); the first No keeps the component. Only
// a task of two components asks: on reactions (text 412), then on streams
// that take their composition from another stream (text 413), each with a
// line break and text 162; the title is text 408.
struct ComponentDeleteQuestions {
    QString title;
    QStringList questions;
};
ComponentDeleteQuestions AskBeforeComponentDelete();

}  // namespace voran
