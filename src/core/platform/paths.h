#pragma once
// The one place that builds and looks up paths. Folders end with "/"; stored
// paths may hold "\" and are read as "/". Names the program creates keep the
// spelling it gives them; an existing file is found by its exact name first,
// then by a name that differs only in letter case in the same folder.

#include <QString>

namespace voran::paths {

// Root of the folder tree: $VORAN_HOME when set, else the executable's folder.
// Ends with "/". Never upper-cased.
QString programRoot();
// Folder of the running executable, ending with "/".
QString executableFolder();

// "\" read as "/".
QString fromStored(const QString& path);
// Folder text with exactly one trailing "/" (empty stays empty).
QString withSlash(const QString& folder);
// folder + name, with one "/" between them.
QString join(const QString& folder, const QString& name);
QString join(const QString& folder, const QString& a, const QString& b);

// Parts of a path: the folder with its trailing "/", the file name, the file
// name without its last extension, and the last extension with its dot.
QString folderOf(const QString& path);
QString fileName(const QString& path);
QString baseName(const QString& path);
QString extension(const QString& path);

// The existing file or folder that `path` names: the exact path when it
// exists, else the entry of the same folder whose name differs only in letter
// case (each missing level is looked up the same way). Returns `path` itself
// (with "/" separators) when nothing matches, so the caller may create it.
QString resolve(const QString& path);
bool exists(const QString& path);
bool isFolder(const QString& path);

// Our own database file for a name that ends in ".MDB": the same base name with
// ".DB" ("DATA/VORAN.MDB" -> "DATA/VORAN.DB"). Other names are returned as given.
QString databaseFile(const QString& mdbName);
// The workbook file for a name that ends in ".XLS" or ".XLT": the same base
// name with ".xlsx" or ".xltx". Other names are returned as given.
QString workbookFile(const QString& xlsName);

}  // namespace voran::paths
