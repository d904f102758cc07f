// Prints the index of the program's modal forms, one line per form: its name,
// the header of the window class of that name (when one exists) and the file
// that registers the form. Not a test. Argument: the source tree (default:
// the tree it was built from).
#include "core/messages/form_registry.h"
#include "ui/main/window/program_start.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <map>

using namespace voran;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString tree = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORAN_SOURCE_DIR);
    const QString src = tree + QStringLiteral("/src/");

    // The window classes of the tree, by name.
    std::map<QString, QString> classes;
    static const QRegularExpression kClass(QStringLiteral(R"(^\s*class\s+(\w+)\s*(?:final\s*)?[:{])"),
                                           QRegularExpression::MultilineOption);
    QDirIterator it(src, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = kClass.globalMatch(text); m.hasNext();)
            classes.emplace(m.next().captured(1).toCaseFolded(), path.mid(src.size()));
    }

    registerProgramForms();
    for (const QString& name : registeredModalForms()) {
        const auto c = classes.find(name.toCaseFolded());
        const QString classFile = c == classes.end() ? QStringLiteral("-") : c->second;
        std::printf("%-14s %-52s registered in %s\n", qPrintable(name), qPrintable(classFile),
                    qPrintable(registeredFormFile(name)));
    }
    return 0;
}
