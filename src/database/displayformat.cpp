/*
 * Turns field values into display text. Number patterns split on ';' into positive, negative and
 * zero sections. parseSection reads each section into a Section, roundHalfAway rounds the value,
 * and digits writes the digits between the section's prefix and suffix. format picks a number or
 * date path by the value's type, and editText gives the plain text a box is typed into.
 */
#include "database/displayformat.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace displayformat {
namespace {

// For "￥#,##0.00", parseSection gives prefix "￥", an empty suffix, grouping on, minInteger 1, and
// both minDecimals and maxDecimals 2.
struct Section {
    QString prefix, suffix;  // literal text around the digits
    int minInteger = 0;      // '0' before the point
    int minDecimals = 0;     // '0' after the point
    int maxDecimals = 0;     // '0' and '#' after the point
    bool grouping = false;
    bool hasDigits = false;
};

// The digit part runs from the first to the last '0', '#', '.' or ','; other characters inside
// that run are dropped rather than written. A section without any of these becomes all prefix,
// with hasDigits false.
Section parseSection(const QString& s) {
    Section sec;
    const auto isDigitPart = [](QChar c) { return c == '0' || c == '#' || c == '.' || c == ','; };
    const int first = int(std::find_if(s.begin(), s.end(), isDigitPart) - s.begin());
    if (first >= s.size()) {
        sec.prefix = s;
        return sec;
    }
    int last = first;
    for (int i = first; i < s.size(); ++i)
        if (isDigitPart(s[i])) last = i;
    sec.prefix = s.left(first);
    sec.suffix = s.mid(last + 1);
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = s[i];
        if (c == '.') afterPoint = true;
        else if (c == ',') sec.grouping = true;
        else if (c == '0' || c == '#') {
            sec.hasDigits = true;
            if (afterPoint) {
                ++sec.maxDecimals;
                // minDecimals is the position of the last '0' after the point, so "0.0#" gives 1
                // shown decimal out of at most 2.
                if (c == '0') sec.minDecimals = sec.maxDecimals;
            } else if (c == '0') {
                ++sec.minInteger;
            }
        }
    }
    return sec;
}

// std::round rounds halves away from zero. For 2.675 at 2 decimals, 267.49… nudged up rounds to
// 268, which gives 2.68.
double roundHalfAway(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The small nudge keeps 2.675 (stored as 2.67499…) rounding as typed.
    return std::round(v * scale * (1 + 4 * std::numeric_limits<double>::epsilon())) / scale;
}

// For 1234.5 and "#,##0.##", Qt gives "1234.50". The trailing '0' is chopped because minDecimals
// is 0, and grouping makes the result "1,234.5".
QString digits(double absValue, const Section& sec) {
    if (!sec.hasDigits) return {};
    QString text = QString::number(absValue, 'f', sec.maxDecimals);
    QString integer = text.section('.', 0, 0);
    QString fraction = sec.maxDecimals > 0 ? text.section('.', 1, 1) : QString();
    while (fraction.size() > sec.minDecimals && fraction.endsWith('0')) fraction.chop(1);
    // With no '0' before the point, a zero integer part disappears: "#" writes 0 as an empty
    // string.
    if (integer == "0" && sec.minInteger == 0) integer.clear();
    while (integer.size() < sec.minInteger) integer.prepend('0');
    if (sec.grouping)
        for (int i = int(integer.size()) - 3; i > 0; i -= 3) integer.insert(i, ',');
    return fraction.isEmpty() ? integer : integer + '.' + fraction;
}

QString qtDatePattern(const QString& pattern) {
    // Delphi writes minutes as "n" and months as "m"; Qt uses "m" and "M".
    QString out;
    for (const QChar c : pattern) {
        if (c == 'm') out += 'M';
        else if (c == 'n') out += 'm';
        else out += c;
    }
    return out;
}

}  // namespace

QString formatNumber(double value, const QString& pattern) {
    const QStringList sections = pattern.split(';');
    const Section positive = parseSection(sections[0]);
    const double rounded = roundHalfAway(value, positive.maxDecimals);
    // The zero test uses the positive section's decimals, so 0.004 under "0.00;-0.00;#" rounds to
    // zero and shows as empty.
    if (rounded == 0 && sections.size() >= 3) {
        const Section zero = parseSection(sections[2]);
        return zero.prefix + digits(0, zero) + zero.suffix;
    }
    if (rounded < 0) {
        if (sections.size() >= 2 && !sections[1].isEmpty()) {
            const Section negative = parseSection(sections[1]);
            // The negative section rounds -value again with its own decimals, since they may
            // differ from the positive section's.
            return negative.prefix + digits(roundHalfAway(-value, negative.maxDecimals), negative) + negative.suffix;
        }
        // Without a negative section, the sign goes before the prefix: -3 under "￥0.00" gives
        // "-￥3.00".
        return '-' + positive.prefix + digits(-rounded, positive) + positive.suffix;
    }
    return positive.prefix + digits(rounded, positive) + positive.suffix;
}

QString format(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return pattern.isEmpty() ? value.toString() : formatNumber(value.toDouble(), pattern);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Without a pattern a date shows its time of day only when it has one.
        const QString plain = dt.time() == QTime(0, 0) ? "yyyy-mm-dd" : "yyyy-mm-dd hh:nn:ss";
        return dt.toString(qtDatePattern(pattern.isEmpty() ? plain : pattern));
    }
    case QMetaType::QDate:
        return value.toDate().toString(qtDatePattern(pattern.isEmpty() ? "yyyy-mm-dd" : pattern));
    default: return value.toString();
    }
}

QString editText(const QVariant& value) {
    // Fifteen significant digits print 0.1 as "0.1" rather than its binary tail, and 3000.0 as
    // "3000".
    if (value.typeId() == QMetaType::Double && !value.isNull()) return QString::number(value.toDouble(), 'g', 15);
    return format(value, {});
}

}  // namespace displayformat
