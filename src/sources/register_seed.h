#pragma once
// Sources listed in a text file that a new register takes in: the way an
// installation script gives a fresh program root its first data sources (the
// README's run command registers the example's text source so).
//
// The file CONF/DSOURCES.INI holds one section per source, named by its ID,
// with the keys KIND (the kind key, "TXT" for a text-file source), CNN, VTAB,
// TCOL, DCOL, VCOL and the numbers FMT, BASIS and STAMP, as the data source
// editor names the fields. It carries no users or passwords.

#include <QString>

namespace voran {

// The list file, CONF/DSOURCES.INI.
QString SeedSourcesFile();

// Takes the listed sources into the register when the register holds no
// source and no target yet; a register that holds any is never changed. The
// list is read once: afterwards it becomes DSOURCES.INI.BAK, so that a source
// the user deletes later does not come back. A source of an unknown kind or
// without its ID is left out, and so is the rest when a row cannot be
// stored. Returns the number of sources registered.
int RegisterSeedSources();

}  // namespace voran
