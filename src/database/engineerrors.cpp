/*
 * Builds the DbError values shared by every engine: namedCheck reads a check constraint's name to
 * tell text too long from a number out of range, and locked puts the engine's own text under a
 * fixed sentence.
 */
#include "database/engineerrors.h"

#include <QRegularExpression>

namespace engineerrors {

std::optional<DbError> namedCheck(const QString& constraintName, const QString& engineMessage) {
    // Example: "Stock.Name:20" gives TooLong for column Name, width 20; "Stock.Qty:range" gives
    // OutOfRange for Qty.
    static const QRegularExpression named(R"(^(\S+):(\d+|range)$)");
    const auto m = named.match(constraintName);
    if (!m.hasMatch()) return std::nullopt;
    const QString column = m.captured(1).section('.', -1);
    if (m.captured(2) == "range")
        return DbError(DbError::Kind::OutOfRange, QString("数值超出范围：字段 %1 放不下这么大的数").arg(m.captured(1)),
                       column);
    return DbError(DbError::Kind::TooLong, QString("数据太长：字段 %1 最多 %2 个字符").arg(m.captured(1), m.captured(2)),
                   column);
}

DbError locked(const QString& engineMessage) {
    return DbError(DbError::Kind::Locked, "数据库正被其他程序使用(已锁定)，请稍后再试。\n" + engineMessage);
}

}  // namespace engineerrors
