#include "database/database.h"

#include "database/postgres/postgresengine.h"
#include "database/sqlite/sqliteengine.h"

#include <QFileInfo>

#include <atomic>

DbError::DbError(Kind kind, const QString& message, const QString& column)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message), column_(column) {}

Database::~Database() { close(); }

engine::Connection& Database::connection() const {
    if (!connection_) throw DbError(DbError::Kind::Other, "数据库没有打开");
    return *connection_;
}

const engine::Dialect& Database::dialect() const { return connection().dialect(); }

bool Database::isServerBook(const QString& name) { return postgresengine::isConnectionString(name); }

void Database::open(const QString& path, const QByteArray& key) { openFile(path, key, true); }

void Database::create(const QString& path, const QByteArray& key) {
    if (!postgresengine::isConnectionString(path) && QFileInfo::exists(path))
        throw DbError(DbError::Kind::Other, QString("数据库文件已经存在: %1").arg(path));
    openFile(path, key, false);
}

void Database::openFile(const QString& path, const QByteArray& key, bool mustExist) {
    close();
    if (postgresengine::isConnectionString(path)) {
        // A book on a server: the database must be there; a new book needs an empty one.
        connection_ = postgresengine::open(path, kBusyTimeoutMs, !mustExist);
    } else {
        const QFileInfo file(path);
        if (mustExist && !file.isFile())
            throw DbError(DbError::Kind::Other, QString("找不到数据库文件: %1").arg(path));
        // The engine takes an empty file for a new, empty database; a book that
        // lost its contents must not open as one.
        if (mustExist && file.size() == 0)
            throw DbError(DbError::Kind::NotADatabase, QString("数据库文件已损坏(文件长度为零): %1").arg(path));
        auto claim = std::make_unique<bookclaim::Shared>(path);
        connection_ = sqliteengine::open(path, key, !mustExist, kBusyTimeoutMs);
        claim_ = std::move(claim);
    }
    path_ = path;
    key_ = key;
    // Counted across every connection of the process, so that no two openings share a number.
    static std::atomic<quint64> openings = 0;
    opening_ = ++openings;
}

void Database::openGuarded(const QString& path, const QStringList& allowedWrites, const QByteArray& key) {
    openFile(path, key, true);
    guarded_ = true;
    allowedWrites_ = allowedWrites;
    // Checked as each statement is prepared, so a refused one never starts;
    // the statements kept prepared were made on an earlier opening and are gone.
    connection_->guard();
}

void Database::close() {
    prepared_.clear();
    lent_.clear();
    connection_.reset();
    claim_.reset();
    path_.clear();
    key_.clear();
    opening_ = 0;
    guarded_ = false;
    allowedWrites_.clear();
}

void Database::copyCommitted(const QString& path) {
    if (!inTransaction() || !connection_->nothingWrittenYet())
        throw DbError(DbError::Kind::Other, "复制数据库文件须在写入数据之前、在事务中进行");
    connection_->copyCommitted(path);
}

bool Database::olderLayout() const { return connection().olderLayout(); }

void Database::copyInPresentLayout(const QString& path) { connection().copyInPresentLayout(path); }

void Database::compact() { connection().compact(); }

QString Database::check(bool quick) { return connection().check(quick); }

std::unique_ptr<engine::Cursor> Database::preparePlain(const QString& jetSql) {
    return connection().prepare(dialect().translate(jetSql));
}

Database::ChangeStamp Database::changeStamp() const {
    if (!connection_) return {};
    return {opening_, connection_->counts(), connection_->rollbacks()};
}

std::optional<Database::ReadRows> Database::rowsRead(const QString& sql, const Params& params,
                                                    const ChangeStamp& stamp) {
    for (const LentRows& lent : lent_)
        if (lent.stamp == stamp && lent.sql == sql && lent.params == params)
            if (std::shared_ptr<RowStore> rows = lent.rows.lock()) return ReadRows{std::move(rows), lent.columns};
    return std::nullopt;
}

void Database::lendRows(const QString& sql, const Params& params, const ChangeStamp& stamp, const ReadRows& read) {
    // Rows no cursor holds any more, and rows read before the book last
    // changed, are never lent again.
    std::erase_if(lent_, [&](const LentRows& lent) {
        return lent.rows.expired() || lent.stamp != stamp || (lent.sql == sql && lent.params == params);
    });
    lent_.push_back({sql, params, stamp, read.columns, read.rows});
}

void Database::forgetRows(const RowStore* rows) {
    std::erase_if(lent_, [&](const LentRows& lent) { return lent.rows.lock().get() == rows; });
}

int Database::exec(const QString& jetSql, const Params& params) {
    Statement st(*this, jetSql, params);
    while (st.next()) {
    }
    return connection_->changes();
}

QVariant Database::scalar(const QString& jetSql, const Params& params) {
    Statement st(*this, jetSql, params);
    return st.next() && st.columnCount() > 0 ? st.value(0) : QVariant();
}

QList<QVariantList> Database::rows(const QString& jetSql, const Params& params) {
    Statement st(*this, jetSql, params);
    QList<QVariantList> result;
    while (st.next()) {
        QVariantList row;
        row.reserve(st.columnCount());
        for (int i = 0; i < st.columnCount(); ++i) row.append(st.value(i));
        result.append(std::move(row));
    }
    return result;
}

qint64 Database::lastInsertId() const { return connection().lastInsertId(); }

QString TypedSql::message() const {
    switch (refusal) {
    case Refusal::Several: return kSeveral;
    case Refusal::LocksOut: return kLocksOut;
    case Refusal::Extension: return kExtension;
    case Refusal::Transaction: return kTransaction;
    case Refusal::Settings: return kSettings;
    case Refusal::HistoryWrite: return kHistoryWrite;
    case Refusal::None:
    case Refusal::Empty:
    case Refusal::Invalid: break;
    }
    return {};
}

Database::TypedSql Database::vet(const QString& jetSql) {
    // A history file's own writes (the work log, the operator's state) are
    // the program's, never a typed statement's.
    return connection().vet(jetSql, guarded_);
}

bool Database::inTransaction() const { return connection_ && connection_->inTransaction(); }

Database::Transaction::Transaction(Database& db) : db_(db) {
    if (db_.inTransaction()) {
        savepoint_ = QString("unit%1").arg(++db_.savepoints_);
        db_.connection().savepoint(savepoint_);
    } else {
        db_.connection().beginWrite();
    }
}

Database::Transaction::~Transaction() {
    if (done_) return;
    try {
        if (savepoint_.isEmpty()) {
            db_.connection().rollback();
        } else {
            db_.connection().rollbackToSavepoint(savepoint_);
            db_.connection().releaseSavepoint(savepoint_);
        }
    } catch (const DbError&) {
        // The engine already rolled back (e.g. after a full disk); nothing left to undo.
    }
}

void Database::Transaction::commit() {
    if (savepoint_.isEmpty()) db_.connection().commit();
    else db_.connection().releaseSavepoint(savepoint_);
    done_ = true;
}

Database::ReadTransaction::ReadTransaction(Database& db) : db_(db) {
    if (db_.inTransaction()) return;
    db_.connection().beginRead();
    began_ = true;
}

Database::ReadTransaction::~ReadTransaction() {
    if (!began_) return;
    try {
        // Ends the view; nothing was written, so nothing is undone either.
        db_.connection().commit();
    } catch (const DbError&) {
    }
}
