#pragma once
// The lists of the multi-selection picker frmSelec2: the items of one kind
// that the user ticks, and the one text that names the ticked ones. Stream
// and variable kinds list their measured items only; "MTAG" lists the cached
// tags of a data source.

#include "core/task/string_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The items of a kind: column 0 the item, column 1 the text shown beside it
// (a description, or a tag's unit). A kind it does not know has none.
StringTable MultiSelectionItems(const QString& kind, const QString& sourceId);

// One line of the list and the table row it shows.
struct MultiSelectionLine {
    QString text;
    int row = 0;
};
// The lines of the table: the item padded to the longest item (at least 20
// wide when shorter), two blanks and column 1; items of the stream and
// variable kinds only when they are measured.
QList<MultiSelectionLine> MultiSelectionLines(const QString& kind, const StringTable& items);

// The answer for the ticked items (and, for "MTAG", their units), in list
// order, duplicates and empty items left out, joined by ";":
// "[S<name>]" for MF and HF, "[" kind "<name>]" for other kinds, and for
// "MTAG" "[source]:[tags]:[units]".
QString MultiSelectionAnswer(const QString& kind, const QString& sourceId, const QStringList& items,
                             const QStringList& units = {});

// The window caption of a kind; empty when the kind has none.
QString MultiSelectionCaption(const QString& kind, const QString& sourceId);

}  // namespace voran
