// The source and tag panel of the import definition editor, over the solved
// task of the export lists and three registered sources: MY, a MariaDB
// source of the test's own server whose tags table lists FI1 and S3 (with
// units) and the tag S2 is exported under; NOTAGS, whose tags table is
// empty; and TXT, a text source listing FI101 and FI102. MY is also the
// task's export target.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/cipher.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "exchange/export_tag_lookup.h"
#include "exchange/export_values.h"
#include "exchange/source_connections.h"
#include "exchange/source_tag_lists.h"
#include "exchange/text_source_reading.h"
#include "exchange/ui/import_definition_editor.h"
#include "exchange/ui/source_list_lines.h"
#include "solver/export_target_fixture.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_list.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/test_env.h"
#include "ui/editors/editor_grid.h"
#include "ui/equations/selection/selection_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "support/form_controls.h"

#include <functional>

using namespace voran;
using test::LocalMariaDbServer;

namespace {

// ---- The lines of the source list ---------------------------------------------------

TEST(SourceListLines, KindWordsEndInOneColumnWhateverTheLengthsOfIdsAndWords)
{
    struct Case {
        QStringList ids;
        QStringList kinds;
        int width;
        QStringList lines;
    };
    const Case cases[] = {
        // IDs of different lengths, one kind: the words stand one under the other.
        {{"MY", "NOTAGS"}, {"MySQL", "MySQL"}, 20, {"MY         (MySQL)", "NOTAGS     (MySQL)"}},
        // Words of different lengths end in the same column.
        {{"MY", "TXT"}, {"MySQL", "Text"}, 20, {"MY         (MySQL)", "TXT         (Text)"}},
        // A list too narrow: the words still end in one column, as close to
        // the IDs as the longest word allows.
        {{"MY", "LONGER"}, {"MySQL", "Text"}, 10, {"MY     (MySQL)", "LONGER  (Text)"}},
        // Just no room for the longest word at the end of the width.
        {{"MY", "NOTAGS", "TXT"}, {"MySQL", "MySQL", "Text"}, 15,
         {"MY     (MySQL)", "NOTAGS (MySQL)", "TXT     (Text)"}},
    };
    for (const Case& c : cases) {
        const QStringList lines = SourceListLines(c.ids, c.kinds, c.width);
        EXPECT_EQ(lines, c.lines) << c.ids.join(u',').toStdString() << " " << c.width;
    }
    // The second case, measured: every line is the width less two characters.
    for (const QString& line : SourceListLines({"MY", "TXT"}, {"MySQL", "Text"}, 20))
        EXPECT_EQ(line.size(), 18);
    EXPECT_EQ(SourceKindWord(QStringLiteral("Text file    (Standard)")), QStringLiteral("Text"));
    EXPECT_EQ(SourceListCharacters(205, 40), 51);
    EXPECT_EQ(SourceListCharacters(205, 0), 0);
}

// ---- The panel in the editor ---------------------------------------------------------

using ::voran::test::Control;

class FrmImpTagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ServerAbsence why;
        server_ = LocalMariaDbServer::processServer(why);
        if (!server_)
            VORAN_END_WITHOUT_SERVER(why);
        ResetLanguageTexts();
        GetText(1);
        test::recorder().clear();
        gFolders.Conf = test::freshFolder(QStringLiteral("frm_imp_tags_conf"));
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ResetSourceTables();
        ResetTagCache();
        ClearTextSourceCache();
        test::MakeSolvedExportTask();
        gTask.BalancingPeriod = 60;
        gTask.Temperatures.MeasuredValue[2] = 50;
        gTask.Streams.Source[1] = QStringLiteral("MY:FI1[kg/h]");
        gTask.Streams.Source[3].clear();
        gTask.Target = QStringLiteral("MY");
        gEdit = EditContext {};
        gEdit.GridKind = GetFirstVariableKindCode();
        gAppState.TaskModified = false;
        gCancelled = false;
        gBusy = false;
        // The program's source list, as the item picker's registration gives it.
        selectionSources().sources = [] {
            QList<SourceEntry> out;
            for (const RegisteredSource& r : ListRegisteredSources())
                out.append({r.Id, GetSourceKindText(r.Kind), r.Kind, r.Format, r.TimeBasis, r.Server});
            return out;
        };
        registerSources();
        exportedS2_ = exportTagOf(QStringLiteral("[S<S2>]"));
        ASSERT_FALSE(exportedS2_.isEmpty());
        fillServer();
    }
    void TearDown() override
    {
        CloseSourceConnections();
        ResetTagCache();
        ClearTextSourceCache();
        selectionSources().sources = nullptr;
        test::recorder().modalHandlers.clear();
        test::recorder().answers.clear();
        ResetLanguageTexts();
        ResetSourceTables();
        gFolders = FolderSet {};
        gEdit = EditContext {};
        gRunFiles = RunFileNames {};
    }

    void registerSources()
    {
        const QString data = test::freshFolder(QStringLiteral("frm_imp_tags_data"));
        QFile file(data + QStringLiteral("VAL.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A file of tags and values only: its values are current at any time.
        file.write("Tag;Value\nFI102;6\nFI101;5\n");
        file.close();
        const auto mySql = [this](const char* id, const char* tagsTable) {
            ++gSources.Count;
            ResizeSourceTableArrays();
            SourceTableEntry& e = gSources[gSources.Count];
            e.ID = QLatin1String(id);
            e.SRC = source_kind::kMySql;
            e.CNN = LocalMariaDbServer::database();
            e.SRV = QStringLiteral("127.0.0.1:%1").arg(server_->port());
            e.USR = LocalMariaDbServer::user();
            e.PSW = LocalMariaDbServer::password();
            e.VTAB = QStringLiteral("IMPVAL");
            e.TCOL = QStringLiteral("TAG");
            e.DCOL = QStringLiteral("DAT");
            e.VCOL = QStringLiteral("VAL");
            e.VTP = QStringLiteral("N");
            e.TTAB = QLatin1String(tagsTable);
            e.TCOLT = QStringLiteral("TAG");
            e.UCOLT = QStringLiteral("UNIT");
            ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0) << id;
        };
        mySql("MY", "IMPTAGS");
        mySql("NOTAGS", "IMPNOTAGS");
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& t = gSources[gSources.Count];
        t.ID = QStringLiteral("TXT");
        t.SRC = source_kind::kText;
        t.CNN = data;
        t.VTAB = QStringLiteral("VAL");
        t.TCOL = QStringLiteral("Tag");
        t.VCOL = QStringLiteral("Value");
        ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0);
        test::RegisterTarget(QStringLiteral("MY"), test::DefaultTargetColumns());
        ResetSourceTables();
    }
    // The first tag the task exports the variable of that token under.
    static QString exportTagOf(const QString& token)
    {
        QStringList tags;
        FilterExportTagLookup(OpenExportTagLookup(), 1, token, 0, tags);
        return tags.value(0);
    }
    void fillServer()
    {
        Db admin = server_->connect();
        ASSERT_TRUE(admin.isOpen());
        QString why;
        ASSERT_TRUE(LocalMariaDbServer::runAll(
            admin,
            {QStringLiteral("CREATE OR REPLACE TABLE IMPVAL (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE)"),
             QStringLiteral("INSERT INTO IMPVAL VALUES ('FI1','2024-03-01 00:00:00',5), ('FI1','2024-03-02 00:00:00',7.5), "
                            "('S3','2024-03-02 00:00:00',12), ('%1','2024-03-02 00:00:00',480)")
                 .arg(exportedS2_),
             QStringLiteral("CREATE OR REPLACE TABLE IMPTAGS (TAG VARCHAR(40), UNIT VARCHAR(10))"),
             QStringLiteral("INSERT INTO IMPTAGS VALUES ('FI1','t/h'), ('S3','t/h'), ('%1','kW'), ('TI5','C')")
                 .arg(exportedS2_),
             QStringLiteral("CREATE OR REPLACE TABLE IMPNOTAGS (TAG VARCHAR(40), UNIT VARCHAR(10))")},
            why))
            << why.toStdString();
        admin.close();
    }

    // Opens the editor, runs the drive once it shows and closes it after
    // twenty seconds at the latest.
    static EditorOutcome Run(frmImp& form, std::function<void()> drive)
    {
        QTimer::singleShot(0, &form, drive);
        QTimer::singleShot(20000, &form, [&form] { form.hide(); });
        return form.run();
    }
    static QString Panel(QWidget& form, int n)
    {
        QLabel* panel = form.findChild<QLabel*>(QStringLiteral("Panels_%1").arg(n));
        return panel ? panel->text() : QStringLiteral("<none>");
    }
    static int Line(QWidget& form, const char* id)
    {
        QComboBox* combo = Control<QComboBox>(form, "cboCode");
        for (int p = 0; p < combo->count(); ++p)
            if (combo->itemText(p).section(u'(', 0, 0).trimmed() == QLatin1String(id))
                return p;
        return -1;
    }
    static void Choose(QWidget& form, const char* id)
    {
        Control<QComboBox>(form, "cboCode")->setCurrentIndex(Line(form, id));
    }
    // The user moves the current cell of a grid to the row.
    static void MoveTo(QWidget& form, const char* grid, int row)
    {
        EditorGrid* g = Control<EditorGrid>(form, grid);
        g->setFocus();
        g->setCurrentCell(row, 1);
    }
    static QStringList Items(const QTreeWidget* list)
    {
        QStringList items;
        for (int n = 0; list && n < list->topLevelItemCount(); ++n)
            items.append(list->topLevelItem(n)->text(0));
        return items;
    }
    static void Shot(QWidget& form, const char* name)
    {
        ::voran::test::SaveScreenshot(form, QStringLiteral("frmImp_") + QLatin1String(name) + QStringLiteral(".png"));
    }
    // The editor with the source list dropped down over it.
    static void ShotWithSourceList(QWidget& form, const char* name)
    {
        const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QComboBox* combo = Control<QComboBox>(form, "cboCode");
        combo->showPopup();
        QApplication::processEvents();
        QPixmap picture = form.grab();
        QWidget* popup = combo->view()->window();
        if (popup && popup->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(form.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        }
        combo->hidePopup();
        picture.save(dir + QStringLiteral("/frmImp_") + QLatin1String(name) + QStringLiteral(".png"));
    }
    static int Beeps() { return test::recorder().beeps; }

    LocalMariaDbServer* server_ = nullptr;
    QString exportedS2_;
};

TEST_F(FrmImpTagsTest, TheSourceListLinesUpItsKindWordsAndShowsOnlyTheSelectedSourcesTags)
{
    frmImp form;
    Run(form, [&] {
        QComboBox* combo = Control<QComboBox>(form, "cboCode");
        ASSERT_EQ(combo->count(), 3);
        EXPECT_GE(Line(form, "MY"), 0);
        EXPECT_GE(Line(form, "NOTAGS"), 0);
        EXPECT_GE(Line(form, "TXT"), 0);
        const QString mySqlWord = SourceKindWord(GetSourceKindText(source_kind::kMySql));
        const QString textWord = SourceKindWord(GetSourceKindText(source_kind::kText));
        const QFontMetrics metrics(combo->font());
        for (int p = 0; p < combo->count(); ++p) {
            const QString line = combo->itemText(p);
            // Every line ends in the same column, IDs of two and six characters alike.
            EXPECT_EQ(line.size(), combo->itemText(0).size()) << line.toStdString();
            EXPECT_EQ(metrics.horizontalAdvance(line), metrics.horizontalAdvance(combo->itemText(0)));
            const QString word = p == Line(form, "TXT") ? textWord : mySqlWord;
            EXPECT_TRUE(line.endsWith(u'(' + word + u')')) << line.toStdString();
            EXPECT_TRUE(line.startsWith(combo->itemData(p).toString() + u' ')) << line.toStdString();
        }
        EXPECT_TRUE(QFontInfo(combo->font()).fixedPitch());
        // One tag list per source; the first row's source MY is selected
        // and only its list shows, with the row's tag.
        EXPECT_NE(form.tagList(2), nullptr);
        EXPECT_EQ(form.GetSelSrc(), QStringLiteral("MY"));
        EXPECT_EQ(form.visibleTagList(), form.tagList(Line(form, "MY")));
        EXPECT_EQ(Items(form.visibleTagList()), QStringList({"FI1", exportedS2_, "S3", "TI5"}));
        EXPECT_EQ(form.GetSelTag(), QStringLiteral("FI1"));
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(form.tagList(p)->isVisible(), form.tagList(p) == form.visibleTagList()) << p;
        // Lists of sources not chosen yet are still empty.
        EXPECT_EQ(form.tagList(Line(form, "TXT"))->topLevelItemCount(), 0);
        form.reject();
    });
}

TEST_F(FrmImpTagsTest, ARowWithADefinitionSelectsItsSourceAndTagAndKeepsItsSource)
{
    frmImp form;
    Run(form, [&] {
        MoveTo(form, "grdImp", 1);
        MoveTo(form, "grdImp", 0);
        EXPECT_EQ(form.importMode(), QStringLiteral("IMP"));
        EXPECT_EQ(form.GetSelSrc(), QStringLiteral("MY"));
        EXPECT_EQ(form.GetSelTag(), QStringLiteral("FI1"));
        EXPECT_EQ(Panel(form, 1), QStringLiteral(" S1"));
        EXPECT_EQ(Panel(form, 2), QStringLiteral(" Stream S1 [T/H]"));
        EXPECT_EQ(Panel(form, 3), QStringLiteral("7.5 [t/h]"));
        Control<QLineEdit>(form, "txtFind")->setFocus();
        Shot(form, "tag_panel");
        ShotWithSourceList(form, "tag_panel_sources");

        // Choosing another source while S1 is current: TXT's list is filled
        // on the way, and the list comes back to S1's source and tag.
        Choose(form, "TXT");
        EXPECT_EQ(Items(form.tagList(Line(form, "TXT"))), QStringList({"FI101", "FI102"}));
        EXPECT_EQ(form.GetSelSrc(), QStringLiteral("MY"));
        EXPECT_EQ(form.visibleTagList(), form.tagList(Line(form, "MY")));
        EXPECT_FALSE(form.tagList(Line(form, "TXT"))->isVisible());
        EXPECT_EQ(form.GetSelTag(), QStringLiteral("FI1"));
        EXPECT_EQ(Panel(form, 3), QStringLiteral("7.5 [t/h]"));

        // A definition whose tag the source does not list: a beep and text 966.
        const int beeps = Beeps();
        gTask.Streams.Source[3] = QStringLiteral("MY:NOPE[T]");
        form.tabImp_Click(1);
        form.tabImp_Click(0);
        MoveTo(form, "grdImp", 2);
        EXPECT_GT(Beeps(), beeps);
        EXPECT_EQ(Panel(form, 2), u' ' + GetText(966) + QStringLiteral("NOPE' !"));
        form.reject();
    });
}

TEST_F(FrmImpTagsTest, RowsWithoutDefinitionFindTheirNameOrTheirExportTag)
{
    frmImp form;
    Run(form, [&] {
        const int beeps = Beeps();
        // S3 is named like a tag of MY.
        MoveTo(form, "grdImp", 2);
        EXPECT_EQ(form.GetSelSrc(), QStringLiteral("MY"));
        EXPECT_EQ(form.GetSelTag(), QStringLiteral("S3"));
        EXPECT_EQ(Panel(form, 3), QStringLiteral("12 [t/h]"));
        // S2 is exported to MY under a tag that MY lists; a double-click
        // takes it into the row.
        MoveTo(form, "grdImp", 1);
        EXPECT_EQ(form.GetSelTag(), exportedS2_);
        EXPECT_EQ(Panel(form, 3), QStringLiteral("480 [kW]"));
        form.lvwTag_DblClick();
        EXPECT_EQ(form.rateTable().At(1, 4), QStringLiteral("MY"));
        EXPECT_EQ(form.rateTable().At(1, 5), exportedS2_);
        EXPECT_TRUE(gTask.Streams.Source[2].startsWith(QStringLiteral("MY:") + exportedS2_ + u'['))
            << gTask.Streams.Source[2].toStdString();
        EXPECT_EQ(Beeps(), beeps);
        // T2 is neither listed nor exported under a listed tag: its name and
        // text 310, nothing selected, no beep.
        form.tabImp_Click(1);
        MoveTo(form, "grdImp", 0);
        MoveTo(form, "grdImp", 1);
        EXPECT_EQ(Panel(form, 2), QStringLiteral(" T2: ") + GetText(310));
        EXPECT_EQ(form.GetSelTag(), QString());
        EXPECT_EQ(Beeps(), beeps);
        form.reject();
    });
}

TEST_F(FrmImpTagsTest, ADoubleClickWritesIntoTheCurrentRowOfTheGridUsedLast)
{
    gTask.Components.ConcSource(1, 1) = QStringLiteral("LAB:XA1[%][S<3>]");
    frmImp form;
    Run(form, [&] {
        // No grid used yet: a beep and nothing written.
        const TaskModel before = gTask;
        EXPECT_EQ(form.importMode(), QString());
        int beeps = Beeps();
        form.lvwTag_DblClick();
        EXPECT_GT(Beeps(), beeps);
        EXPECT_TRUE(gTask == before);

        // The concentration grid: a tag of another source empties the reference.
        MoveTo(form, "grdImpC", 1);
        MoveTo(form, "grdImpC", 0);
        EXPECT_EQ(form.importMode(), QStringLiteral("IMPC"));
        ASSERT_EQ(form.concTable().At(0, 4), QStringLiteral("LAB"));
        EXPECT_FALSE(form.concTable().At(0, 9).isEmpty());
        Choose(form, "TXT");
        QTreeWidget* list = form.visibleTagList();
        ASSERT_EQ(list, form.tagList(Line(form, "TXT")));
        list->setCurrentItem(list->topLevelItem(1));
        form.lvwTag_DblClick();
        EXPECT_EQ(form.concTable().At(0, 4), QStringLiteral("TXT"));
        EXPECT_EQ(form.concTable().At(0, 5), QStringLiteral("FI102"));
        EXPECT_EQ(form.concTable().At(0, 9), QString());
        EXPECT_EQ(gTask.Components.ConcSource(1, 1), QStringLiteral("TXT:FI102[%]"));

        // The variable grid: T2 takes a tag of TXT.
        form.tabImp_Click(1);
        MoveTo(form, "grdImp", 0);
        MoveTo(form, "grdImp", 1);
        EXPECT_EQ(form.importMode(), QStringLiteral("IMP"));
        Choose(form, "TXT");
        list = form.visibleTagList();
        list->setCurrentItem(list->topLevelItem(0));
        form.lvwTag_Click();
        EXPECT_EQ(Panel(form, 3), QStringLiteral("5 "));
        form.lvwTag_DblClick();
        EXPECT_EQ(form.rateTable().At(1, 4), QStringLiteral("TXT"));
        EXPECT_EQ(form.rateTable().At(1, 5), QStringLiteral("FI101"));
        EXPECT_EQ(gTask.Temperatures.Source[2], QStringLiteral("TXT:FI101[C]"));
        form.reject();
    });
}

TEST_F(FrmImpTagsTest, FindAsYouTypeRefusesAKeyThatMatchesNoTagAndEmptyListsStayEmpty)
{
    frmImp form;
    Run(form, [&] {
        QLineEdit* find = Control<QLineEdit>(form, "txtFind");
        ASSERT_EQ(form.GetSelSrc(), QStringLiteral("MY"));
        find->setFocus();
        int beeps = Beeps();
        QTest::keyClick(find, 't');
        EXPECT_EQ(find->text(), QStringLiteral("t"));
        EXPECT_EQ(form.GetSelTag(), QStringLiteral("TI5"));
        EXPECT_EQ(Beeps(), beeps);
        // A character that matches no tag is refused with a beep.
        QTest::keyClick(find, 'x');
        EXPECT_GT(Beeps(), beeps);
        EXPECT_EQ(find->text(), QStringLiteral("t"));
        EXPECT_EQ(form.GetSelTag(), QStringLiteral("TI5"));
        // A first character that matches nothing stays, with the beep.
        find->clear();
        beeps = Beeps();
        QTest::keyClick(find, 'z');
        EXPECT_GT(Beeps(), beeps);
        EXPECT_EQ(find->text(), QStringLiteral("z"));

        // A source without tags: a beep, an empty list and a blank panel 3;
        // typing into its find box empties it with a beep.
        beeps = Beeps();
        Choose(form, "NOTAGS");
        EXPECT_GT(Beeps(), beeps);
        EXPECT_EQ(form.visibleTagList(), form.tagList(Line(form, "NOTAGS")));
        EXPECT_EQ(form.visibleTagList()->topLevelItemCount(), 0);
        EXPECT_EQ(Panel(form, 3), QStringLiteral(" "));
        EXPECT_TRUE(find->text().isEmpty());
        beeps = Beeps();
        find->setFocus();
        QTest::keyClick(find, 'f');
        EXPECT_TRUE(find->text().isEmpty());
        EXPECT_GT(Beeps(), beeps);

        // A list that holds a single empty item shows empty.
        const int txt = FindSourceIndex(QStringLiteral("TXT"));
        ASSERT_GT(txt, 0);
        while (gTagCache.size() <= txt)
            gTagCache.append(SourceTagCacheEntry {});
        gTagCache[txt] = SourceTagCacheEntry {-1, RowTable {QStringList {QStringLiteral(" ")}}, QStringLiteral("TXT")};
        Choose(form, "TXT");
        EXPECT_EQ(form.visibleTagList(), form.tagList(Line(form, "TXT")));
        EXPECT_EQ(form.visibleTagList()->topLevelItemCount(), 0);
        form.reject();
    });
}

}  // namespace
