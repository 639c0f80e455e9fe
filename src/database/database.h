// Database: the data module's one connection to a book.
#pragma once

#include "database/bookclaim.h"
#include "database/engine.h"
#include "database/rowstore.h"
#include "database/statement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Database {
public:
    // The key every database file of the system is encrypted with: the
    // working file, its monthly history copies and the compacted file.
    static constexpr const char* kKey = "735";

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // How long a statement waits for another program's lock on the file
    // before it gives up as locked.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens an existing file with the key; throws DbError when the file is
    // missing, damaged (a zero-byte file included) or keyed differently.
    void open(const QString& path, const QByteArray& key = kKey);
    // Creates a new, empty, keyed file; refuses an existing one.
    void create(const QString& path, const QByteArray& key = kKey);
    void close();
    // Whether a book's name is a server's connection string rather than a file's path.
    static bool isServerBook(const QString& name);
    // Points the connection at another file (history mode, month-end copy,
    // compaction); the old connection stays closed if the new file fails.
    void reopen(const QString& path) { close(); open(path); }

    // Opens an existing file for looking at (a month's history copy): every
    // statement that would change it — rows, tables, indexes, the settings
    // it keeps — is refused before it runs, except the program's own writes
    // given here by their exact text (the session's work-log row and logged-in
    // state). Nothing else gets their rights: "insert or replace" into the
    // same table, say, is another text and is refused. The refusal is a
    // DbError saying the data may only be looked at.
    void openGuarded(const QString& path, const QStringList& allowedWrites, const QByteArray& key = kKey);
    bool isGuarded() const { return guarded_; }
    bool isOpen() const { return connection_ != nullptr; }
    QString path() const { return path_; }

    // Runs one statement in the Jet dialect; returns the rows it changed.
    int exec(const QString& jetSql, const Params& params = {});
    // Runs a query and returns its first column of its first row (Null when none).
    QVariant scalar(const QString& jetSql, const Params& params = {});
    // Runs a query and returns all rows, each as a list in column order.
    QList<QVariantList> rows(const QString& jetSql, const Params& params = {});
    qint64 lastInsertId() const;

    // The one gate for SQL a user typed (the SQL console, the goods list's
    // filter, the tool's sql command): how the engine reads the text, found
    // by preparing it and running nothing. The engine sees the statement as
    // parsed, so no spelling of a name (quoted, bracketed, commented,
    // schema-qualified, any case) slips past it.
    using TypedSql = ::TypedSql;
    TypedSql vet(const QString& jetSql);

    // Scope guard: commits when commit() was called, otherwise rolls back.
    // An outermost one takes the write lock as it begins, so a writer that
    // finds another at work waits for it (up to kBusyTimeoutMs) instead of
    // failing at its first write; one that still finds the book locked fails
    // as Locked before anything is written. Inside another transaction it is
    // a savepoint of it, so a unit of work (saving a new document with its
    // number) can be part of a larger one.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void commit();

    private:
        Database& db_;
        QString savepoint_;  // empty for an outermost transaction
        bool done_ = false;
    };
    bool inTransaction() const;

    // Scope guard for reads that must agree with each other (an audit, a
    // summary, month-end's checks): they all see the book as it stood at the
    // first of them, whatever other programs write meanwhile. Inside a
    // transaction it adds nothing: that one holds its own view already. Not
    // for writing: a write inside it could not wait for the lock.
    class ReadTransaction {
    public:
        explicit ReadTransaction(Database& db);
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;

    private:
        Database& db_;
        bool began_ = false;
    };

    // Where the book stands: equal stamps mean nothing was written to it in
    // between, by this connection (rows or table definitions) or by any other
    // one, this program's or another's. A stamp taken on one opening of a
    // file never equals one taken on another. Cheap enough to ask on every
    // re-read a window makes.
    struct ChangeStamp {
        quint64 opening = 0;
        engine::Counts counts;
        int rollbacks = 0;  // the engine's count of own changes does not go back on a rollback
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp changeStamp() const;

    // Rows a cursor has read, lent to every other cursor that reads the same
    // statement with the same parameters while the stamp still stands, so the
    // windows that look at one list (the goods a document window, its picker,
    // the goods list and the stock query read) hold it once. A cursor about
    // to change the rows it holds takes a copy of its own first.
    struct ReadRows {
        std::shared_ptr<RowStore> rows;
        QList<QPair<QString, FieldType>> columns;
    };
    std::optional<ReadRows> rowsRead(const QString& sql, const Params& params, const ChangeStamp& stamp);
    void lendRows(const QString& sql, const Params& params, const ChangeStamp& stamp, const ReadRows& read);
    // The rows are about to change: no one is lent them from now on.
    void forgetRows(const RowStore* rows);

    // Copies the book's file as last committed into a new file, which opens
    // with the same key as the book. Called inside a transaction that has
    // written nothing yet: it holds the write lock, so no one commits while
    // the file is read, and the file holds exactly what was committed.
    // Refuses an existing file; on failure nothing is left behind. The copy
    // is flushed, not yet synced: whoever puts it in place syncs it.
    void copyCommitted(const QString& path);

    // Whether the book's file is laid out as books are no longer made (a
    // book made before the present page size): it still opens and works, and
    // is rewritten once (see bookconversion).
    bool olderLayout() const;
    // The book as last committed, rewritten as books are made now into a new
    // file (refusing an existing one) that opens with the same key; every
    // table keeps its rows. Holds the write lock while it reads; on failure
    // nothing is left behind. The file is not yet synced.
    void copyInPresentLayout(const QString& path);

    // Rewrites the book compactly, in place, keeping its key.
    void compact();
    // "ok" when the engine's own check of the file finds nothing, else its
    // first finding; `quick` leaves out comparing each index with its table.
    QString check(bool quick);
    // The engine's SQL, for what builds on statements of its own (a row's
    // write names the row through it).
    const engine::Dialect& dialect() const;
    // A statement in the engine's hands alone, neither translated again nor
    // kept: the plain side of the benchmark.
    std::unique_ptr<engine::Cursor> preparePlain(const QString& jetSql);
    // Told of every statement as it is about to run, with the values of its
    // parameters in the engine's order, until given an empty one: lets the
    // benchmark replay what a service ran through the engine alone.
    using StatementWatcher = std::function<void(const QString& jetSql, const QVariantList& values)>;
    void watchStatements(StatementWatcher watcher) { watcher_ = std::move(watcher); }

private:
    friend class Statement;
    void openFile(const QString& path, const QByteArray& key, bool mustExist);
    engine::Connection& connection() const;
    bool guarded_ = false;
    QStringList allowedWrites_;
    StatementWatcher watcher_;
    // Statements run again and again (a posting's per-line updates, a window's
    // lookups) are kept prepared, by their text, so each run skips the dialect
    // step and the engine's parsing. A statement in use is out of the cache.
    struct Prepared {
        std::unique_ptr<engine::Cursor> cursor;
        QStringList parameters;
        QList<FieldType> types;
    };
    static constexpr int kPreparedKept = 64;
    std::unordered_map<QString, Prepared> prepared_;

    struct LentRows {
        QString sql;
        Params params;
        ChangeStamp stamp;
        QList<QPair<QString, FieldType>> columns;
        std::weak_ptr<RowStore> rows;  // gone when the last cursor holding them lets go
    };
    std::vector<LentRows> lent_;

    // Taken before the file is opened and let go after it is closed.
    std::unique_ptr<bookclaim::Shared> claim_;
    std::unique_ptr<engine::Connection> connection_;
    int savepoints_ = 0;
    QString path_;
    QByteArray key_;
    quint64 opening_ = 0;
};
