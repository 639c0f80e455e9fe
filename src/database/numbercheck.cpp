/*
 * Parses outside text into a finite number below kLimit and, when it fails, says why: too large
 * for a finite value, not a number otherwise.
 */
#include "database/numbercheck.h"

#include <cmath>

namespace numbercheck {

std::optional<double> parse(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // NaN fails the comparison too.
    if (!ok || !(std::abs(value) < kLimit)) return std::nullopt;
    return value;
}

QString refusal(const QString& text) {
    if (parse(text)) return {};
    // Parsed again only to tell "2e12" (finite, too large) from text that is no number.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value))
        return QString("'%1' 超出数值的范围，绝对值必须小于 %2").arg(text).arg(kLimit, 0, 'f', 0);
    return QString("'%1' 不是有效的数值").arg(text);
}

}  // namespace numbercheck
