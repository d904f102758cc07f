#include "sources/jet_translation.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace voran {

namespace {

enum class Tok { Space, Word, Bracketed, Text, Date, Number, Param, Symbol };

struct Token {
    Tok kind = Tok::Space;
    QString text;   // as written
    QString value;  // a bracketed name without its brackets; a date as the staged text
};

// Words of SQL that the rules do not cover: a statement holding one of them
// (outside brackets and quotes) is refused rather than read as a column.
const QSet<QString>& refusedWords()
{
    static const QSet<QString> words{
        QStringLiteral("SELECT"),   QStringLiteral("FROM"),      QStringLiteral("WHERE"),  QStringLiteral("ORDER"),
        QStringLiteral("TOP"),      QStringLiteral("UNION"),     QStringLiteral("JOIN"),   QStringLiteral("INNER"),
        QStringLiteral("LEFT"),     QStringLiteral("RIGHT"),     QStringLiteral("OUTER"),  QStringLiteral("CROSS"),
        QStringLiteral("NATURAL"),  QStringLiteral("ON"),        QStringLiteral("USING"),  QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),    QStringLiteral("DROP"),   QStringLiteral("CREATE"),
        QStringLiteral("ALTER"),    QStringLiteral("ATTACH"),    QStringLiteral("DETACH"), QStringLiteral("PRAGMA"),
        QStringLiteral("REPLACE"),  QStringLiteral("LIMIT"),     QStringLiteral("OFFSET"), QStringLiteral("GROUP"),
        QStringLiteral("HAVING"),   QStringLiteral("LIKE"),      QStringLiteral("GLOB"),   QStringLiteral("MATCH"),
        QStringLiteral("REGEXP"),   QStringLiteral("ESCAPE"),    QStringLiteral("BETWEEN"), QStringLiteral("CASE"),
        QStringLiteral("WHEN"),     QStringLiteral("THEN"),      QStringLiteral("ELSE"),   QStringLiteral("END"),
        QStringLiteral("EXISTS"),   QStringLiteral("AS"),        QStringLiteral("INTO"),   QStringLiteral("VALUES"),
        QStringLiteral("SET"),      QStringLiteral("WITH"),      QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
        QStringLiteral("ANY"),      QStringLiteral("SOME"),      QStringLiteral("COLLATE"), QStringLiteral("CAST"),
        QStringLiteral("EXCEPT"),   QStringLiteral("INTERSECT"), QStringLiteral("VACUUM"), QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"),   QStringLiteral("ROLLBACK"),  QStringLiteral("TRANSACTION"),
    };
    return words;
}

// Words that keep their place in a condition or an order list.
const QSet<QString>& keptWords()
{
    static const QSet<QString> words{QStringLiteral("AND"), QStringLiteral("OR"),  QStringLiteral("NOT"),
                                     QStringLiteral("IS"),  QStringLiteral("NULL"), QStringLiteral("IN"),
                                     QStringLiteral("ASC"), QStringLiteral("DESC")};
    return words;
}

// Aggregates the old engine and SQLite both know under the same name.
const QSet<QString>& keptFunctions()
{
    static const QSet<QString> names{QStringLiteral("COUNT"), QStringLiteral("AVG"), QStringLiteral("MIN"),
                                     QStringLiteral("MAX"), QStringLiteral("SUM")};
    return names;
}

DbError refusal(const QString& why)
{
    return DbError{dberr::kSyntax, QStringLiteral("The statement cannot run on a file source: %1.").arg(why)};
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// "M/D/YYYY", "M/D/YYYY h:nn" or "M/D/YYYY h:nn:ss" as the staged text.
bool dateLiteral(const QString& inside, QString& staged)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(inside);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    staged = JetDateTimeText(QDateTime(date, time, Qt::UTC));
    return true;
}

bool tokenize(const QString& sql, QList<Token>& tokens, DbError& error)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    auto add = [&](Tok kind, qsizetype end, const QString& value = QString()) {
        tokens.append(Token{kind, sql.mid(i, end - i), value});
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            qsizetype e = i;
            while (e < n && sql[e].isSpace())
                ++e;
            add(Tok::Space, e);
        } else if (c == QLatin1Char('[')) {
            const qsizetype e = sql.indexOf(QLatin1Char(']'), i + 1);
            if (e < 0) {
                error = refusal(QStringLiteral("a name in brackets is not closed"));
                return false;
            }
            add(Tok::Bracketed, e + 1, sql.mid(i + 1, e - i - 1));
        } else if (c == QLatin1Char('\'')) {
            qsizetype e = i + 1;
            for (;;) {
                e = sql.indexOf(QLatin1Char('\''), e);
                if (e < 0) {
                    error = refusal(QStringLiteral("a text in quotes is not closed"));
                    return false;
                }
                if (e + 1 < n && sql[e + 1] == QLatin1Char('\'')) {
                    e += 2;
                    continue;
                }
                break;
            }
            add(Tok::Text, e + 1);
        } else if (c == QLatin1Char('#')) {
            const qsizetype e = sql.indexOf(QLatin1Char('#'), i + 1);
            QString staged;
            if (e < 0 || !dateLiteral(sql.mid(i + 1, e - i - 1), staged)) {
                error = refusal(QStringLiteral("a date between \"#\" is not of the form M/D/YYYY hh:nn:ss"));
                return false;
            }
            add(Tok::Date, e + 1, QLatin1Char('\'') + staged + QLatin1Char('\''));
        } else if (c.isDigit()) {
            qsizetype e = i;
            while (e < n && (sql[e].isDigit() || sql[e] == QLatin1Char('.')))
                ++e;
            add(Tok::Number, e);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype e = i;
            while (e < n && isWordChar(sql[e]))
                ++e;
            add(Tok::Word, e);
        } else if (c == QLatin1Char('?')) {
            add(Tok::Param, i + 1);
        } else {
            const QString two = sql.mid(i, 2);
            if (two == QLatin1String("--") || two == QLatin1String("/*")) {
                error = refusal(QStringLiteral("it holds a comment"));
                return false;
            }
            if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>")) {
                add(Tok::Symbol, i + 2);
            } else if (QStringLiteral("()=<>,*+-/.").contains(c)) {
                add(Tok::Symbol, i + 1);
            } else {
                error = refusal(QStringLiteral("the character \"%1\" is not understood").arg(c));
                return false;
            }
        }
    }
    return true;
}

enum class Phase { Select, From, On, Where, Order };

// A table a statement reads: as written after FROM or JOIN, and its staged name.
struct TableRef {
    QString written;
    QString staged;
    int first = 0;  // its tokens
    int last = 0;
};

class Translator {
public:
    Translator(const QList<Token>& tokens, const JetTableResolver& resolve) : t_(tokens), resolve_(resolve) {}

    // The columns compared for equality with a value ("[TAG]=?").
    const QStringList& keyColumns() const { return keyColumns_; }

    bool run(QString& out, QStringList& tables, DbError& error)
    {
        const int first = nextSignificant(0);
        if (first < 0 || !isWord(first, "SELECT"))
            return fail(error, QStringLiteral("only a reading statement (SELECT) runs on a file"));
        if (!collectTables(error))
            return false;
        int i = first;
        put(t_[i++].text);
        int limit = -1;
        const int top = nextSignificant(i);
        if (top >= 0 && isWord(top, "TOP")) {
            const int count = nextSignificant(top + 1);
            bool ok = count >= 0 && t_[count].kind == Tok::Number;
            limit = ok ? t_[count].text.toInt(&ok) : -1;
            if (!ok || limit < 1)
                return fail(error, QStringLiteral("TOP is not followed by a count of rows"));
            for (; i < top; ++i)
                put(t_[i].text);  // the blank after SELECT
            i = count + 1;
            if (i < t_.size() && t_[i].kind == Tok::Space)
                ++i;
        }
        const int distinct = nextSignificant(i);
        if (distinct >= 0 && isWord(distinct, "DISTINCT")) {
            for (; i <= distinct; ++i)
                put(t_[i].text, t_[i].kind != Tok::Space);
        }
        for (; i < t_.size(); ++i) {
            if (!step(i, tables, error))
                return false;
        }
        if (depth_ != 0)
            return fail(error, QStringLiteral("its parentheses do not match"));
        if (phase_ == Phase::Select || expectTable_)
            return fail(error, QStringLiteral("it names no table"));
        if (joined_ && phase_ == Phase::From)
            return fail(error, QStringLiteral("its JOIN has no ON"));
        if (limit > 0)
            out_.insert(lastSignificantEnd_, QStringLiteral(" LIMIT %1").arg(limit));
        out = out_;
        return true;
    }

private:
    bool fail(DbError& error, const QString& why)
    {
        error = refusal(why);
        return false;
    }

    int nextSignificant(int from) const
    {
        for (int j = from; j < t_.size(); ++j)
            if (t_[j].kind != Tok::Space)
                return j;
        return -1;
    }

    bool isWord(int j, const char* word) const
    {
        return t_[j].kind == Tok::Word && t_[j].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    bool isSymbol(int j, const char* symbol) const
    {
        return j >= 0 && t_[j].kind == Tok::Symbol && t_[j].text == QLatin1String(symbol);
    }

    void put(const QString& text, bool significant = true)
    {
        out_ += text;
        if (significant)
            lastSignificantEnd_ = out_.size();
    }

    // The table reference at token j: a bracketed name, a word, or a word
    // with a file extension ("TH240307.DBF").
    bool tableRefAt(int j, TableRef& ref) const
    {
        if (j < 0)
            return false;
        if (t_[j].kind == Tok::Bracketed) {
            ref = TableRef{t_[j].value, QString(), j, j};
            return true;
        }
        if (t_[j].kind != Tok::Word)
            return false;
        ref = TableRef{t_[j].text, QString(), j, j};
        if (isSymbol(j + 1, ".") && j + 2 < t_.size() && t_[j + 2].kind == Tok::Word) {
            ref.written += QLatin1Char('.') + t_[j + 2].text;
            ref.last = j + 2;
        }
        return true;
    }

    // Every table after FROM and JOIN, staged before anything is written, so
    // that a column qualified by its table can stand before FROM.
    bool collectTables(DbError& error)
    {
        int depth = 0;
        for (int j = 0; j < t_.size(); ++j) {
            if (isSymbol(j, "("))
                ++depth;
            else if (isSymbol(j, ")"))
                --depth;
            if (depth != 0 || !(isWord(j, "FROM") || isWord(j, "JOIN")))
                continue;
            TableRef ref;
            if (!tableRefAt(nextSignificant(j + 1), ref))
                continue;  // the statement is refused where its table should stand
            if (ref.written.trimmed().isEmpty())
                return fail(error, QStringLiteral("the table's name is empty"));
            if (resolve_) {
                if (!resolve_(ref.written, ref.staged, error))
                    return false;
            } else {
                ref.staged = ref.written.endsWith(QLatin1Char('$')) ? ref.written.chopped(1) : ref.written;
            }
            refs_.append(ref);
        }
        return true;
    }

    bool table(int& i, QStringList& tables, DbError& error)
    {
        for (const TableRef& ref : std::as_const(refs_)) {
            if (ref.first != i)
                continue;
            tables.append(ref.written);
            put(QLatin1Char('[') + ref.staged + QLatin1Char(']'));
            i = ref.last;
            expectTable_ = false;
            return true;
        }
        return fail(error, QStringLiteral("it names no table"));
    }

    // A column qualified by its table ("TTAB.UKCOLT", "[T].[C]"): the table
    // becomes its staged name. False when token i starts no such name.
    bool qualified(int& i, DbError& error, bool& refused)
    {
        refused = false;
        if (!isSymbol(i + 1, ".") || i + 2 >= t_.size())
            return false;
        const Token& column = t_[i + 2];
        if (column.kind != Tok::Word && column.kind != Tok::Bracketed)
            return false;
        const QString qualifier = t_[i].kind == Tok::Bracketed ? t_[i].value : t_[i].text;
        for (const TableRef& ref : std::as_const(refs_)) {
            if (ref.written.compare(qualifier, Qt::CaseInsensitive) != 0)
                continue;
            put(QLatin1Char('[') + ref.staged + QStringLiteral("].[") +
                (column.kind == Tok::Bracketed ? column.value : column.text) + QLatin1Char(']'));
            i += 2;
            return true;
        }
        refused = true;
        fail(error, QStringLiteral("\"%1\" names no table of the statement").arg(qualifier));
        return false;
    }

    // "LEFT JOIN", "LEFT OUTER JOIN" or "INNER JOIN" after a table: the
    // next table follows, then ON and its condition.
    bool join(int& i, DbError& error)
    {
        int j = nextSignificant(i + 1);
        if (isWord(i, "LEFT") && j >= 0 && isWord(j, "OUTER"))
            j = nextSignificant(j + 1);
        if (j < 0 || !isWord(j, "JOIN"))
            return fail(error, QStringLiteral("\"%1\" after the table is not understood").arg(t_[i].text));
        for (; i <= j; ++i)
            put(t_[i].text, t_[i].kind != Tok::Space);
        i = j;
        joined_ = true;
        expectTable_ = true;
        return true;
    }

    bool word(int& i, QStringList& tables, DbError& error)
    {
        const QString upper = t_[i].text.toUpper();
        if (upper == QLatin1String("FROM") && depth_ == 0 && phase_ == Phase::Select) {
            phase_ = Phase::From;
            expectTable_ = true;
            put(t_[i].text);
            return true;
        }
        if (phase_ == Phase::From && expectTable_)
            return table(i, tables, error);
        if (phase_ == Phase::From && depth_ == 0 && (upper == QLatin1String("LEFT") || upper == QLatin1String("INNER")))
            return join(i, error);
        if (upper == QLatin1String("ON") && depth_ == 0 && phase_ == Phase::From && joined_) {
            phase_ = Phase::On;
            put(t_[i].text);
            return true;
        }
        if (joined_ && phase_ == Phase::From &&
            (upper == QLatin1String("WHERE") || upper == QLatin1String("ORDER")))
            return fail(error, QStringLiteral("its JOIN has no ON"));
        if (upper == QLatin1String("WHERE") && depth_ == 0 && (phase_ == Phase::From || phase_ == Phase::On)) {
            phase_ = Phase::Where;
            put(t_[i].text);
            return true;
        }
        if (upper == QLatin1String("ORDER") && depth_ == 0 &&
            (phase_ == Phase::From || phase_ == Phase::On || phase_ == Phase::Where)) {
            const int by = nextSignificant(i + 1);
            if (by < 0 || !isWord(by, "BY"))
                return fail(error, QStringLiteral("ORDER is not followed by BY"));
            phase_ = Phase::Order;
            for (; i < by; ++i)
                put(t_[i].text, t_[i].kind != Tok::Space);
            put(t_[by].text);
            return true;
        }
        if (phase_ == Phase::From)
            return fail(error, QStringLiteral("\"%1\" after the table is not understood").arg(t_[i].text));
        bool refused = false;
        if (qualified(i, error, refused) || refused)
            return !refused;
        if (keptWords().contains(upper)) {
            put(t_[i].text);
            return true;
        }
        const int next = nextSignificant(i + 1);
        if (isSymbol(next, "(")) {
            if (upper == QLatin1String("CDBL")) {
                put(QStringLiteral("CAST(REPLACE("));
                ++depth_;
                conversions_.append(depth_);
                i = next;
                return true;
            }
            if (!keptFunctions().contains(upper))
                return fail(error, QStringLiteral("the function %1 is not understood").arg(t_[i].text));
            put(t_[i].text);
            return true;
        }
        if (refusedWords().contains(upper))
            return fail(error, QStringLiteral("\"%1\" is not understood at its place").arg(t_[i].text));
        put(QLatin1Char('[') + t_[i].text + QLatin1Char(']'));
        return true;
    }

    // Notes "[column]=value" in the condition.
    void noteKeyColumn(int i)
    {
        if (phase_ != Phase::Where || t_[i].text != QLatin1String("="))
            return;
        int before = i - 1;
        while (before >= 0 && t_[before].kind == Tok::Space)
            --before;
        const int after = nextSignificant(i + 1);
        if (before < 0 || after < 0)
            return;
        const Tok value = t_[after].kind;
        if (value != Tok::Param && value != Tok::Text && value != Tok::Number)
            return;
        if (t_[before].kind == Tok::Bracketed)
            keyColumns_.append(t_[before].value);
        else if (t_[before].kind == Tok::Word && !keptWords().contains(t_[before].text.toUpper()))
            keyColumns_.append(t_[before].text);
    }

    bool symbol(int i, DbError& error)
    {
        const QString& s = t_[i].text;
        noteKeyColumn(i);
        if (phase_ == Phase::From)
            return fail(error, QStringLiteral("\"%1\" after the table is not understood (one table only)").arg(s));
        if (s == QLatin1String(".")) {
            return fail(error, QStringLiteral("a name with a dot is not understood"));
        }
        if (s == QLatin1String("(")) {
            ++depth_;
        } else if (s == QLatin1String(")")) {
            if (depth_ == 0)
                return fail(error, QStringLiteral("its parentheses do not match"));
            if (!conversions_.isEmpty() && conversions_.last() == depth_) {
                conversions_.removeLast();
                --depth_;
                put(QStringLiteral(",',','.') AS REAL)"));
                return true;
            }
            --depth_;
        }
        put(s);
        return true;
    }

    bool step(int& i, QStringList& tables, DbError& error)
    {
        const Token& tok = t_[i];
        switch (tok.kind) {
        case Tok::Space:
            put(tok.text, false);
            return true;
        case Tok::Word:
            return word(i, tables, error);
        case Tok::Bracketed: {
            if (phase_ == Phase::From && expectTable_)
                return table(i, tables, error);
            if (phase_ == Phase::From)
                return fail(error, QStringLiteral("\"%1\" after the table is not understood").arg(tok.text));
            bool refused = false;
            if (qualified(i, error, refused) || refused)
                return !refused;
            put(tok.text);
            return true;
        }
        case Tok::Date:
        case Tok::Text:
        case Tok::Number:
        case Tok::Param:
            if (phase_ == Phase::From)
                return fail(error, QStringLiteral("\"%1\" after the table is not understood").arg(tok.text));
            put(tok.kind == Tok::Date ? tok.value : tok.text);
            return true;
        case Tok::Symbol:
            return symbol(i, error);
        }
        return true;
    }

    const QList<Token>& t_;
    const JetTableResolver& resolve_;
    QString out_;
    qsizetype lastSignificantEnd_ = 0;
    Phase phase_ = Phase::Select;
    bool expectTable_ = false;
    int depth_ = 0;
    QList<int> conversions_;  // the depths at which a CDbl( was opened
    QStringList keyColumns_;
    QList<TableRef> refs_;
    bool joined_ = false;
};

}  // namespace

QString JetDateTimeText(const QDateTime& dateTime)
{
    // From its own date and time, whatever its zone: no conversion.
    return dateTime.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

QVariant JetBoundValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.isNull() ? value : QVariant(JetDateTimeText(value.toDateTime()));
    case QMetaType::QDate:
        return value.isNull() ? value : QVariant(JetDateTimeText(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)));
    default:
        return value;
    }
}

JetTranslation TranslateJetStatement(const SqlStatement& jet, const JetTableResolver& resolve)
{
    JetTranslation result;
    if (jet.isRefused()) {
        result.error = DbError{dberr::kNotAValidName, QStringLiteral("Not a valid name: %1").arg(jet.refusedName)};
        return result;
    }
    QList<Token> tokens;
    if (!tokenize(jet.text, tokens, result.error))
        return result;
    int params = 0;
    for (const Token& t : tokens)
        params += t.kind == Tok::Param ? 1 : 0;
    if (params != jet.values.size()) {
        result.error =
            refusal(QStringLiteral("it has %1 values to bind but %2 are given").arg(params).arg(jet.values.size()));
        return result;
    }
    // The statement is checked whole before anything is staged.
    const JetTableResolver none;
    QString text;
    QStringList tables;
    Translator check(tokens, none);
    if (!check.run(text, tables, result.error))
        return result;
    if (tables.size() == 1)
        result.keyColumns = check.keyColumns();
    if (resolve) {
        tables.clear();
        if (!Translator(tokens, resolve).run(text, tables, result.error))
            return result;
    }
    result.tables = tables;
    result.statement.text = text;
    for (const QVariant& v : jet.values)
        result.statement.values.append(JetBoundValue(v));
    return result;
}

}  // namespace voran
