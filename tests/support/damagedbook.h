// A book with one damaged inner page, as a failing disk leaves it: one byte
// flipped in the middle of the page that holds the address book (a table no
// routine reads or writes, so only a look at the whole file can notice).
// The page is found by the embedded engine's own file layout (its page size
// and table list); another engine damages its book its own way here.
#pragma once

#include "database/database.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace damagedbook {

// Closes `db` and damages its file; the caller opens it again.
inline void damage(Database& db) {
    const QString path = db.path();
    const qint64 pageSize = db.scalar("pragma page_size").toLongLong();
    const qint64 page = db.scalar("select rootpage from sqlite_master where name = 'atxl'").toLongLong();
    db.close();
    ASSERT_GT(page, 1) << "an inner page, not the file's header";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 at = (page - 1) * pageSize + pageSize / 2;
    ASSERT_LT(at, file.size());
    file.seek(at);
    char byte = 0;
    ASSERT_TRUE(file.getChar(&byte));
    file.seek(at);
    ASSERT_TRUE(file.putChar(char(byte ^ 0x5a)));
}

// The file's bytes, to show that nothing was written.
inline QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}  // namespace damagedbook
