/*
 * Prepares a process that draws the program's windows on a throwaway root, and reports each
 * picture it saves. With too few folders the constructor returns before app_ is made, which is
 * what started() tests.
 */
#include "screens/shot_program.h"

#include "core/messages/language_texts.h"
#include "startup/subsystem_services.h"

#include <QDir>

#include <cstdio>

namespace voran::test {

ShotProgram::ShotProgram(int& argc, char** argv, const char* usage, int folders)
{
    // argv[0] is the program, so two folders need argc 3.
    if (argc <= folders) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return;
    }
    qputenv("VORAN_HOME", home_.path().toUtf8());
    app_ = std::make_unique<QApplication>(argc, argv);
    InstallSubsystemServices();
    EnsureLanguageDatabase(LanguageDatabasePath());
    for (int i = 1; i <= folders; ++i)
        folders_.append(QDir(QString::fromLocal8Bit(argv[i])).absolutePath() + u'/');
    QDir().mkpath(folders_.last());
}

bool SavePicture(const QPixmap& picture, const QString& path)
{
    const bool saved = picture.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

}  // namespace voran::test
