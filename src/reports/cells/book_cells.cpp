#include "reports/cells/book_cells.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "reports/report_log.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <optional>

namespace voran {

namespace {

constexpr int kTextMissingBooks = 1953;
constexpr int kTextMoreBooks = 1954;
constexpr int kTextUncachedFormula = 9660;
constexpr int kTextUnreadableSheet = 9662;

const QString kNoData = QStringLiteral("N");
const QString kBookExtension = QStringLiteral(".xlsx");

bool IsOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&code](const char* c) { return code == QLatin1String(c); });
}

// The kinds of E codes by what they read and write.
enum class BookCode {
    ClosingDay,
    DayBefore,
    Opening,
    Period,
    Placed,
    Cumulative,
    Label,
    Rank,
    Range,
    User,
    Hourly,
    Other
};

BookCode ClassOf(const QString& code)
{
    if (IsOneOf(code, {"RDA", "RDAV", "RDS", "RDSV", "RDX", "RDXV", "RDN", "RDNV", "RK", "RKV", "RSC", "RSCV"}))
        return BookCode::ClosingDay;
    if (IsOneOf(code, {"RSC1", "RSC1V"}))
        return BookCode::DayBefore;
    if (IsOneOf(code, {"RSO", "RSOV"}))
        return BookCode::Opening;
    if (IsOneOf(code, {"RPS", "RPSV", "RPA", "RPAV", "RPX", "RPXV", "RPN", "RPNV", "RSK", "RSKV"}))
        return BookCode::Period;
    if (IsOneOf(code,
            { "+>RDA", "+>RDAV", "->RDA", "->RDAV", "+^RDA", "+^RDAV", "-^RDA", "-^RDAV", "SRK", "SRKV", "-SRK",
                "-SRKV", "RRK", "RRKV", "-RRK", "-RRKV" }))
        return BookCode::Placed;
    if (IsOneOf(code, {"KSR", "KSRV", "-KSR", "-KSRV", "KRR", "KRRV", "-KRR", "-KRRV"}))
        return BookCode::Cumulative;
    if (IsOneOf(code, {"ZL", "ZL1"}))
        return BookCode::Label;
    if (IsOneOf(code, {"NP", "NP1"}))
        return BookCode::Rank;
    if (IsOneOf(code, {"VALL", "DALL", "VMON", "DMON", "VPER", "DPER", "VNEW", "DNEW"}))
        return BookCode::Range;
    if (code == QLatin1String("USER"))
        return BookCode::User;
    if (IsOneOf(code, {"RR24", "RR24V", "SR24", "SR24V", "-RR24", "-RR24V", "-SR24", "-SR24V"}))
        return BookCode::Hourly;
    return BookCode::Other;
}

// The codes that read the hours of a day, which earlier books do not hold.
bool ReadsHourlyValues(const QString& code)
{
    return IsOneOf(
        code, {"RK", "RKV", "RSK", "RSKV", "SRK", "SRKV", "-SRK", "-SRKV", "RRK", "RRKV", "-RRK", "-RRKV"});
}

// The day indexes (1 the closing day, counting back) a code reads.
std::vector<int> DaysOf(BookCode kind, int dayCount)
{
    switch (kind) {
    case BookCode::ClosingDay:
    case BookCode::Label:
        return {1};
    case BookCode::DayBefore:
        return {2};
    case BookCode::Opening:
        return {dayCount + 1};
    case BookCode::Period:
    case BookCode::Placed:
    case BookCode::Cumulative:
    case BookCode::Rank: {
        std::vector<int> days;
        for (int d = 1; d <= dayCount; ++d)
            days.push_back(d);
        return days;
    }
    default:
        return {};
    }
}

QString BookFileName(const QString& bookName, const QDate& day)
{
    return bookName + day.toString(QStringLiteral("yyMMdd")) + kBookExtension;
}

// The sheets of the earlier books read in this run, each once.
class EarlierBooks {
public:
    // The cell at `address` of the sheet; invalid when the book, the sheet or
    // the cell cannot be read.
    QVariant Value(const QString& path, const QString& sheet, const QString& address)
    {
        const ReadSheet* s = Sheet(path, sheet);
        int column = 0, row = 0;
        if (!s || !ParseCellReference(address.trimmed(), column, row))
            return QVariant();
        if (s->uncached.contains({row, column})) {
            // A formula whose result the book does not hold: no value that day.
            AddReportLogLines({ GetText(kTextUncachedFormula) + QLatin1Char(' ') + paths::fileName(path)
                + QStringLiteral(" / ") + sheet.trimmed() + QLatin1Char(' ') + address.trimmed() });
            return QVariant();
        }
        if (row >= s->sheet.rows.size() || column >= s->sheet.rows[row].size())
            return QVariant();
        return s->sheet.rows[row][column];
    }

    // The values of the range from `first` to `last` as rows of columns.
    QList<QVariantList> Range(const QString& path, const QString& sheet, const QString& first, const QString& last)
    {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        QList<QVariantList> rows;
        if (!ParseCellReference(first.trimmed(), c1, r1) || !ParseCellReference(last.trimmed(), c2, r2))
            return rows;
        for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r) {
            QVariantList row;
            for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
                row.push_back(Value(path, sheet, CellName(r, c)));
            rows.push_back(row);
        }
        return rows;
    }

private:
    static QString CellName(int row, int column)
    {
        QString letters;
        for (int c = column + 1; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar(u'A' + (c - 1) % 26));
        return letters + QString::number(row + 1);
    }

    struct ReadSheet {
        XlsxSheet sheet;
        QList<std::pair<int, int>> uncached;  // formula cells without a result
    };

    const ReadSheet* Sheet(const QString& path, const QString& sheet)
    {
        const QString key = path + QLatin1Char('|') + sheet.trimmed().toCaseFolded();
        auto it = sheets_.find(key);
        if (it == sheets_.end()) {
            std::optional<ReadSheet> read;
            ReadSheet s;
            XlsxReadOptions options;
            options.uncachedFormulas = &s.uncached;
            if (ReadXlsxSheet(path, sheet.trimmed(), s.sheet, nullptr, options)) {
                read = std::move(s);
            } else {
                // A book or sheet that cannot be read: its days have no value.
                Beep();
                AddReportLogLines({ GetText(kTextUnreadableSheet) + QLatin1Char(' ') + paths::fileName(path)
                    + QStringLiteral(" / ") + sheet.trimmed() });
            }
            it = sheets_.emplace(key, std::move(read)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    std::map<QString, std::optional<ReadSheet>> sheets_;
};

// A value as the cell shows it: numbers as numbers, anything else as text.
QVariant Written(const QVariant& v)
{
    double x = 0;
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v;
    if (TryParseNumber(v, x))
        return x;
    return v.toString();
}

// Writes at r rows below and c columns right of the code cell.
void WriteOffset(const ReportCodeCell& cell, int r, int c, const QVariant& value)
{
    if (!cell.HasWorksheetCell() || r < 0 || c < 0)
        return;
    CellAddress target = cell.Cell;
    target.row += r;
    target.column += c;
    cell.Book->WriteCellValue(target, value);  // a cell that refuses is passed over
}

// Evaluates one E cell against the books of its template.
class BookCellEvaluation {
public:
    BookCellEvaluation(ReportCodeCell& cell, const ReportCellRun& run, EarlierBooks& books, QStringList& missing)
        : cell_(cell)
        , run_(run)
        , books_(books)
        , missing_(missing)
        , code_(cell.Code.trimmed().toUpper())
        , kind_(ClassOf(code_))
        , dated_(ListEarlierBooks(cell.Location, cell.Name, run.TodayOrNow()))
    {
    }

    void Run()
    {
        switch (kind_) {
        case BookCode::Range:
            WriteRange();
            return;
        case BookCode::User:
            WriteOffset(cell_, 0, 0, run_.UserId);
            return;
        case BookCode::Hourly:
            Beep();
            return;  // earlier books hold no hours
        case BookCode::Other:
            WriteOffset(cell_, 0, 0, kNoData);
            return;
        default:
            break;
        }
        std::map<int, QVariant> days;
        for (int d : DaysOf(kind_, run_.Period.DayCount))
            days[d] = DayValue(d);
        switch (kind_) {
        case BookCode::ClosingDay:
            WriteSingle(days[1]);
            break;
        case BookCode::DayBefore:
            WriteSingle(days[2]);
            break;
        case BookCode::Opening:
            WriteSingle(days[run_.Period.DayCount + 1]);
            break;
        case BookCode::Label:
            WriteOffset(cell_, 0, 0, Shown(days[1]));
            break;
        case BookCode::Period:
            WritePeriod(days);
            break;
        case BookCode::Placed:
            WritePlaced(days);
            break;
        case BookCode::Cumulative:
            WriteCumulative(days);
            break;
        case BookCode::Rank:
            WriteRank(days);
            break;
        default:
            break;
        }
    }

private:
    int Days() const { return run_.Period.DayCount; }
    QDate DateOf(int d) const { return run_.Period.EndDay.addDays(1 - d); }

    // The text or number of the cell in the book of day index d; invalid
    // when the book is missing (it goes to the missing list).
    QVariant DayValue(int d)
    {
        const QDate day = DateOf(d);
        const auto it = dated_.find(day);
        if (it == dated_.end()) {
            const QString name = BookFileName(cell_.Name, day);
            if (!missing_.contains(name, Qt::CaseInsensitive))
                missing_.push_back(name);
            return QVariant();
        }
        if (ReadsHourlyValues(code_))
            return QVariant();
        QVariant v = Written(books_.Value(it->second, cell_.Item, cell_.Qualifier));
        if (v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty())
            hasText_ = true;
        return v;
    }

    // A day value times the factor; nothing for a text or an empty value.
    std::optional<double> Scaled(const QVariant& v) const
    {
        if (v.typeId() != QMetaType::Double)
            return std::nullopt;
        return v.toDouble() * cell_.Factor;
    }

    // The day's value as the placed and single stock codes write it: a text
    // while the cell holds texts, else the scaled number; "N" for none.
    QVariant Shown(const QVariant& v) const
    {
        if (hasText_ && v.typeId() == QMetaType::QString && !v.toString().isEmpty())
            return v;
        if (const std::optional<double> x = Scaled(v))
            return *x;
        return kNoData;
    }

    void WriteSingle(const QVariant& v)
    {
        const bool stock = IsOneOf(code_, {"RSO", "RSOV", "RSC1", "RSC1V", "RSC", "RSCV"});
        const std::optional<double> x = Scaled(v);
        if (stock && hasText_ && v.typeId() == QMetaType::QString && !v.toString().isEmpty())
            WriteOffset(cell_, 0, 0, v);
        else
            WriteOffset(cell_, 0, 0, x ? QVariant(*x) : QVariant(kNoData));
    }

    void WritePeriod(const std::map<int, QVariant>& days)
    {
        double sum = 0, extreme = 0;
        int counted = 0;
        const QChar method = code_.size() > 2 ? code_[2] : QChar();
        for (const auto& [d, v] : days) {
            const std::optional<double> x = Scaled(v);
            if (!x)
                continue;
            extreme = counted == 0 ? *x : method == u'X' ? std::max(extreme, *x) : std::min(extreme, *x);
            sum += *x;
            ++counted;
        }
        QVariant value = kNoData;
        if (counted > 0) {
            if (method == u'X' || method == u'N')
                value = extreme;
            else if (method == u'A')
                value = sum / counted;
            else  // a sum over the days with a value, scaled to all days
                value = sum * Days() / counted;
        }
        WriteOffset(cell_, 0, 0, value);
    }

    bool Ascending() const { return !code_.startsWith(u'-'); }
    bool Across() const
    {
        return code_.contains(u'>') || code_.contains(QStringLiteral("SRK")) || code_.contains(QStringLiteral("KSR"));
    }

    void WritePlaced(const std::map<int, QVariant>& days)
    {
        for (const auto& [d, v] : days) {
            // "+": the opening day first, dates ascending; "-": the closing day first.
            const int p = Ascending() ? Days() - d : d - 1;
            WriteOffset(cell_, Across() ? 0 : p, Across() ? p : 0, Shown(v));
        }
    }

    // Running sums of the days from the opening day on, up to the first day
    // without a number; nothing while the cell holds texts.
    void WriteCumulative(const std::map<int, QVariant>& days)
    {
        if (hasText_)
            return;
        std::vector<std::optional<double>> sums(size_t(std::max(Days(), 0)));
        double sum = 0;
        for (int p = 0; p < Days(); ++p) {
            const auto it = days.find(Days() - p);
            const std::optional<double> x = it == days.end() ? std::nullopt : Scaled(it->second);
            if (!x)
                break;
            sum += *x;
            sums[size_t(p)] = sum;
        }
        for (int i = 1; i <= Days(); ++i) {
            const std::optional<double>& s = sums[size_t(Ascending() ? i - 1 : Days() - i)];
            if (!s && (Ascending() || !sums.front()))
                continue;
            const QVariant value = s ? QVariant(*s) : QVariant(QString());
            WriteOffset(cell_, Across() ? 0 : i - 1, Across() ? i - 1 : 0, value);
        }
    }

    void WriteRank(const std::map<int, QVariant>& days)
    {
        QStringList texts;
        for (int d = 1; d <= Days(); ++d) {
            const auto it = days.find(d);
            texts.push_back(it == days.end() ? QString() : it->second.toString());
        }
        const QString ranked = RankTextValues(texts, code_ == QLatin1String("NP1"));
        if (!ranked.isEmpty())
            WriteOffset(cell_, 0, 0, ranked);
    }

    // The books of the code's window, oldest first, one row each.
    void WriteRange()
    {
        const QDate end = run_.Period.EndDay;
        const QString window = code_.mid(1);
        std::vector<std::pair<QDate, QString>> taken;
        for (const auto& [day, path] : dated_) {
            const bool inWindow = window == QLatin1String("ALL") || window == QLatin1String("NEW")
                || (window == QLatin1String("MON") && day.year() == end.year() && day.month() == end.month())
                || (window == QLatin1String("PER") && day >= run_.Period.StartDay && day <= end);
            if (inWindow)
                taken.emplace_back(day, path);
        }
        if (window == QLatin1String("NEW") && taken.size() > 1)
            taken.erase(taken.begin(), taken.end() - 1);
        const bool dates = code_.startsWith(u'D');
        const QString last = cell_.Component.trimmed().isEmpty() ? cell_.Qualifier : cell_.Component;
        for (size_t n = 0; n < taken.size(); ++n) {
            if (dates) {
                WriteOffset(cell_, int(n), 0, taken[n].first);
                continue;
            }
            const QList<QVariantList> rows = books_.Range(taken[n].second, cell_.Item, cell_.Qualifier, last);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    WriteOffset(cell_, int(n) + r, c, Written(rows[r][c]));
        }
    }

    ReportCodeCell& cell_;
    const ReportCellRun& run_;
    EarlierBooks& books_;
    QStringList& missing_;
    const QString code_;
    const BookCode kind_;
    const std::map<QDate, QString> dated_;
    bool hasText_ = false;
};

}  // namespace

BookCellServices& bookCellServices()
{
    static BookCellServices services;
    return services;
}

std::map<QDate, QString> ListEarlierBooks(const QString& folder, const QString& bookName, const QDate& today)
{
    std::map<QDate, QString> books;
    const QString dir = paths::resolve(paths::withSlash(paths::fromStored(folder)));
    const QString name = bookName.trimmed();
    const QStringList files = QDir(dir).entryList(QDir::Files);
    for (const QString& file : files) {
        if (file.size() != name.size() + 6 + kBookExtension.size() || !file.startsWith(name, Qt::CaseInsensitive)
            || !file.endsWith(kBookExtension, Qt::CaseInsensitive))
            continue;
        const QString code = file.mid(name.size(), 6);
        bool digits = std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); });
        const QDate day(2000 + code.left(2).toInt(), code.mid(2, 2).toInt(), code.mid(4, 2).toInt());
        if (digits && day.isValid() && day <= today)
            books[day] = paths::join(dir, file);
    }
    return books;
}

QString RankTextValues(const QStringList& dayTexts, bool firstOnly)
{
    // (value, count) in the order first counted.
    QList<std::pair<QString, int>> counted;
    for (const QString& text : dayTexts) {
        const QString value = text.trimmed().isEmpty() ? QStringLiteral("NULL") : text.trimmed();
        auto it = std::find_if(counted.begin(), counted.end(),
            [&value](const auto& row) { return row.first.toUpper() == value.toUpper(); });
        if (it == counted.end())
            counted.push_back({value, 1});
        else
            ++it->second;
    }
    int total = 0;
    std::map<int, QString, std::greater<int>> byCount;  // one value per count: the one counted last
    for (const auto& [value, count] : counted) {
        total += count;
        byCount[count] = value;
    }
    QString ranked;
    for (const auto& [count, value] : byCount) {
        if (firstOnly)
            return value;
        ranked
            += QString::number(qRound(100.0 * count / total)) + QStringLiteral("%: ") + value + QStringLiteral(" > ");
    }
    ranked.chop(3);
    return ranked;
}

QString MissingBooksMessage(const QStringList& names)
{
    if (names.isEmpty())
        return QString();
    const QString indent = QStringLiteral("\n") + QString(10, u' ');
    QString text = GetText(kTextMissingBooks) + QLatin1Char(':');
    const qsizetype shown = names.size() > 16 ? 12 : names.size();
    for (qsizetype i = 0; i < shown; ++i)
        text += indent + names[i];
    if (shown < names.size())
        text += indent + GetText(kTextMoreBooks);
    return text;
}

void EvaluateBookCells(std::vector<ReportCodeCell>& cells, const ReportCellRun& run)
{
    if (gBookCount == 0 || !gHasBookCells)
        return;
    const CellEvaluationStatus status(run);
    EarlierBooks books;
    QStringList missing;
    for (ReportCodeCell& cell : cells) {
        if (cell.Kind != u'E')
            continue;
        BookCellEvaluation(cell, run, books, missing).Run();
        cell.Kind = u' ';
    }
    const QString message = MissingBooksMessage(missing);
    if (message.isEmpty())
        return;
    if (bookCellServices().ShowMessage)
        bookCellServices().ShowMessage(message);
    else
        MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation);
}

}  // namespace voran
