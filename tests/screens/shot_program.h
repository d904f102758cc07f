#pragma once
// What every picture program does first: a program root of its own in a
// temporary folder, the application with the program's services and
// language texts, and the folders its command line names; and how it saves a
// picture.

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace voran::test {

class ShotProgram {
public:
    // `folders` folders are expected on the command line; the last is the
    // output folder, made when missing. `usage` is the line shown without them.
    ShotProgram(int& argc, char** argv, const char* usage, int folders);
    // False, after the usage line on standard error, when folders are missing.
    bool started() const { return app_ != nullptr; }
    // Folder i of the command line (from 0), absolute and ending in "/".
    QString folder(int i) const { return folders_.value(i); }
    // The program root (VORAN_HOME), without a closing "/".
    QString home() const { return home_.path(); }

private:
    QTemporaryDir home_;
    std::unique_ptr<QApplication> app_;
    QStringList folders_;
};

// Saves the picture at `path` and says on standard output whether it did.
bool SavePicture(const QPixmap& picture, const QString& path);

}  // namespace voran::test
