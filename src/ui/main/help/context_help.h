#pragma once
// Context help: every window carries a help context id, and F1 or its Help
// button opens the page of that id in the user's language. The pages are
// HTML files shipped inside the program (data/help/<language>/<id>.html);
// a language without the page falls back to language 0 when the configured
// language is above 0, and an id without a page opens the index. Without
// any page Help only sounds the signal.

#include <QDateTime>
#include <QString>

class QWidget;

namespace voran {

// What the choice of the help system looks at: the page collection of
// language 0 and its viewer, and an older help file and its viewer.
struct HelpSystemFacts {
    bool pagesThere = false;
    bool viewerThere = false;
    bool oldFileThere = false;
    bool oldViewerThere = false;
    QDateTime pagesTime;
    QDateTime oldFileTime;
};
// -1: the pages (with key preview), 0: the older system, whose files this
// program never finds, so that Help then only beeps.
int ChooseHelpSystem(const HelpSystemFacts& facts);

// The page of a context id in a language: the language's own, else that of
// language 0 when the configured language is above 0, else the language's
// index, else that of language 0; empty when there are no pages at all.
QString HelpPagePath(int language, int contextId);
bool HelpPagesThere();

// Opens the page of the context id in the help window (one window, reused).
// Beeps when there are no pages.
void ShowHelpTopic(QWidget* parent, int contextId);

// Decides the help system at the main window's load, sets gKeyPreview and
// installs the help of every window's F1 and Help button.
void InstallContextHelp();

}  // namespace voran
