/*
 * Implements Jet's functions and operators over QVariant values, for the engine to call by the
 * names listed in functions(). Most functions return Null when a needed argument is Null. Jet's
 * errors are thrown as FunctionError with a fixed message. Values reach numbers through number(),
 * whole numbers through rounding halves to even and a range check, and dates through moment(),
 * which reads a date-time, a serial day count or a text. Date results are returned as text in
 * storedDate's form. text, parseDate and storedDate are also used by the dialect step.
 */
#include "database/jetfunctions.h"

#include "database/displayformat.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace jet {
namespace {

const char* const kMismatch = "数据类型不匹配";
const char* const kBadArgument = "无效的过程调用或参数";
const char* const kOverflow = "溢出";
const char* const kDivisionByZero = "除数为零";

// An invalid QVariant and a null one are both Null, so a missing argument and a SQL Null are
// treated alike.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
bool anyNull(const QVariantList& a) {
    for (const QVariant& v : a)
        if (isNull(v)) return true;
    return false;
}
bool isInteger(const QVariant& v) {
    // Bool counts as a whole number, so a boolean value takes the integer paths, as in Abs and +.
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Bool;
}
bool isNumber(const QVariant& v) { return isInteger(v) || v.typeId() == QMetaType::Double; }

// A number, or a text holding one; anything else is Jet's type mismatch.
double number(const QVariant& v) {
    // Example: number(" 12.5 ") is 12.5; number("abc") and number("2004-01-01") throw the mismatch
    // error.
    if (isNumber(v)) return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) throw FunctionError(kMismatch);
    return d;
}
bool numericText(const QVariant& v) {
    bool ok = false;
    v.toString().trimmed().toDouble(&ok);
    return ok;
}

// Jet rounds halves to the even neighbour (CInt, CLng, Round, the operands of
// Mod and \), not away from zero.
double bankers(double x) {
    const double down = std::floor(x);
    const double rest = x - down;
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    // Example: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 (the floor -3 is odd, so the even
    // neighbour above it is taken).
    return std::fmod(down, 2) == 0 ? down : down + 1;
}

qint64 whole(const QVariant& v, double low, double high) {
    const double r = bankers(number(v));
    // The negated test also throws for NaN, which fails both comparisons. Example: CInt(32767.5)
    // rounds to 32768 and overflows.
    if (!(r >= low && r <= high)) throw FunctionError(kOverflow);
    return qint64(r);
}
// Jet's Long range, used for counts, positions and character codes.
qint64 longValue(const QVariant& v) { return whole(v, -2147483648.0, 2147483647.0); }

QDateTime moment(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (isNumber(v)) {  // days since 30 December 1899, the time of day as the fraction
        const double days = v.toDouble();
        const double day = std::floor(days);
        // The time of day is rounded to whole seconds. Example: 1.5 is 31 December 1899 at 12:00;
        // -0.25 floors to -1, giving 29 December 1899 at 18:00.
        return QDateTime(QDate(1899, 12, 30).addDays(qint64(day)), QTime(0, 0))
            .addMSecs(qint64(std::llround((days - day) * 86400.0) * 1000));
    }
    // Any other value is read as text; a text in no form that parseDate knows is a type mismatch.
    const QDateTime at = parseDate(v.toString());
    if (!at.isValid()) throw FunctionError(kMismatch);
    return at;
}
// Date results are returned as text in the stored form, not as QDateTime.
QVariant date(const QDateTime& at) { return storedDate(at); }

// Seconds since Jet's day zero, free of time zones.
qint64 serialSeconds(const QDateTime& at) {
    // Whole days from the base date plus the seconds of the day, milliseconds dropped; DateDiff
    // floor-divides this for hours and minutes.
    return QDate(1899, 12, 30).daysTo(at.date()) * 86400 + at.time().msecsSinceStartOfDay() / 1000;
}

// 1 = Sunday … 7 = Saturday, counted from the first day of the week given (0 or
// missing: Sunday).
int weekday(const QDate& d, int first) {
    // Qt numbers Monday 1 to Sunday 7, so %7 + 1 makes Sunday 1. Example: a Wednesday is 4, and
    // with first = 2 (Monday) it is (4 - 2 + 7) % 7 + 1 = 3.
    const int sundayBased = d.dayOfWeek() % 7 + 1;
    if (first < 1 || first > 7) first = 1;
    return (sundayBased - first + 7) % 7 + 1;
}
QDate weekStart(const QDate& d, int first) { return d.addDays(1 - weekday(d, first)); }

// A missing or Null argument means 1; a given value is truncated, and weekday treats one outside
// 1–7 as 1.
int firstDay(const QVariantList& a, int at) { return a.size() > at && !isNull(a[at]) ? int(number(a[at])) : 1; }

// Trimmed and lower-cased, so "YYYY" and " m " match the interval names.
QString interval(const QVariant& v) { return v.toString().trimmed().toLower(); }

QString doubleText(double d) {
    if (d == 0) return "0";
    // Whole values below 1e15 print without a decimal point; others use 15 significant digits with
    // an upper-case exponent: 3.0 gives "3", 1e20 gives "1E+20".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15).toUpper();
}

QVariant numberResult(double d) { return d; }

// ------------------------------------------------------------ text functions

QVariant mid(const QVariantList& a) {
    // Positions are 1-based. A start below 1 or a negative length is Jet's bad-argument error.
    // Example: Mid("abcdef", 2, 3) gives "bcd".
    if (anyNull(a)) return {};
    const QString s = text(a[0]);
    const qint64 start = longValue(a[1]);
    if (start < 1) throw FunctionError(kBadArgument);
    if (a.size() < 3) return s.mid(start - 1);
    const qint64 length = longValue(a[2]);
    if (length < 0) throw FunctionError(kBadArgument);
    return s.mid(start - 1, length);
}
QVariant left(const QVariantList& a) {
    if (anyNull(a)) return {};
    const qint64 n = longValue(a[1]);
    if (n < 0) throw FunctionError(kBadArgument);
    return text(a[0]).left(n);
}
QVariant right(const QVariantList& a) {
    if (anyNull(a)) return {};
    const qint64 n = longValue(a[1]);
    if (n < 0) throw FunctionError(kBadArgument);
    return text(a[0]).right(n);
}
// Counts the characters of text(), so a number's length is that of its printed form: Len(12.50) is
// 4, from "12.5".
QVariant len(const QVariantList& a) { return isNull(a[0]) ? QVariant() : QVariant(qlonglong(text(a[0]).size())); }
QVariant ucase(const QVariantList& a) { return isNull(a[0]) ? QVariant() : QVariant(text(a[0]).toUpper()); }
QVariant lcase(const QVariantList& a) { return isNull(a[0]) ? QVariant() : QVariant(text(a[0]).toLower()); }

// Jet compares text without regard to case unless told to compare binary (0).
Qt::CaseSensitivity comparison(const QVariantList& a, int at) {
    // Only a compare argument equal to 0 makes the comparison case-sensitive; a missing or Null
    // argument, or 1, ignores case.
    return a.size() > at && !isNull(a[at]) && number(a[at]) == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// InStr([start,] text, sought[, compare])
QVariant instr(const QVariantList& a) {
    // With three or more arguments the first is the start, and text and sought shift one place
    // right. The compare argument is a[3], present only with four. Example: InStr(2, "abcabc",
    // "C") gives 3. A start past the length gives 0, and an empty sought gives start.
    const bool withStart = a.size() >= 3;
    const int from = withStart ? 1 : 0;
    if (isNull(a[from]) || isNull(a[from + 1]) || (withStart && isNull(a[0]))) return {};
    const qint64 start = withStart ? longValue(a[0]) : 1;
    if (start < 1) throw FunctionError(kBadArgument);
    const QString s = text(a[from]), sought = text(a[from + 1]);
    if (start > s.size()) return 0LL;
    if (sought.isEmpty()) return start;
    return qlonglong(s.indexOf(sought, start - 1, comparison(a, 3)) + 1);
}

QVariant strcomp(const QVariantList& a) {
    if (isNull(a[0]) || isNull(a[1])) return {};
    const int c = QString::compare(text(a[0]), text(a[1]), comparison(a, 2));
    // Narrowed to -1, 0 or 1, since QString::compare returns any value of the right sign.
    return qlonglong(c < 0 ? -1 : c > 0 ? 1 : 0);
}

QVariant space(const QVariantList& a) {
    if (isNull(a[0])) return {};
    const qint64 n = longValue(a[0]);
    if (n < 0) throw FunctionError(kBadArgument);
    return QString(n, ' ');
}

// String(n, character): a character given as its code or as a text's first one.
QVariant string(const QVariantList& a) {
    if (anyNull(a)) return {};
    const qint64 n = longValue(a[0]);
    QChar c;
    if (isNumber(a[1])) {
        // A numeric code keeps its low 16 bits after the Long range check; for a text, only its
        // first character is used.
        c = QChar(char16_t(longValue(a[1]) & 0xffff));
    } else {
        const QString s = a[1].toString();
        if (s.isEmpty()) throw FunctionError(kBadArgument);
        c = s[0];
    }
    if (n < 0) throw FunctionError(kBadArgument);
    return QString(n, c);
}

QVariant asc(const QVariantList& a) {
    if (isNull(a[0])) return {};
    const QString s = text(a[0]);
    if (s.isEmpty()) throw FunctionError(kBadArgument);
    // The code of the first UTF-16 unit; an empty text is a bad argument.
    return qlonglong(s[0].unicode());
}
QVariant chr(const QVariantList& a) {
    if (isNull(a[0])) return {};
    const qint64 code = longValue(a[0]);
    if (code < 0 || code > 0xffff) throw FunctionError(kBadArgument);
    return QString(QChar(char16_t(code)));
}

// ------------------------------------------------------------ conversions

QVariant cstr(const QVariantList& a) { return isNull(a[0]) ? QVariant() : QVariant(text(a[0])); }

// Str: a number's text with room for its sign, a blank before one not negative.
QVariant str(const QVariantList& a) {
    if (isNull(a[0])) return {};
    const double d = number(a[0]);
    // Example: Str(5) gives " 5" and Str(-2.5) gives "-2.5".
    return (d >= 0 ? " " : "") + (isInteger(a[0]) ? QString::number(a[0].toLongLong()) : doubleText(d));
}

// Val: the number a text starts with, blanks anywhere ignored; 0 when none.
QVariant val(const QVariantList& a) {
    if (isNull(a[0])) return {};
    if (isNumber(a[0])) return a[0];
    QString s = a[0].toString();
    // Blanks are removed first, so "1 2 3abc" gives 123. &H and &O (or a bare &) read hexadecimal
    // and octal: "&H1F" gives 31. A D exponent reads as E. A number argument comes back unchanged.
    s.remove(QRegularExpression(R"([ \t\r\n])"));
    static const QRegularExpression hex(R"(^&[Hh]([0-9A-Fa-f]+))"), octal(R"(^&[Oo]?([0-7]+))");
    static const QRegularExpression decimal(R"(^[+-]?(\d+\.?\d*|\.\d+)([EeDd][+-]?\d+)?)");
    if (const auto m = hex.match(s); m.hasMatch()) return double(m.captured(1).toLongLong(nullptr, 16));
    if (const auto m = octal.match(s); m.hasMatch()) return double(m.captured(1).toLongLong(nullptr, 8));
    const auto m = decimal.match(s);
    return m.hasMatch() ? m.captured(0).replace('d', 'e').replace('D', 'e').toDouble() : 0.0;
}

// Example: CInt(2.5) gives 2, CInt(3.5) gives 4, and CInt(40000) overflows.
QVariant cint(const QVariantList& a) { return isNull(a[0]) ? QVariant() : QVariant(qlonglong(whole(a[0], -32768, 32767))); }
QVariant clng(const QVariantList& a) { return isNull(a[0]) ? QVariant() : QVariant(qlonglong(longValue(a[0]))); }
QVariant cdbl(const QVariantList& a) { return isNull(a[0]) ? QVariant() : numberResult(number(a[0])); }
// Currency keeps four decimals, rounded to the even one.
QVariant ccur(const QVariantList& a) {
    return isNull(a[0]) ? QVariant() : numberResult(bankers(number(a[0]) * 10000) / 10000);
}
QVariant cdate(const QVariantList& a) { return isNull(a[0]) ? QVariant() : date(moment(a[0])); }

// ------------------------------------------------------------ numbers

// Int rounds down, Fix towards zero: they differ on negatives.
QVariant intFunction(const QVariantList& a) {
    // Whole-number inputs come back as they are, others as a Double: Int(-2.5) gives -3, Fix(-2.5)
    // gives -2.
    if (isNull(a[0]) || isInteger(a[0])) return a[0];
    return numberResult(std::floor(number(a[0])));
}
QVariant fix(const QVariantList& a) {
    if (isNull(a[0]) || isInteger(a[0])) return a[0];
    return numberResult(std::trunc(number(a[0])));
}
QVariant sgn(const QVariantList& a) {
    if (isNull(a[0])) return {};
    const double d = number(a[0]);
    return qlonglong(d < 0 ? -1 : d > 0 ? 1 : 0);
}
QVariant abs(const QVariantList& a) {
    if (isNull(a[0])) return {};
    // A whole-number value stays a whole number; any other gives a Double.
    if (isInteger(a[0])) return qlonglong(std::llabs(a[0].toLongLong()));
    return numberResult(std::fabs(number(a[0])));
}
QVariant sqr(const QVariantList& a) {
    if (isNull(a[0])) return {};
    const double d = number(a[0]);
    if (d < 0) throw FunctionError(kBadArgument);
    return numberResult(std::sqrt(d));
}
QVariant round(const QVariantList& a) {
    if (anyNull(a)) return {};
    const qint64 places = a.size() > 1 ? longValue(a[1]) : 0;
    // Negative places are a bad argument, and a whole-number value is returned as it is. Example:
    // Round(0.125, 2) scales to 12.5, rounds to 12, and gives 0.12.
    if (places < 0) throw FunctionError(kBadArgument);
    if (isInteger(a[0])) return a[0];
    const double scale = std::pow(10.0, double(places));
    return numberResult(bankers(number(a[0]) * scale) / scale);
}

// ------------------------------------------------------------ choices

bool truth(const QVariant& v) { return !isNull(v) && number(v) != 0; }

// IIf(condition, then, else): a Null or zero condition takes the else part.
QVariant iif(const QVariantList& a) { return truth(a[0]) ? a[1] : a[2]; }

// Nz(value[, instead]): Null becomes the second value, or an empty text.
QVariant nz(const QVariantList& a) {
    if (!isNull(a[0])) return a[0];
    // Without a second argument Null becomes an empty text, not 0.
    return a.size() > 1 ? a[1] : QVariant(QString(""));
}

QVariant isnull(const QVariantList& a) { return qlonglong(isNull(a[0]) ? 1 : 0); }

QVariant switchFunction(const QVariantList& a) {
    // Arguments come in condition/value pairs; an odd count is a bad argument, and when no
    // condition holds the result is Null.
    if (a.size() % 2 != 0) throw FunctionError(kBadArgument);
    for (int i = 0; i < a.size(); i += 2)
        if (truth(a[i])) return a[i + 1];
    return {};
}

QVariant choose(const QVariantList& a) {
    if (isNull(a[0])) return {};
    // The index is rounded halves to even, and a[i] is the i-th choice after it. Example:
    // Choose(2, "a", "b", "c") gives "b"; an index out of range gives Null.
    const qint64 i = qint64(bankers(number(a[0])));
    return i >= 1 && i < a.size() ? a[i] : QVariant();
}

// ------------------------------------------------------------ dates

QVariant today(const QVariantList&) { return date(QDateTime(QDate::currentDate(), QTime(0, 0))); }
// Milliseconds are dropped; the Date function above gives today at midnight.
QVariant now(const QVariantList&) {
    const QDateTime at = QDateTime::currentDateTime();
    return date(QDateTime(at.date(), QTime(at.time().hour(), at.time().minute(), at.time().second())));
}

// One function per date part, chosen at compile time through the function pointer.
template <int (*part)(const QDateTime&)>
QVariant datePart(const QVariantList& a) {
    return isNull(a[0]) ? QVariant() : QVariant(qlonglong(part(moment(a[0]))));
}
int yearOf(const QDateTime& at) { return at.date().year(); }
int monthOf(const QDateTime& at) { return at.date().month(); }
int dayOf(const QDateTime& at) { return at.date().day(); }
int hourOf(const QDateTime& at) { return at.time().hour(); }
int minuteOf(const QDateTime& at) { return at.time().minute(); }
int secondOf(const QDateTime& at) { return at.time().second(); }

QVariant weekdayFunction(const QVariantList& a) {
    if (isNull(a[0])) return {};
    return qlonglong(weekday(moment(a[0]).date(), firstDay(a, 1)));
}

// Adding months keeps the day where the month has it and takes the month's
// last day where it has not: a month after 31 January 2004 is 29 February.
QVariant dateadd(const QVariantList& a) {
    if (anyNull(a)) return {};
    const QString unit = interval(a[0]);
    const qint64 n = longValue(a[1]);
    const QDateTime at = moment(a[2]);
    QDateTime out;
    // "y", "d" and "w" all add days, and "ww" adds weeks. Hours, minutes and seconds go through
    // addSecs, so they carry into the date: DateAdd("h", 2, "2004-01-01 23:00") gives "2004-01-02
    // 01:00:00".
    if (unit == "yyyy") out = QDateTime(at.date().addYears(int(n)), at.time());
    else if (unit == "q") out = QDateTime(at.date().addMonths(int(n * 3)), at.time());
    else if (unit == "m") out = QDateTime(at.date().addMonths(int(n)), at.time());
    else if (unit == "y" || unit == "d" || unit == "w") out = QDateTime(at.date().addDays(n), at.time());
    else if (unit == "ww") out = QDateTime(at.date().addDays(n * 7), at.time());
    else if (unit == "h") out = at.addSecs(n * 3600);
    else if (unit == "n") out = at.addSecs(n * 60);
    else if (unit == "s") out = at.addSecs(n);
    else throw FunctionError(kBadArgument);
    return date(out);
}

// Rounds toward minus infinity, so moments before the base date fall in the right hour:
// floorDiv(-1, 3600) is -1, not 0.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// DateDiff counts the boundaries crossed: one day from 23:00 to 01:00 the next.
QVariant datediff(const QVariantList& a) {
    if (isNull(a[0]) || isNull(a[1]) || isNull(a[2])) return {};
    const QString unit = interval(a[0]);
    const QDateTime from = moment(a[1]), to = moment(a[2]);
    const QDate f = from.date(), t = to.date();
    auto months = [](const QDate& d) { return qint64(d.year()) * 12 + d.month() - 1; };
    qint64 r = 0;
    // Years, quarters and months count calendar boundaries only: DateDiff("yyyy", "2003-12-31",
    // "2004-01-01") is 1. "w" counts whole seven-day spans, and "ww" counts the week starts
    // between the two dates.
    if (unit == "yyyy") r = t.year() - f.year();
    else if (unit == "q") r = months(t) / 3 - months(f) / 3;
    else if (unit == "m") r = months(t) - months(f);
    else if (unit == "y" || unit == "d") r = f.daysTo(t);
    else if (unit == "w") r = f.daysTo(t) / 7;
    else if (unit == "ww") r = weekStart(f, firstDay(a, 3)).daysTo(weekStart(t, firstDay(a, 3))) / 7;
    else if (unit == "h") r = floorDiv(serialSeconds(to), 3600) - floorDiv(serialSeconds(from), 3600);
    else if (unit == "n") r = floorDiv(serialSeconds(to), 60) - floorDiv(serialSeconds(from), 60);
    else if (unit == "s") r = serialSeconds(to) - serialSeconds(from);
    else throw FunctionError(kBadArgument);
    return qlonglong(r);
}

QVariant datepart(const QVariantList& a) {
    if (isNull(a[0]) || isNull(a[1])) return {};
    const QString unit = interval(a[0]);
    const QDateTime at = moment(a[1]);
    const QDate d = at.date();
    const int first = firstDay(a, 2);
    if (unit == "yyyy") return qlonglong(d.year());
    if (unit == "q") return qlonglong((d.month() - 1) / 3 + 1);
    if (unit == "m") return qlonglong(d.month());
    if (unit == "y") return qlonglong(d.dayOfYear());
    if (unit == "d") return qlonglong(d.day());
    if (unit == "w") return qlonglong(weekday(d, first));
    // The week holding 1 January is week 1. Example with Sunday first: 1 January 2004 is a
    // Thursday, so Sunday 4 January 2004 is week 2.
    if (unit == "ww") return qlonglong(weekStart(QDate(d.year(), 1, 1), first).daysTo(weekStart(d, first)) / 7 + 1);
    if (unit == "h") return qlonglong(at.time().hour());
    if (unit == "n") return qlonglong(at.time().minute());
    if (unit == "s") return qlonglong(at.time().second());
    throw FunctionError(kBadArgument);
}

// Months and days beyond their range carry over: DateSerial(2004, 13, 1) is
// 1 January 2005, day 0 the last day of the month before. Two-digit years
// below 30 are this century's.
QVariant dateserial(const QVariantList& a) {
    if (anyNull(a)) return {};
    qint64 y = longValue(a[0]);
    // Years 0–29 gain 2000 and 30–99 gain 1900; a year from 100 on is taken as written.
    if (y >= 0 && y < 30) y += 2000;
    else if (y >= 30 && y < 100) y += 1900;
    // Month and day are added as offsets from 1 January, so values out of range carry over:
    // DateSerial(2004, 3, 0) is 29 February 2004.
    const QDate d = QDate(int(y), 1, 1).addMonths(int(longValue(a[1]) - 1)).addDays(longValue(a[2]) - 1);
    if (!d.isValid()) throw FunctionError(kBadArgument);
    return date(QDateTime(d, QTime(0, 0)));
}

QVariant datevalue(const QVariantList& a) {
    // Keeps the date and sets the time to midnight.
    return isNull(a[0]) ? QVariant() : date(QDateTime(moment(a[0]).date(), QTime(0, 0)));
}

// ------------------------------------------------------------ Format

QString formatDate(const QDateTime& at, const QString& format) {
    static const QHash<QString, QString> named = {
        {"general date", ""}, {"short date", "yyyy-mm-dd"}, {"medium date", "yyyy-mm-dd"},
        {"long date", "yyyy年m月d日"}, {"short time", "hh:nn"}, {"medium time", "hh:nn"}, {"long time", "hh:nn:ss"}};
    // A named format becomes its pattern, and any other text is used as a pattern. "general date"
    // or an empty format shows the time only when it is not midnight.
    QString f = named.value(format.trimmed().toLower(), format);
    if (f.isEmpty()) f = at.time() == QTime(0, 0) ? "yyyy-mm-dd" : "yyyy-mm-dd hh:nn:ss";
    // yyyy yy m mm d dd h hh n nn s ss, where m and mm right after an hour are
    // minutes; anything else is copied.
    QString out;
    // After an h run, an m run means minutes, as in "hh:mm". Any other letter clears this, while
    // ":" and other non-letters leave it.
    bool afterHour = false;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        int run = 1;
        while (i + run < f.size() && f[i + run].toLower() == c) ++run;
        auto put = [&out](int value, int width) { out += QString::number(value).rightJustified(width, '0'); };
        // Four or more y give the four-digit year, shorter runs the year modulo 100. Other parts
        // are zero-padded to the run's length, at most two digits.
        if (c == 'y') put(run >= 4 ? at.date().year() : at.date().year() % 100, run >= 4 ? 4 : 2);
        else if (c == 'm' && afterHour) put(at.time().minute(), std::min(run, 2));
        else if (c == 'm') put(at.date().month(), std::min(run, 2));
        else if (c == 'd') put(at.date().day(), std::min(run, 2));
        else if (c == 'h') put(at.time().hour(), std::min(run, 2));
        else if (c == 'n') put(at.time().minute(), std::min(run, 2));
        else if (c == 's') put(at.time().second(), std::min(run, 2));
        else out += f.mid(i, run);
        if (c.isLetter()) afterHour = c == 'h';
        i += run;
    }
    return out;
}

// A number in Jet's named formats or a pattern of 0 # , . and %.
QString formatNumber(double value, const QString& format) {
    const QString name = format.trimmed().toLower();
    if (name.isEmpty() || name == "general number") return doubleText(value);
    if (name == "yes/no") return value != 0 ? "Yes" : "No";
    if (name == "true/false") return value != 0 ? "True" : "False";
    if (name == "on/off") return value != 0 ? "On" : "Off";
    if (name == "scientific") return QString::number(value, 'E', 2);
    static const QHash<QString, QString> named = {{"currency", "￥#,##0.00;-￥#,##0.00"},
                                                  {"fixed", "0.00"},
                                                  {"standard", "#,##0.00"},
                                                  {"percent", "0.00%"}};
    const QString pattern = named.value(name, format);
    // A pattern with % is applied to the value times 100, so 0.125 in "percent" is 12.5 given to
    // "0.00%".
    return displayformat::formatNumber(pattern.contains('%') ? value * 100 : value, pattern);
}

// Format(value[, format]): a date or a number in the format given; any other
// value as its text.
QVariant format(const QVariantList& a) {
    if (isNull(a[0])) return {};
    const QString f = a.size() > 1 && !isNull(a[1]) ? a[1].toString() : QString();
    // A number is formatted as a number. A text is tried as a date first, then as a numeric text
    // (only when a format is given), and is otherwise returned as it is.
    if (isNumber(a[0])) return formatNumber(a[0].toDouble(), f);
    const QString t = text(a[0]);
    const QDateTime at = parseDate(t);
    if (at.isValid()) return formatDate(at, f);
    if (!f.isEmpty() && numericText(t)) return formatNumber(number(t), f);
    return t;
}

// ------------------------------------------------------------ operators

// a & b: texts joined, Null taken as empty; Null only when both are.
QVariant concat(const QVariantList& a) {
    if (isNull(a[0]) && isNull(a[1])) return {};
    // Example: Null & "a" gives "a", and 1 & 2 gives "12".
    return text(a[0]) + text(a[1]);
}

// a + b: two texts are joined; a text holding a number counts as the number;
// a date plus a number is that many days later.
QVariant add(const QVariantList& a) {
    if (anyNull(a)) return {};
    // Only a QString counts as text here. Two texts are joined. A text beside a number is read as
    // a number when it holds one, otherwise as a date plus that many days; a text that is neither
    // is a mismatch. Example: "2004-01-31" + 1 gives "2004-02-01 00:00:00", and "5" + 1 gives the
    // Double 6.
    const bool text0 = a[0].typeId() == QMetaType::QString, text1 = a[1].typeId() == QMetaType::QString;
    if (text0 && text1) return a[0].toString() + a[1].toString();
    if (text0 != text1) {
        const QVariant& t = text0 ? a[0] : a[1];
        const QVariant& n = text0 ? a[1] : a[0];
        if (!numericText(t)) {
            const QDateTime at = parseDate(t.toString());
            if (!at.isValid()) throw FunctionError(kMismatch);
            // Fractional days become milliseconds rounded to whole seconds.
            return date(at.addMSecs(qint64(std::llround(number(n) * 86400.0)) * 1000));
        }
    }
    if (isInteger(a[0]) && isInteger(a[1])) {
        qint64 sum = 0;
        // Two whole numbers add exactly while the sum fits in 64 bits; on overflow the sum falls
        // back to a Double.
        if (!__builtin_add_overflow(a[0].toLongLong(), a[1].toLongLong(), &sum)) return qlonglong(sum);
    }
    return numberResult(number(a[0]) + number(a[1]));
}

// Mod and \ round their operands to whole numbers first (halves to even).
std::pair<qint64, qint64> wholeOperands(const QVariantList& a) {
    // Operands are held within ±9.2e18 so the conversion to qint64 stays in range. A divisor that
    // rounds to 0, as in 5 Mod 0.4, is Jet's division by zero.
    const double limit = 9.2e18;
    const qint64 x = whole(a[0], -limit, limit), y = whole(a[1], -limit, limit);
    if (y == 0) throw FunctionError(kDivisionByZero);
    return {x, y};
}
QVariant mod(const QVariantList& a) {
    if (anyNull(a)) return {};
    const auto [x, y] = wholeOperands(a);
    return qlonglong(x % y);
}
QVariant intDivide(const QVariantList& a) {
    if (anyNull(a)) return {};
    const auto [x, y] = wholeOperands(a);
    return qlonglong(x / y);
}

}  // namespace

// Null becomes an empty text, a Double prints through doubleText, and a QDateTime prints in the
// stored form.
QString text(const QVariant& value) {
    if (isNull(value)) return QString("");
    switch (value.typeId()) {
    case QMetaType::Double: return doubleText(value.toDouble());
    case QMetaType::QDateTime: return storedDate(value.toDateTime());
    default: return value.toString();
    }
}

QDateTime parseDate(const QString& text) {
    // Two forms: month/day/four-digit year, and a four-digit year with -, / or . separators;
    // either may add a time H:mm with optional seconds. Missing time parts read as 0. Example:
    // "7/1/2003 9:05" is 1 July 2003 09:05:00.
    static const QRegularExpression us(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)");
    static const QRegularExpression ymd(
        R"(^\s*(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[\sT]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)");
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch match = us.match(text);
    if (match.hasMatch()) {
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = match.captured(3).toInt();
    } else if ((match = ymd.match(text)).hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else {
        return {};
    }
    const QDate date(y, m, d);
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // An impossible date such as 2/30/2004 gives an invalid result rather than carrying over.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

// The one form used by date results and translated literals; with four-digit years it sorts as
// text in time order.
QString storedDate(const QDateTime& at) { return at.toString("yyyy-MM-dd HH:mm:ss"); }

const QList<Function>& functions() {
    // Each entry gives the name the engine calls, the smallest and largest argument count (-1: no
    // largest) and the function. The jet_ names are the ones the dialect step writes, and jet_date
    // and jet_now carry false in a fifth field.
    static const QList<Function> all = {
        {"iif", 3, 3, iif},
        {"nz", 1, 2, nz},
        {"jet_isnull", 1, 1, isnull},
        {"switch", 2, -1, switchFunction},
        {"choose", 2, -1, choose},
        {"mid", 2, 3, mid},
        {"jet_left", 2, 2, left},
        {"jet_right", 2, 2, right},
        {"len", 1, 1, len},
        {"ucase", 1, 1, ucase},
        {"lcase", 1, 1, lcase},
        {"instr", 2, 4, instr},
        {"strcomp", 2, 3, strcomp},
        {"space", 1, 1, space},
        {"string", 2, 2, string},
        {"jet_asc", 1, 1, asc},
        {"chr", 1, 1, chr},
        {"str", 1, 1, str},
        {"cstr", 1, 1, cstr},
        {"val", 1, 1, val},
        {"cint", 1, 1, cint},
        {"clng", 1, 1, clng},
        {"cdbl", 1, 1, cdbl},
        {"ccur", 1, 1, ccur},
        {"cdate", 1, 1, cdate},
        {"int", 1, 1, intFunction},
        {"fix", 1, 1, fix},
        {"sgn", 1, 1, sgn},
        {"abs", 1, 1, abs},
        {"sqr", 1, 1, sqr},
        {"round", 1, 2, round},
        {"jet_date", 0, 0, today, false},
        {"jet_now", 0, 0, now, false},
        {"year", 1, 1, datePart<yearOf>},
        {"month", 1, 1, datePart<monthOf>},
        {"day", 1, 1, datePart<dayOf>},
        {"hour", 1, 1, datePart<hourOf>},
        {"minute", 1, 1, datePart<minuteOf>},
        {"second", 1, 1, datePart<secondOf>},
        {"weekday", 1, 2, weekdayFunction},
        {"dateadd", 3, 3, dateadd},
        {"datediff", 3, 4, datediff},
        {"datepart", 2, 3, datepart},
        {"dateserial", 3, 3, dateserial},
        {"datevalue", 1, 1, datevalue},
        {"format", 1, 2, format},
        {"jet_concat", 2, 2, concat},
        {"jet_add", 2, 2, add},
        {"jet_mod", 2, 2, mod},
        {"jet_intdiv", 2, 2, intDivide},
    };
    return all;
}

}  // namespace jet
