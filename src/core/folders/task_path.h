#pragma once
// Task paths: where a batch task lies in the folder tree, and the parts of a
// task path with its variant suffix ("NAME@V3").

#include <QString>

namespace voran {

// The place of a batch task path in a folder tree.
struct BatchTaskPlace {
    QString root;        // the folder before the TASK or USER folder, ending with "/"; empty when neither
    QString taskFolder;  // the folder of the task file, ending with "/"
    QString name;        // the task name: file name without folder and extension
};

// Locates a batch task path. The root is the part before the last folder named
// TASK (letter case aside), unless the path begins with that folder; without
// such a folder, the part before the last folder named USER under the same
// rule. A whole folder name must match, so "/data/TASKS_OLD/x/TASK/A.BDT" lies
// below "/data/TASKS_OLD/x/". Relative results are made absolute against the
// current folder. A bare name lies in TASK below `defaultRoot`.
BatchTaskPlace LocateBatchTask(const QString& taskPath, const QString& defaultRoot);

// True when `folder` is the root of an installation: it holds CONF/VORAN.CFG.
bool IsProgramRoot(const QString& folder);

// The root a batch run of the task at `place` uses: `programRoot` when the
// path lies below it, the root the path names when that folder is a program
// root of its own (IsProgramRoot); empty when the path names no root or a
// folder that is no program root, which a run refuses.
QString BatchRootOf(const BatchTaskPlace& place, const QString& programRoot);

// True when the two folders are one (also through links).
bool IsSameFolder(const QString& a, const QString& b);

// Removes a variant suffix "@V" + number from a task name: "A@V3" gives "A"
// and 3. The suffix counts only with at least one character before "@V" and
// one after it, and when the rest reads as a number (rounded to a whole one
// that fits 16 bits); otherwise the name (left-trimmed) stays and the variant
// is 0.
void SplitVariantSuffix(QString& name, int& variant);

// Splits a task path into its folder (ending with "/"; TASK below the program
// root when the path names no folder), the task name without a variant suffix
// and the variant number, and rebuilds the path as folder + name + ".BDT".
// An empty or blank path, or one without a name, leaves everything empty.
void SplitTaskPath(QString& path, QString& folder, QString& name, int& variant);

}  // namespace voran
