#include "ui/main/help/context_help.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "startup/startup.h"
#include "ui/main/form_base.h"

#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace voran {

namespace {

const QString kIndex = QStringLiteral("index");

QString pageFile(int language, const QString& page)
{
    return QStringLiteral(":/help/%1/%2.html").arg(language).arg(page);
}

// The one help window; it follows the pages' own links.
class HelpWindow : public QDialog {
public:
    explicit HelpWindow(QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("frmHelp"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("txtHelp"));
        browser_->setOpenLinks(true);
        browser_->setOpenExternalLinks(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        resize(640, 560);
        connect(browser_, &QTextBrowser::sourceChanged, this,
                [this] { setWindowTitle(browser_->documentTitle().isEmpty() ? GetText(962) : browser_->documentTitle()); });
    }
    void showPage(const QString& path)
    {
        browser_->setSource(QUrl(QStringLiteral("qrc") + path));
    }
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

QPointer<HelpWindow>& helpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

int ChooseHelpSystem(const HelpSystemFacts& f)
{
    if (!(f.pagesThere && f.viewerThere))
        return 0;
    if (!(f.oldFileThere && f.oldViewerThere))
        return -1;
    return f.pagesTime >= f.oldFileTime ? -1 : 0;
}

QString HelpPagePath(int language, int contextId)
{
    const QString id = QString::number(contextId);
    QStringList candidates {pageFile(language, id)};
    if (gCfg.Language > 0)
        candidates << pageFile(0, id);
    candidates << pageFile(language, kIndex) << pageFile(0, kIndex);
    for (const QString& path : candidates)
        if (QFileInfo::exists(path))
            return path;
    return QString();
}

bool HelpPagesThere()
{
    return QFileInfo::exists(pageFile(0, kIndex));
}

void ShowHelpTopic(QWidget* parent, int contextId)
{
    const QString path = HelpPagePath(gCfg.Language, contextId);
    if (path.isEmpty()) {
        Beep();
        return;
    }
    QPointer<HelpWindow>& window = helpWindow();
    if (!window)
        window = new HelpWindow(parent ? parent->window() : nullptr);
    window->showPage(path);
    window->show();
    window->raise();
    window->activateWindow();
}

void InstallContextHelp()
{
    HelpSystemFacts facts;
    facts.pagesThere = HelpPagesThere();
    facts.viewerThere = true;  // the help window is part of the program
    gKeyPreview = ChooseHelpSystem(facts) == -1;
    if (!gKeyPreview) {
        setFormHelpHandler({});
        return;
    }
    setFormHelpHandler([](QWidget* form) { ShowHelpTopic(form, HelpContextId(form)); });
}

}  // namespace voran
