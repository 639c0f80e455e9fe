// Files below the working directory, found without regard to letter case.
#pragma once

#include <QDate>
#include <QString>

namespace paths {

// Joins a path written the Windows way ("DATA\DbVexa.mdb", "data\DB200403.MDB")
// onto the working directory. Each component that exists in another letter
// case resolves to the existing entry, so old spellings reach the same files;
// components that do not exist keep the spelling given (for files to create).
QString resolve(const QString& workingDirectory, const QString& relativePath);

// The working book of a working directory: the server book whose connection
// string SYS_VEXA.INI's section [数据库] holds (key 连接字符串), else the
// file DATA/DbVexa.mdb below it. The program and the tool both open it here.
QString databaseFile(const QString& workingDirectory);

// The copy month-end makes of a month, in the data folder: "DB" + year +
// two-digit month + ".MDB". History mode opens it; month-end writes it.
inline QString monthCopyFile(const QString& workingDirectory, const QDate& month) {
    return resolve(workingDirectory, QString("data\\DB%1%2.MDB").arg(month.year()).arg(month.month(), 2, 10, QChar('0')));
}

}  // namespace paths
