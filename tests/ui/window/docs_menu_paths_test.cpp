// The menu paths that the README and the user guide name ("Task > History >
// Create", and the guide's lists under each menu's heading) against the menu
// tree of the main window as it shows it, with a task open.
#include "main_window_fixture.h"

#include <QFile>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>

using namespace voran;
using voran::test::MainWindowTest;

namespace {

// A caption as a reader types it: without "&", a closing "..." and blanks
// around it, in lower case.
QString plain(QString text)
{
    text.remove(u'&');
    text = text.simplified();
    while (text.endsWith(u'.') || text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed().toLower();
}

// Every caption of the menu tree with the captions of its items; "" holds
// the menu bar's.
using MenuTree = QHash<QString, QSet<QString>>;

void addItems(MenuTree& tree, const QString& parent, const QList<QAction*>& actions)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const QString caption = plain(a->text());
        if (caption.isEmpty())
            continue;
        tree[parent].insert(caption);
        if (QMenu* sub = a->menu())
            addItems(tree, caption, sub->actions());
    }
}

// The document as one line of plain words: no emphasis marks, no line ends.
QString documentText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QStringLiteral("**"));
    text.remove(u'`');
    return text.simplified();
}

// Up to six words before (suffixes) or after (prefixes) a place in the text,
// each candidate without the punctuation around it.
QStringList candidates(const QString& words, bool suffixes)
{
    QStringList list = words.split(u' ', Qt::SkipEmptyParts);
    if (suffixes)
        std::reverse(list.begin(), list.end());
    QStringList out;
    QStringList taken;
    for (int i = 0; i < list.size() && i < 6; ++i) {
        if (suffixes)
            taken.prepend(list[i]);
        else
            taken.append(list[i]);
        QString c = taken.join(u' ');
        static const QRegularExpression edge(QStringLiteral("^[\\s(\"]+|[\\s,;:.)\"]+$"));
        c.remove(edge);
        out.append(plain(c));
    }
    return out;
}

// Whether `item` names an item of the menu `menu`: its caption, or the first
// word of one (the numbered recent tasks, "Task > 1").
bool isItemOf(const MenuTree& tree, const QString& menu, const QString& item)
{
    for (const QString& caption : tree.value(menu))
        if (caption == item || caption.startsWith(item + u' '))
            return true;
    return false;
}

// The paths "A > B" of a document that the window does not have.
QStringList unknownPaths(const MenuTree& tree, const QString& text)
{
    QStringList unknown;
    for (qsizetype at = text.indexOf(QStringLiteral(" > ")); at >= 0;
         at = text.indexOf(QStringLiteral(" > "), at + 3)) {
        const QString before = text.mid(std::max<qsizetype>(0, at - 80), std::min<qsizetype>(at, 80));
        const QString after = text.mid(at + 3, 80);
        bool found = false;
        for (const QString& menu : candidates(before, true))
            for (const QString& item : candidates(after, false))
                found = found || (tree.contains(menu) && isItemOf(tree, menu, item));
        if (!found)
            unknown << (before.right(30) + QStringLiteral(" > ") + after.left(30));
    }
    return unknown;
}

// The user guide's lists: under a heading that names a menu of the menu bar,
// each item "- **X**" is an item of that menu, and each item "  - **Y**"
// below it an item of X.
QStringList unknownGuideItems(const MenuTree& tree, const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression heading(QStringLiteral("^## (.+)$"));
    static const QRegularExpression entry(QStringLiteral("^( *)- \\*\\*([^*]+)\\*\\*"));
    QStringList unknown;
    QString menu;
    QString parent;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QRegularExpressionMatch h = heading.match(line);
        if (h.hasMatch()) {
            const QString name = plain(h.captured(1));
            menu = tree.value(QString()).contains(name) ? name : QString();
            parent.clear();
            continue;
        }
        const QRegularExpressionMatch e = entry.match(line);
        if (menu.isEmpty() || !e.hasMatch())
            continue;
        const QString item = plain(e.captured(2));
        const QString owner = e.captured(1).isEmpty() ? menu : parent;
        if (!isItemOf(tree, owner, item))
            unknown << (owner + QStringLiteral(" > ") + item);
        if (e.captured(1).isEmpty())
            parent = item;
    }
    return unknown;
}

}  // namespace

TEST_F(MainWindowTest, EveryMenuPathTheDocsNameIsOneTheWindowShows)
{
    openExample();
    MenuTree tree;
    addItems(tree, QString(), window->menuBar()->actions());
    ASSERT_TRUE(isItemOf(tree, "flowsheet", "1 show measured values")) << "the tree was not read";

    for (const char* doc : {"README.md", "docs/user-guide.md"}) {
        const QStringList unknown = unknownPaths(tree, documentText(test::sourceDir() + doc));
        EXPECT_TRUE(unknown.isEmpty()) << doc << ":\n  " << unknown.join("\n  ").toStdString();
    }
    const QStringList items = unknownGuideItems(tree, test::sourceDir() + "docs/user-guide.md");
    EXPECT_TRUE(items.isEmpty()) << "user guide:\n  " << items.join("\n  ").toStdString();
}
