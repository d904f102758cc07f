#pragma once
// What the stream editor's controls hold, as one record the form reads in one
// go, and its write-back into the stream of the task. The checks of OK on the
// same record are in stream_checks.h.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace voran {

// A density or viscosity box: checked, the option chosen (0 a variable, 1 a
// function, -1 none), the two names and the captions of the two options.
struct StreamReference {
    bool checked = false;
    int option = -1;
    std::array<QString, 2> names;
    std::array<QString, 2> captions;
};

struct StreamEntries {
    int stream = 0;  // the stream edited (gEdit.Index)
    int sort = 0;    // the sort shown (StreamSort)
    QString title;   // "Stream: <name>", the title of the checks' messages

    // The grids' tables: the flow row, one row per component, the pipe row and
    // the pump row, and the captions of their columns.
    StringTable rate;
    StringTable conc;
    StringTable pipe;
    StringTable pump;
    QStringList pipeCaptions;
    QStringList pumpCaptions;
    QString concValueCaption;  // the caption of the concentration's value column

    // The master: the box, the state the form keeps, the stream chosen, and
    // the names of the streams that may be a master (filled when the box is
    // checked).
    bool dependChecked = false;
    bool dependentNow = false;
    int masterChosen = 0;
    StringTable masterCandidates;  // column 0 the names

    bool diameterChecked = false;
    QString diameter;
    QString diameterCaption;

    // The model box: model code, temperature, pressure and wetness names, and
    // the captions of the four rows.
    bool modelChecked = false;
    std::array<QString, 4> model;
    std::array<QString, 4> modelCaptions;

    StreamReference density;
    StreamReference viscosity;

    bool waterChecked = false;  // liquid water, when the box is enabled
    QString water;              // its wetness variable
    bool steamChecked = false;  // saturated steam, when the box is enabled
    bool reductionChecked = false;

    std::optional<int> flowBasis;  // the code chosen, none without a choice
    std::optional<int> concBasis;

    bool commentChecked = false;
    QString comment;
};

// Writes the entries into the stream of gTask: name, description, flow (type,
// value and tolerance only when what is shown differs from what is stored),
// the master against the task's current one (so that running it again
// changes no count), sort, composition, pipe and pumps, model, water,
// density, viscosity, bases, comment and the counts of the sorts. Nothing for
// a stream outside the task.
void AcceptStreamEntries(const StreamEntries& entries);

// The position of a name in a 1-based task list, 0 when blank or absent.
int StreamListPosition(const QList<QString>& names, const QString& text);
// The user function of a name, 0 when blank or none.
int StreamFunctionIndex(const QString& text);

}  // namespace voran
