/*
 * Checks the route from raw program arguments to a filled request in two stages. The first stage
 * turns short forms (a bare task path, an A word, VORAN_ words) into keyed tokens such as /A=AC
 * and leaves canonical lines alone. The second hands keyed tokens straight to the mode parsers,
 * which return false for a line they refuse and may still have changed the request by then.
 * Several tests reuse one request object across calls, so the order of calls within a test
 * matters. The report parser also writes to globals and reads VORAN_HOME, which is why its tests
 * run in a fixture that resets both.
 */
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "startup/command_line.h"
#include "startup/mode_parsers.h"
#include "core/util/date_text.h"
#include "support/test_env.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace voran;

namespace {

QStringList args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

// A task file below a TASK folder of a fresh root.
QString makeTask(const QString& root, const QString& name)
{
    // The root must end with a slash, because the paths are built by plain concatenation; mkpath
    // also succeeds when the folder already exists.
    QDir().mkpath(root + "TASK");
    QFile f(root + "TASK/" + name);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return root + "TASK/" + name;
}

}  // namespace

// Keyed tokens pass through with prefix, key and value exactly as typed. Case is ignored later:
// the lookup finds -tN under "TN", and ModeWordOf turns ac into AC.
TEST(CommandLine, CanonicalArgumentsKeepTheirValues)
{
    const QStringList line = NormalizeCommandLine(args({"/A=ac", "-tN=/home/ann/Plant/TASK/Mix.bdt", "/nI"}));
    EXPECT_EQ(line, args({"/A=ac", "-tN=/home/ann/Plant/TASK/Mix.bdt", "/nI"}));
    const CommandKeys keys(line);
    EXPECT_EQ(keys.value("TN"), "/home/ann/Plant/TASK/Mix.bdt");
    EXPECT_TRUE(keys.has("ni"));
    // A switch without a value reads as empty text, so has() is what tells that it was given.
    EXPECT_EQ(keys.value("nI"), "");
    EXPECT_EQ(ModeWordOf(line), "AC");
}

// The value starts after the first equals sign and is trimmed, so " Se/cret=1 " becomes
// "Se/cret=1" with its own slash and second equals sign intact.
TEST(CommandLine, FirstOccurrenceOfAKeyWinsAndQuotesGo)
{
    const CommandKeys keys(args({"/A=VM", "/uN=\"ann\"", "/uN=bob", "/uP= Se/cret=1 "}));
    EXPECT_EQ(keys.value("un"), "ann");
    EXPECT_EQ(keys.value("uP"), "Se/cret=1");
}

// A slash in front is not enough to make a key, since an absolute path starts with one too, and
// the key itself must not be empty. A plain word after a keyed token makes the line malformed,
// while a line that opens with a plain task name may go on with switches.
TEST(CommandLine, KeyedTokensAndMalformedLines)
{
    EXPECT_TRUE(IsKeyedToken("/A=AC"));
    EXPECT_TRUE(IsKeyedToken("-nE"));
    EXPECT_FALSE(IsKeyedToken("/home/ann/x.BDT"));
    EXPECT_FALSE(IsKeyedToken("/=x"));
    EXPECT_FALSE(IsKeyedToken("A=AC"));
    EXPECT_TRUE(IsMalformedCommandLine(args({"/A=AC", "stray"})));
    EXPECT_FALSE(IsMalformedCommandLine(args({"/A=AC", "/d1=01.01.2027"})));
    EXPECT_FALSE(IsMalformedCommandLine(args({"Mix.BDT", "/nE"})));
}

// The mask has four asterisks whatever the length of the password. A token with a blank is quoted
// as a whole, but "top secret" is not, because the mask has already replaced the blank.
TEST(CommandLine, SecretsAreMaskedInTheLoggedLine)
{
    EXPECT_EQ(LoggedCommandLine(args({"/A=GEE", "/uN=ann", "/uP=top secret", "-PASSWORD=x", "/tN=a b.BDT"})),
              "/A=GEE /uN=ann /uP=**** -PASSWORD=**** \"/tN=a b.BDT\"");
    EXPECT_EQ(LoggedCommandLine(args({"VORAN_USER:ann", "voran_pass:pw"})), "VORAN_USER:ann voran_pass:****");
}

// The mode token goes first and the others keep the order in which they were typed. The language
// is limited to 0..4 here, so 7 becomes 4 and -1 becomes 0, whereas the user parser refuses a 9.
// Words without a known prefix are dropped.
TEST(CommandLine, UserShortForm)
{
    struct Case {
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {args({"VORAN_USER:ann", "VORAN_PASS:Pw/1", "VORAN_LANG:2"}), args({"/A=VM", "/uN=ann", "/uP=Pw/1", "/uL=2"})},
        {args({"voran_user:ann", "VORAN_LANG:7"}), args({"/A=VM", "/uN=ann", "/uL=4"})},
        {args({"VORAN_LANG:-1", "VORAN_USER:ann", "other"}), args({"/A=VM", "/uL=0", "/uN=ann"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeCommandLine(c.in), c.out) << c.in.join(' ').toStdString();
}

// A number after the A is a day of the month; without one, yesterday's day is used. Text after the
// colon stays one /t value, blanks included, and is not split at this stage. A word that merely
// begins with A yields the mode token alone, without /eD or /nD.
TEST(CommandLine, ReportShortForm)
{
    const QString yesterday = QString::number(QDate::currentDate().addDays(-1).day());
    EXPECT_EQ(NormalizeCommandLine(args({"A"})), QStringList({"/A=AR", "/eD", "/nD=" + yesterday}));
    EXPECT_EQ(NormalizeCommandLine(args({"a7"})), args({"/A=AR", "/eD", "/nD=7"}));
    EXPECT_EQ(NormalizeCommandLine(args({"A:Daily.xltx: Week.xltx"})),
              QStringList({"/A=AR", "/eD", "/nD=" + yesterday, "/t=Daily.xltx: Week.xltx"}));
    EXPECT_EQ(NormalizeCommandLine(args({"A12:Month.xltx"})), args({"/A=AR", "/eD", "/nD=12", "/t=Month.xltx"}));
    EXPECT_EQ(NormalizeCommandLine(args({"Anything", "else"})), args({"/A=AR"}));
}

// Arguments are told apart by their shape, and the output order is fixed whatever the input order.
// An underscore or a hyphen may join date and time. An end at midnight is written as the end of
// the day before: 07.01.2027-00:00 becomes 06.01.2027 24:00.
TEST(CommandLine, CalculationShortForm)
{
    const QString root = test::freshFolder("short-ac");
    const QString task = makeTask(root, "Mix.BDT");
    // Path, two dates, a step and a switch, in any order.
    EXPECT_EQ(NormalizeCommandLine({"-NOE", "60", "05.01.2027_10:00", task, "07.01.2027-00:00"}),
              QStringList({"/A=AC", "/tN=" + task, "/d1=05.01.2027 10:00", "/d2=06.01.2027 24:00", "/dS=60",
                           "/nE"}));
    // A path between brackets; a date alone; steps limited to 1..1440.
    EXPECT_EQ(NormalizeCommandLine({"[" + root + "TASK/Mix@V2.BDT]", "2027-01-05", "2000", "-noh"}),
              QStringList({"/A=AC", "/tN=" + root + "TASK/Mix@V2.BDT", "/d1=05.01.2027", "/dS=1440", "/nH"}));
    EXPECT_EQ(NormalizeCommandLine({task, "0"}), QStringList({"/A=AC", "/tN=" + task, "/dS=1"}));
    // A task file that does not exist is still the task of the run, which
    // refuses it as an unknown file; a word that names no task file is no task.
    EXPECT_EQ(NormalizeCommandLine({root + "TASK/None.BDT", "05.01.2027"}),
              QStringList({"/A=AC", "/tN=" + root + "TASK/None.BDT", "/d1=05.01.2027"}));
    // The quotes go, the blank stays and the missing .BDT is appended, although no such file was
    // created.
    EXPECT_EQ(NormalizeCommandLine({"\"" + root + "TASK/No plant\"", "60"}),
              QStringList({"/A=AC", "/tN=" + root + "TASK/No plant.BDT", "/dS=60"}));
    EXPECT_TRUE(NormalizeCommandLine(args({"hello"})).isEmpty());
}

TEST(ModeParsers, Pump)
{
    PumpRequest r;
    // This global outlives the test, so it is cleared again in the last line.
    gFolders.Root = "/r/";
    EXPECT_TRUE(ParsePumpCommandLine(args({"/A=pump", "/sN=Pi", "/tN=Hist", "/fN=/d/p.def", "/tS=2000", "/aV"}), r));
    EXPECT_EQ(r.Mode, "PUMP");
    EXPECT_EQ(r.Step, 1440);
    EXPECT_TRUE(r.AllValues);
    EXPECT_FALSE(r.ReplaceValues);
    EXPECT_EQ(r.DefinitionFile, "/d/p.def");
    // Source and target may not be the same name, and Pi and pi count as the same.
    EXPECT_FALSE(ParsePumpCommandLine(args({"/A=PUMP", "/sN=Pi", "/tN=pi", "/fN=/d/p.def"}), r));
    EXPECT_FALSE(ParsePumpCommandLine(args({"/A=PUMP", "/sN=Pi", "/tN=Hist"}), r));
    EXPECT_FALSE(ParsePumpCommandLine(args({"/A=VM", "/sN=Pi", "/tN=Hist", "/fN=x"}), r));
    // The refused mode word is still stored, but Source is empty although the line names Pi: the
    // request is reset and nothing after the mode is read.
    EXPECT_EQ(r.Mode, "VM");
    EXPECT_TRUE(r.Source.isEmpty());
    gFolders.Root.clear();
}

TEST(ModeParsers, User)
{
    UserRequest r;
    EXPECT_TRUE(ParseUserCommandLine(args({"/A=VM", "/uN=ann", "/uP=Pw", "/uL=3"}), r));
    EXPECT_EQ(r.Language, 3);
    EXPECT_EQ(r.Password, "Pw");
    // Text that is no number counts as language 0 here, while the number 9 is refused. The batch
    // parser is stricter and refuses abc.
    EXPECT_TRUE(ParseUserCommandLine(args({"/A=VM", "/uN=ann", "/uP=Pw", "/uL=x"}), r));
    EXPECT_EQ(r.Language, 0);
    EXPECT_FALSE(ParseUserCommandLine(args({"/A=VM", "/uN=ann", "/uP=Pw", "/uL=9"}), r));
    EXPECT_FALSE(ParseUserCommandLine(args({"/A=VM", "/uN=ann", "/uL=1"}), r));
    EXPECT_FALSE(ParseUserCommandLine(args({"/uN=ann", "/uP=Pw"}), r));
    EXPECT_FALSE(ParseUserCommandLine({}, r));
}

TEST(ModeParsers, Batch)
{
    BatchRequest b;
    TaskFileSpec t;
    UserSettings u;
    b.Mode = "AC";
    // An end date alone is enough to pass without /nI. The step -5 is raised to 1, and the export
    // prefix is trimmed and put in capitals.
    ASSERT_TRUE(ParseBatchCommandLine(args({"/A=ac", "/tN=/p/TASK/Mix@V1.bdt", "/d2=07.01.2027", "/dS=-5",
                                            "/nE", "/eP= ab ", "/mS=3.5", "/uL=2"}),
                                      b, t, u));
    EXPECT_EQ(t.Folder, "/p/TASK/");
    EXPECT_EQ(t.Name, "Mix@V1");
    EXPECT_EQ(t.Extension, ".bdt");
    EXPECT_EQ(b.EndText, "07.01.2027");
    EXPECT_EQ(b.Step, 1);
    EXPECT_TRUE(b.NoExport);
    EXPECT_FALSE(b.NoHistory);
    EXPECT_FALSE(b.NoImport);
    EXPECT_EQ(b.ExportPref, "AB");
    EXPECT_EQ(b.MaxStatus, 3.5);
    EXPECT_EQ(u.Language, 2);
    // No key on the line sets the rights; the parser fills them in itself.
    EXPECT_EQ(u.Rights, "1");

    // Without dates only with nI; a bad language refuses.
    EXPECT_FALSE(ParseBatchCommandLine(args({"/A=AC", "/tN=/p/TASK/Mix.BDT"}), b, t, u));
    EXPECT_TRUE(ParseBatchCommandLine(args({"/A=AC", "/tN=/p/TASK/Mix.BDT", "/nI"}), b, t, u));
    EXPECT_FALSE(ParseBatchCommandLine(args({"/A=AC", "/tN=/p/TASK/Mix.BDT", "/nI", "/uL=abc"}), b, t, u));
    EXPECT_FALSE(ParseBatchCommandLine(args({"/A=AC", "/tN=/p/TASK/Mix.BDT", "/nI", "/uL=5"}), b, t, u));
    // Refused at the mode word: everything reset, the switches false.
    EXPECT_FALSE(ParseBatchCommandLine(args({"/A=GEE", "/tN=/p/TASK/Mix.BDT", "/nI", "/d1=01.01.2027"}), b, t, u));
    EXPECT_TRUE(t.Name.isEmpty());
    EXPECT_FALSE(b.NoImport);
    // No keys at all: the switches stay set.
    EXPECT_FALSE(ParseBatchCommandLine({}, b, t, u));
    // NoImport was false after the call before, so this call itself sets the switches before it
    // finds that there are no keys.
    EXPECT_TRUE(b.NoImport && b.NoExport && b.NoHistory);
}

TEST(ModeParsers, Simulation)
{
    SimulationRequest r;
    EXPECT_TRUE(ParseSimulationCommandLine(args({"/A=AS", "/tN=/p/TASK/Mix.BDT", "/sN=Cases"}), r));
    EXPECT_EQ(r.Folder, "/p/TASK/");
    EXPECT_EQ(r.SetName, "Cases");
    EXPECT_FALSE(ParseSimulationCommandLine(args({"/A=AS", "/sN=Cases"}), r));
    EXPECT_FALSE(ParseSimulationCommandLine(args({"/A=AC", "/tN=/p/TASK/Mix.BDT"}), r));
}

class ApplicationParsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHome_ = qEnvironmentVariable("VORAN_HOME");
        root_ = test::freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The SHARED folders checked below are derived from this variable, so it must point to the
        // test's own folder before a parser runs.
        qputenv("VORAN_HOME", root_.toUtf8());
        gAppState = AppState {};
        gReportBaseFolder.clear();
        gReportTemplateFolder.clear();
    }
    void TearDown() override
    {
        // A successful report parse sets UnattendedReport, which must not reach later tests.
        gAppState = AppState {};
        qputenv("VORAN_HOME", savedHome_.toUtf8());
    }
    QString root_;
    QString savedHome_;
};

TEST_F(ApplicationParsers, PortalNeedsItsModeWordAUserAndAPassword)
{
    PortalRequest r;
    EXPECT_FALSE(ParsePortalCommandLine(args({"/uN=ann", "/uR=7"}), r));
    EXPECT_FALSE(ParsePortalCommandLine(args({"/A=PAVO", "/uN=ann", "/uR=7"}), r));
    // A user name containing path parts is refused even with a password.
    EXPECT_FALSE(ParsePortalCommandLine(args({"/A=PAVO", "/uN=../x", "/uP=pw"}), r));
    EXPECT_FALSE(ParsePortalCommandLine(args({"/A=PAVO", "/uN=ann", "/uP=pw", "/uL=5"}), r));
    ASSERT_TRUE(ParsePortalCommandLine(args({"/A=PAVO", "/uN=ann", "/uP=pw", "/uL=1", "/dA=/srv/portal/../web"}), r));
    EXPECT_EQ(r.PortalFolder, "/srv/web/");
    EXPECT_EQ(r.Language, 1);
}

TEST_F(ApplicationParsers, ReportPeriodsAndTemplates)
{
    QStringList templates;
    const QDate today = QDate::currentDate();
    // The month before this one, whole.
    ASSERT_TRUE(ParseReportCommandLine(args({"/A=AR", "/sM", "/eM", "/t=Day.xltx:Month.xltx"}), templates));
    // The day before the first of this month: in March 2027 that is 28.02.2027, giving 28 report
    // days.
    const QDate lastOfPrevious = QDate(today.year(), today.month(), 1).addDays(-1);
    EXPECT_EQ(FormatDateDMY(gReportDate), lastOfPrevious.toString("dd.MM.yyyy"));
    EXPECT_EQ(gReportDays, lastOfPrevious.day());
    EXPECT_EQ(templates, args({"Day.xltx", "Month.xltx"}));
    EXPECT_TRUE(gAppState.UnattendedReport);
    EXPECT_EQ(gReportBaseFolder, root_ + "SHARED/");
    EXPECT_EQ(gReportTemplateFolder, root_ + "SHARED/REPORT/");

    // d1 after d2 in the line: d2 is read first.
    ASSERT_TRUE(ParseReportCommandLine(args({"/A=AR", "/d1=01.02.2027", "/d2=10.02.2027", "/t=X.xltx"}), templates));
    EXPECT_EQ(FormatDateDMY(gReportDate), "10.02.2027");
    // Both ends count, so 01.02. to 10.02. makes ten days, and the report date is the last of
    // them.
    EXPECT_EQ(gReportDays, 10);

    // Without templates the shared folder's are listed; none there: refused.
    EXPECT_FALSE(ParseReportCommandLine(args({"/A=AR", "/eD", "/nD=7"}), templates));
    // The period is already stored when the search for templates fails, so a refusal does not
    // leave the globals untouched.
    EXPECT_EQ(gReportDays, 7);
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. The
    // name with the tilde must not be listed, and listed names lose their extension, unlike those
    // given with /t.
    QFile(root_ + "SHARED/Week.xltx").open(QIODevice::WriteOnly);
    QFile(root_ + "SHARED/~Week.xltx").open(QIODevice::WriteOnly);
    EXPECT_TRUE(ParseReportCommandLine(args({"/A=AR", "/eD", "/nD=7"}), templates));
    EXPECT_EQ(templates, args({"Week"}));
    EXPECT_FALSE(ParseReportCommandLine(args({"/A=AC", "/eD"}), templates));
    EXPECT_FALSE(ParseReportCommandLine(args({"/A=AR", "/d2=yesterday", "/t=X.xltx"}), templates));
}
