#pragma once
// The comments of the streams belong to a balancing period: they live in the
// task's history (HIST3, under the stream's flow variable MF, HF or M with
// CID 0), not in the task file. The task-file writer stores them and the
// reader brings them back for the task's period. Companion streams ("&PZ")
// are never stored.

#include <QString>

namespace voran {

// Stores the comments of gTask's streams for the period that ends at
// balanceEnd. Nothing is written while neither the history nor the task holds
// a comment for the period; after that every stream of the period has its
// row. A stream whose kind changed since its row was stored beeps and keeps
// the stored row. False when the history is not there, or a row could not be
// written (which beeps).
bool SaveStreamCommentsToHistory(const QString& balanceEnd);
// Puts the stored comments of that period into gTask's streams; streams
// without a stored comment keep their own. Nothing in library mode. False when
// the history holds no comment for the period or cannot be read.
bool LoadStreamCommentsFromHistory(const QString& balanceEnd);

}  // namespace voran
