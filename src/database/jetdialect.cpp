#include "database/jetdialect.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "database/jetfunctions.h"

#include <algorithm>
#include <vector>


namespace {

// $ counts as a word character, so a name such as a$ stays one word.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// A Jet date literal, month/day/year or ISO, optionally with a time of day.
QString dateLiteral(const QString& body) {
    // A four-digit year followed by / or . is refused here although parseDate reads it; an empty
    // result leaves the # in place. Example: #07/01/2003# becomes '2003-07-01 00:00:00'.
    static const QRegularExpression slashedIso(R"(^\s*\d{4}[/.])");
    if (slashedIso.match(body).hasMatch()) return {};  // only #m/d/yyyy# and #yyyy-m-d#
    const QDateTime at = jet::parseDate(body);
    return at.isValid() ? "'" + jet::storedDate(at) + "'" : QString();
}

// ------------------------------------------------------------ Jet's operators
//
// The operators the engine lacks or reads otherwise (&, + on texts, Mod, \)
// become calls of Jet's operator functions, their operands found by Jet's
// precedence: * / above \, above Mod, above + -, above &, above the comparisons.
// TOP n becomes the engine's limit.

struct Token {
    // Blank covers white space and both kinds of comment, so the scans can skip it while joining
    // every token's text still rebuilds the statement exactly.
    enum Kind { Blank, Literal, Name, Number, Param, Word, Symbol } kind;
    QString text;
};

// The tokens' texts, joined in order, give back the input exactly; an unterminated literal, name
// or comment runs to the end of the text.
std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> tokens;
    const int n = int(sql.size());
    int i = 0;
    auto add = [&](Token::Kind kind, int end) {
        tokens.push_back({kind, sql.mid(i, end - i)});
        i = end;
    };
    // Returns one past the closing character. Inside ' or " a doubled quote is an escaped one and
    // does not close; ] has no escape, so "]]" closes at its first ].
    auto closing = [&](QChar close, int from) {
        int j = from;
        while (j < n) {
            if (sql[j] != close) ++j;
            else if (close != ']' && j + 1 < n && sql[j + 1] == close) j += 2;
            else return j + 1;
        }
        return n;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && sql[j].isSpace()) ++j;
            add(Token::Blank, j);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int j = sql.indexOf('\n', i);
            add(Token::Blank, j < 0 ? n : j);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int j = sql.indexOf("*/", i + 2);
            add(Token::Blank, j < 0 ? n : j + 2);
        } else if (c == '\'') {
            add(Token::Literal, closing('\'', i + 1));
        } else if (c == '"' || c == '[' || c == '`') {
            add(Token::Name, closing(c == '[' ? QChar(']') : c, i + 1));
        } else if ((c == ':' || c == '@' || c == '$' || c == '?') && i + 1 < n && isWordChar(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            add(Token::Param, j);
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            // Letters, dots, underscores and a sign right after e or E all continue a number, so
            // 1.5e-3 stays one token.
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '.' || sql[j] == '_' ||
                             ((sql[j] == '+' || sql[j] == '-') && (sql[j - 1] == 'e' || sql[j - 1] == 'E'))))
                ++j;
            add(Token::Number, j);
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(sql[j])) ++j;
            add(Token::Word, j);
        } else {
            // Two-character operators are kept whole, so the precedence table sees "||" or "<>"
            // rather than two symbols.
            static const QStringList pairs{"||", "<>", "<=", ">=", "!=", "==", "<<", ">>", "->"};
            add(Token::Symbol, pairs.contains(sql.mid(i, 2)) ? i + 2 : i + 1);
        }
    }
    return tokens;
}

// These words end an operand, but only when no "(" follows them; a word followed by "(" is taken
// as a function name, as in left( or right(.
bool isKeyword(const QString& word) {
    static const QSet<QString> keywords{
        "select", "from", "where", "and", "or", "not", "like", "glob", "regexp", "match", "between", "is", "in",
        "as", "on", "when", "then", "else", "case", "end", "set", "values", "by", "having", "order", "group",
        "union", "except", "intersect", "limit", "offset", "join", "inner", "outer", "left", "right", "cross",
        "into", "exists", "escape", "asc", "desc", "all", "distinct", "top", "collate", "isnull", "notnull",
        "update", "insert", "delete", "returning", "window", "over", "filter", "using", "natural", "with"};
    return keywords.contains(word.toLower());
}

// Whether the next token that is not blank is "(".
bool isCall(const std::vector<Token>& t, size_t i) {
    size_t j = i + 1;
    while (j < t.size() && t[j].kind == Token::Blank) ++j;
    return j < t.size() && t[j].text == "(";
}

// How tightly an operator binds; 0 for what ends every operand (a comparison,
// a comma, a keyword), -1 for what is part of one.
int precedence(const std::vector<Token>& t, size_t i) {
    const Token& k = t[i];
    if (k.kind == Token::Word) {
        if (k.text.compare("mod", Qt::CaseInsensitive) == 0 && !isCall(t, i)) return 3;
        return isKeyword(k.text) && !isCall(t, i) ? 0 : -1;
    }
    if (k.kind != Token::Symbol) return -1;
    static const QHash<QString, int> levels{{"*", 5}, {"/", 5}, {"%", 5}, {"\\", 4}, {"+", 2}, {"-", 2},
                                            {"&", 1}, {"||", 1}, {"(", -1}, {")", -1}, {".", -1}};
    return levels.value(k.text, 0);
}

// The operators this step turns into calls, by the function they become.
QString operatorFunction(const Token& k) {
    if (k.kind == Token::Symbol && k.text == "&") return "jet_concat";
    if (k.kind == Token::Symbol && k.text == "+") return "jet_add";
    if (k.kind == Token::Symbol && k.text == "\\") return "jet_intdiv";
    if (k.kind == Token::Word && k.text.compare("mod", Qt::CaseInsensitive) == 0) return "jet_mod";
    return {};
}

// The first token of the operand ending before `op`, or op when there is none.
size_t operandStart(const std::vector<Token>& t, size_t op, int level) {
    // Walks left from op. It skips balanced parentheses and stops at an unmatched "(", at a
    // 0-level token, or at an operator that binds more loosely than level. Equal levels continue
    // (strict <), while operandEnd stops at them, so a + b + c becomes jet_add(jet_add(a, b), c).
    size_t start = op;
    int depth = 0;
    for (size_t i = op; i-- > 0;) {
        const Token& k = t[i];
        if (k.kind == Token::Blank) continue;
        if (k.text == ")") {
            ++depth;
        } else if (k.text == "(") {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0) {
            const int p = precedence(t, i);
            if (p == 0 || (p > 0 && p < level)) {
                // A sign right after another operator belongs to its number.
                size_t before = i;
                while (before-- > 0 && t[before].kind == Token::Blank) {
                }
                // Example: in "x = -a Mod 2" the - follows "=" (precedence 0), so it is a sign and
                // the left operand is -a. In "b - a Mod 2" it follows b (precedence -1), so it
                // ends the operand at a. When before has wrapped past 0, nothing precedes the -
                // and it is a sign.
                const bool sign = (k.text == "-" || k.text == "+") &&
                                  (before > i || t[before].text == "(" || precedence(t, before) >= 0);
                if (!sign) break;
            }
        }
        start = i;
    }
    return start;
}

// One past the last token of the operand starting after `op`.
size_t operandEnd(const std::vector<Token>& t, size_t op, int level) {
    // Walks right from op. A + or - that comes first is the operand's sign. It stops at an
    // unmatched ")", at a 0-level token, or at an operator of the same or a looser level. It
    // returns op + 1 when it found nothing, which the caller reads as no operand.
    size_t end = op + 1;
    int depth = 0;
    bool any = false;
    for (size_t i = op + 1; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.kind == Token::Blank) continue;
        if (k.text == "(") {
            ++depth;
        } else if (k.text == ")") {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0) {
            const int p = precedence(t, i);
            const bool sign = !any && (k.text == "-" || k.text == "+");
            if (!sign && (p == 0 || (p > 0 && p <= level))) break;
        }
        any = true;
        end = i + 1;
    }
    return any ? end : op + 1;
}

// select [distinct] top n … → select [distinct] … limit n, the limit placed
// where that select ends.
void topToLimit(std::vector<Token>& t) {
    // Only a TOP right after select, distinct or all and followed by a number literal is
    // rewritten; any other TOP is left as written.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Word || t[i].text.compare("top", Qt::CaseInsensitive) != 0) continue;
        size_t before = i, count = i + 1;
        while (before-- > 0 && t[before].kind == Token::Blank) {
        }
        if (before > i || !(t[before].text.compare("select", Qt::CaseInsensitive) == 0 ||
                            t[before].text.compare("distinct", Qt::CaseInsensitive) == 0 ||
                            t[before].text.compare("all", Qt::CaseInsensitive) == 0))
            continue;
        while (count < t.size() && t[count].kind == Token::Blank) ++count;
        if (count >= t.size() || t[count].kind != Token::Number) continue;
        const QString limit = t[count].text;
        size_t end = count + 1;
        // The select ends at the ")" that closes its enclosing parenthesis, at a ";" at its own
        // depth, or at the end of the text. A TOP in a sub-select therefore gets its limit inside
        // that sub-select: "select top 5 a from t where x in (select top 1 b from u)" becomes "…
        // (select b from u limit 1) limit 5".
        for (int depth = 0; end < t.size(); ++end) {
            if (t[end].text == "(") ++depth;
            else if (t[end].text == ")" && depth-- == 0) break;
            else if (t[end].text == ";" && depth == 0) break;
        }
        size_t last = end;
        while (last > count + 1 && t[last - 1].kind == Token::Blank) --last;
        // The limit goes in before TOP is erased; last lies after i, so the insertion does not
        // shift the tokens about to be removed. Trailing blanks are stepped over so the limit
        // follows the last word.
        t.insert(t.begin() + qsizetype(last), Token{Token::Word, " limit " + limit});
        // The blank after the count goes too, so "select top 5 a" becomes "select a" with one
        // space.
        const size_t through = count + 1 < t.size() && t[count + 1].kind == Token::Blank ? count + 2 : count + 1;
        t.erase(t.begin() + qsizetype(i), t.begin() + qsizetype(through));
    }
}

QString rewriteOperators(const QString& sql, bool jetOperators) {
    if (!jetOperators) {
        // & joins texts, never a bitwise and.
        std::vector<Token> t = tokenize(sql);
        QString out;
        for (const Token& k : t) out += k.kind == Token::Symbol && k.text == "&" ? QString("||") : k.text;
        return out;
    }
    // Skips tokenizing when the raw text cannot hold a rewritable operator or TOP. Words that
    // merely contain "mod" or "top" still take the full pass, which leaves them unchanged.
    if (!sql.contains('&') && !sql.contains('+') && !sql.contains('\\') && !sql.contains("mod", Qt::CaseInsensitive) &&
        !sql.contains("top", Qt::CaseInsensitive))
        return sql;
    std::vector<Token> t = tokenize(sql);
    topToLimit(t);
    // After each rewrite i returns to start, so the scan next walks into the new call and rewrites
    // the operators inside its operands. An operator further right then sees the call as one
    // parenthesized operand.
    for (size_t i = 0; i < t.size(); ++i) {
        const QString function = operatorFunction(t[i]);
        if (function.isEmpty()) continue;
        const int level = precedence(t, i);
        // Example: in "a & b + c", the & (level 1) takes "b + c" as its right operand, because +
        // binds tighter. The text becomes jet_concat(a, b + c), and then jet_concat(a, jet_add(b,
        // c)).
        const size_t start = operandStart(t, i, level), end = operandEnd(t, i, level);
        // With no left operand, as in "select +1", or no right one, the + or - is a sign and
        // stays.
        if (start == i || end == i + 1) continue;  // a sign, not an operator
        // The operands stay tokens: the operators inside them come next.
        std::vector<Token> call{{Token::Word, function}, {Token::Symbol, "("}};
        auto operand = [&](size_t from, size_t to) {
            while (from < to && t[from].kind == Token::Blank) ++from;
            while (to > from && t[to - 1].kind == Token::Blank) --to;
            call.insert(call.end(), t.begin() + qsizetype(from), t.begin() + qsizetype(to));
        };
        operand(start, i);
        call.push_back({Token::Symbol, ","});
        call.push_back({Token::Blank, " "});
        operand(i + 1, end);
        call.push_back({Token::Symbol, ")"});
        t.erase(t.begin() + qsizetype(start), t.begin() + qsizetype(end));
        t.insert(t.begin() + qsizetype(start), call.begin(), call.end());
        i = start;
    }
    QString out;
    for (const Token& k : t) out += k.text;
    return out;
}

}  // namespace

QString translateJetSql(const QString& sql, const JetWords& words) {
    static const QRegularExpression ddl(R"(^\s*(alter|create)\s+table\b)", QRegularExpression::CaseInsensitiveOption);
    // A stored definition (a view, a trigger, a check) must read the same on
    // every connection, Jet's functions taught or not: its operators stay the engine's.
    static const QRegularExpression definition(R"(^\s*(create|drop)\b)", QRegularExpression::CaseInsensitiveOption);
    // Type names, Yes/No and Text(n) are rewritten only in alter/create table. A query column or
    // function spelled Date or Text keeps its spelling there.
    const bool isDdl = ddl.match(sql).hasMatch();
    QString out;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == '\'') {  // copied through, '' stays an escaped apostrophe
            int j = i + 1;
            while (j < n) {
                if (sql[j] != '\'') {
                    ++j;
                } else if (j + 1 < n && sql[j + 1] == '\'') {
                    j += 2;
                } else {
                    break;
                }
            }
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '"') {
            // Inside "…" a doubled "" becomes one ", and each ' is then doubled so the text fits
            // single quotes: "it's" becomes 'it''s'.
            QString text;
            int j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == '"') {
                    if (j + 1 < n && sql[j + 1] == '"') {
                        text += '"';
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql[j];
            }
            out += "'" + text.replace("'", "''") + "'";
            i = j + 1;
        } else if (c == '[') {
            // With lowerQuotedNames, [Goods Name] becomes "goods name". An unclosed [ (j < 0) is
            // copied through to the end unchanged.
            const int j = sql.indexOf(']', i);
            const int end = j < 0 ? n : j + 1;
            const QString name = sql.mid(i + 1, end - i - 2);
            // A constraint's name (Table.Column:width) is only ever read back
            // from an error: it keeps its case.
            if (words.lowerQuotedNames && j > 0)
                out += '"' + QString(name.contains(':') ? name : name.toLower()).replace('"', "\"\"") + '"';
            else
                out += sql.mid(i, end - i);
            i = end;
        } else if (c == '#') {
            // A # with no closing #, or whose body is not a date, is copied as a plain character.
            // The scan goes on from the next character, so the text after it is translated
            // normally.
            const int j = sql.indexOf('#', i + 1);
            const QString literal = j > 0 ? dateLiteral(sql.mid(i + 1, j - i - 1)) : QString();
            if (literal.isEmpty()) {
                out += c;
                ++i;
            } else {
                out += literal;
                i = j + 1;
            }
        } else if (c == ':' && i + 1 < n && isWordChar(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            out += sql.mid(i, j - i);
            i = j;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(sql[j])) ++j;
            const QString word = sql.mid(i, j - i);
            // A word right after a dot is a qualified column such as t.Date or t.True, and none of
            // the rewrites below apply to it.
            const bool qualified = i > 0 && sql[i - 1] == '.';
            const QString lower = word.toLower();
            auto nextNonBlank = [&sql, n](int from) {
                while (from < n && sql[from].isSpace()) ++from;
                return from;
            };
            const int open = nextNonBlank(j);
            const bool call = open < n && sql[open] == '(';
            // Only when a "(" follows: "left join" and "order by x asc" keep their words.
            if (!qualified && call && (lower == "left" || lower == "right" || lower == "isnull" || lower == "asc")) {
                // Words the engine reads as joins, a test for Null or an order.
                out += "jet_" + lower;
            } else if (!qualified && !isDdl && lower == "distinctrow") {
                // Jet's DISTINCTROW leaves out only rows that repeat a whole
                // source row, which rows of one table never do.
                j = nextNonBlank(j);
            } else if (!qualified && call && (lower == "date" || lower == "now") && nextNonBlank(open + 1) < n &&
                       sql[nextNonBlank(open + 1)] == ')') {
                // Only an empty call, Date() or Now(), is rewritten; j moves past its ")". A call
                // with arguments is left alone.
                out += "jet_" + lower + "()";
                j = nextNonBlank(open + 1) + 1;
            } else if (!qualified && lower == "true") {
                out += words.trueWord;
            } else if (!qualified && lower == "false") {
                out += words.falseWord;
            } else if (isDdl && lower == "yes" && sql.mid(j, 3).compare("/no", Qt::CaseInsensitive) == 0) {
                // Yes/No is read as "Yes" with the three characters "/no" after it, and j moves
                // past those three characters.
                out += words.types.value("yesno");
                j += 3;
            } else if (isDdl && lower == "text") {
                // Jet compares text without regard to case; so do added columns.
                out += words.textType;
                int k = j;
                while (k < n && sql[k].isSpace()) ++k;
                if (k < n && sql[k] == '(') {
                    const int close = sql.indexOf(')', k);
                    if (close > 0) {
                        // Example with the defaults: "Name Text(20)" becomes "Name TEXT(20)
                        // COLLATE NOCASE". Without keepTextWidth the "(20)" is dropped.
                        if (words.keepTextWidth) out += sql.mid(j, close + 1 - j);
                        j = close + 1;
                    }
                }
                out += words.textCollation;
            } else if (isDdl && words.types.contains(lower)) {
                // Example with the defaults: "Qty Long" becomes "Qty INTEGER".
                out += words.types.value(lower);
            } else {
                out += word;
            }
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    // Operators are rewritten last, on the translated text. By then "…" and #…# are single-quoted
    // literals, which the tokenizer keeps whole.
    return rewriteOperators(out, !isDdl && !definition.match(sql).hasMatch());
}

// Example: "a; ;-- note\n; b;" gives "a" and "b"; the pieces between hold only a blank or a
// comment and are left out.
QStringList splitJetStatements(const QString& sql) {
    QStringList statements;
    QString current;
    bool substance = false;  // the piece holds more than blanks and comments
    const int n = int(sql.size());
    auto closeAt = [&sql, n](int from, const QString& end) {
        const int at = sql.indexOf(end, from);
        return at < 0 ? n : at + int(end.size());
    };
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        int end = i + 1;
        bool comment = false;
        if (c == '\'' || c == '"') {
            // A doubled quote is an escaped one: the literal goes on.
            end = i + 1;
            while (end < n) {
                if (sql[end] != c) ++end;
                else if (end + 1 < n && sql[end + 1] == c) end += 2;
                else break;
            }
            // For an unterminated literal end reaches n, and the rest of the text belongs to that
            // piece.
            end = std::min(end + 1, n);
        } else if (c == '[') {
            end = closeAt(i + 1, "]");
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            end = closeAt(i + 2, "\n");
            comment = true;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            end = closeAt(i + 2, "*/");
            comment = true;
        } else if (c == ';') {
            // The semicolon itself is kept in no piece, and each piece is trimmed.
            if (substance) statements.append(current.trimmed());
            current.clear();
            substance = false;
            ++i;
            continue;
        }
        current += sql.mid(i, end - i);
        // c is the first character of the span, so a quoted literal or [name] makes the piece
        // count, while a comment or white space does not.
        substance = substance || (!comment && !c.isSpace());
        i = end;
    }
    if (substance) statements.append(current.trimmed());
    return statements;
}
