#include "database/postgres/postgresdialect.h"

#include "database/jetdialect.h"

#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace postgresengine {
namespace {

// The server folds unquoted names to lower case; the program's [Names] are
// quoted, so they are lowered too and both spellings name one table. Text is
// citext, compared without regard to case as Jet compared it; its width is
// the column's named check (see schema.cpp), which tells the column in its error.
const JetWords& serverWords() {
    static const JetWords words{
        "true",
        "false",
        true,
        {{"short", "smallint"},
         {"long", "integer"},
         {"integer", "integer"},
         {"byte", "smallint"},
         {"counter", "serial"},
         {"autoincrement", ""},
         {"logical", "boolean"},
         {"yesno", "boolean"},
         {"bit", "boolean"},
         {"memo", "citext"},
         {"longtext", "citext"},
         {"double", "double precision"},
         {"float", "double precision"},
         {"single", "real"},
         {"currency", "double precision"},
         {"datetime", "timestamp(0)"},
         {"date", "timestamp(0)"}},
        "citext",
        false,
        "",
    };
    return words;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// The server wants a name for every select in a FROM clause, which Jet did
// not: one without a name gets one.
QString nameSubqueries(const QString& sql) {
    static const QSet<QString> afterSource{"where", "group", "order", "union", "limit", "having", "on", "join",
                                           "inner", "left", "right", "cross", "full", "except", "intersect",
                                           "offset", "fetch", "for", "window", "natural"};
    QString out;
    std::vector<bool> subqueries;  // for each open parenthesis: a select in a FROM
    QString lastWord;
    int named = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c))) j += sql[j] == c ? 2 : 1;
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
            lastWord.clear();
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(sql[j])) ++j;
            lastWord = sql.mid(i, j - i).toLower();
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == '(') {
            int j = i + 1;
            while (j < n && sql[j].isSpace()) ++j;
            const bool select = sql.mid(j, 6).compare("select", Qt::CaseInsensitive) == 0;
            subqueries.push_back(select && (lastWord == "from" || lastWord == "join"));
            out += c;
            ++i;
            lastWord.clear();
        } else if (c == ')') {
            const bool subquery = !subqueries.empty() && subqueries.back();
            if (!subqueries.empty()) subqueries.pop_back();
            out += c;
            ++i;
            if (subquery) {
                int j = i;
                while (j < n && sql[j].isSpace()) ++j;
                int k = j;
                while (k < n && isWordChar(sql[k])) ++k;
                const QString next = sql.mid(j, k - j).toLower();
                if (next.isEmpty() ? !(j < n && sql[j] == '"') : afterSource.contains(next))
                    out += QString(" as jet_from%1").arg(++named);
            }
            lastWord.clear();
        } else {
            if (!c.isSpace()) lastWord.clear();
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

QString Dialect::translate(const QString& jetSql) const {
    // Int( is a type's name to the server: Jet's Int is jet_int here.
    static const QRegularExpression intCall(R"((?<![\w."$])int(?=\s*\())", QRegularExpression::CaseInsensitiveOption);
    QString sql = translateJetSql(jetSql, serverWords());
    if (sql.contains("int", Qt::CaseInsensitive)) sql.replace(intCall, "jet_int");
    // A cross join with a condition (the embedded engine's way of keeping
    // the order of the tables) is a plain join here.
    static const QRegularExpression crossJoinOn(R"(\bcross\s+join(\s+[\w".]+(?:\s+(?:as\s+)?[\w"]+)?\s+on\b))",
                                                QRegularExpression::CaseInsensitiveOption);
    if (sql.contains("cross", Qt::CaseInsensitive)) sql.replace(crossJoinOn, "join\\1");
    return sql.contains('(') ? nameSubqueries(sql) : sql;
}

QString Dialect::sameValue(const QString& column, const QString& value) const {
    return QString("%1 is not distinct from %2").arg(column, value);
}

// Dates are timestamps here: equal moments are equal values.
QString Dialect::sameMoment(const QString& column, const QString& value) const { return sameValue(column, value); }

QString numberedParameters(const QString& sql, QStringList& names) {
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto copyUntil = [&](int end) {
        out += sql.mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c))) j += sql[j] == c ? 2 : 1;
            copyUntil(std::min(j + 1, n));
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int j = sql.indexOf('\n', i);
            copyUntil(j < 0 ? n : j);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int j = sql.indexOf("*/", i + 2);
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            copyUntil(i + 2);  // the server's cast
        } else if (c == ':' && i + 1 < n && isWordChar(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            int at = int(names.indexOf(name));
            if (at < 0) {
                names.append(name);
                at = int(names.size()) - 1;
            }
            out += '$' + QString::number(at + 1);
            i = j;
        } else {
            copyUntil(i + 1);
        }
    }
    return out;
}

}  // namespace postgresengine
