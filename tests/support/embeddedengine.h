// What a test can ask of the embedded engine alone. Another engine gives the
// same here its own way, and the tests using these stay as they are.
#pragma once

#include "database/database.h"

#include <QFile>
#include <QStringList>

namespace embeddedengine {

// For test books that take thousands of writes: the engine stops waiting for
// the disk at every commit. A test book is thrown away afterwards, so nothing
// is lost if the machine stops meanwhile; how the program opens books is untouched.
inline void writeWithoutWaitingForTheDisk(Database& db) { db.exec("pragma synchronous = off"); }

// The work log's operations in the order they were written. The log has no
// key, and rows written in the same second are told apart by the embedded
// engine's row id.
inline QStringList workLogInWritingOrder(Database& db) {
    QStringList operations;
    for (const QVariantList& row : db.rows("select operation from Agzrz order by optime, rowid")) operations.append(row[0].toString());
    return operations;
}

// Writes in the embedded engine's own words, refused on a month's history
// file like any other. Rewriting what is there: a row named by its row id,
// the whole file compacted.
inline const QStringList kRewrites = {"insert or replace into Agzrz (rowid, logname, operation) values (1, 'x', 'x')",
                                      "replace into Agzrz (rowid, logname, operation) values (1, 'x', 'x')", "vacuum"};
// Its settings, its key, another file attached.
inline const QStringList kSettingsAndFiles = {"pragma user_version = 7", "pragma rekey = 'other'",
                                              "attach 'other.db' as o"};

// The book's pages as the engine lays out the books it makes now.
inline constexpr int kPageSize = 4096;

// The book written into a new file `older` as books were made before 4 KB
// pages, with the settings of then: 1 KB pages, the same key.
inline void writeAsOlderBook(Database& db, const QString& older) {
    // An empty file to attach: the book's connection makes no new files.
    QFile(older).open(QIODevice::WriteOnly);
    db.exec(QString("attach '%1' as older key '%2'").arg(older, Database::kKey));
    db.exec("pragma older.cipher_page_size = 1024");
    db.exec("select sqlcipher_export('older')");
    db.exec("detach older");
}

// The size of the book's pages.
inline int pageSize(Database& db) { return db.scalar("pragma page_size").toInt(); }

// A read in the embedded engine's own words: a table's columns.
inline int columnCount(Database& db, const QString& table) {
    return int(db.rows(QString("pragma table_info(%1)").arg(table)).size());
}

}  // namespace embeddedengine
