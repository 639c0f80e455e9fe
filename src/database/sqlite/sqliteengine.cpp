#include "database/sqlite/sqliteengine.h"

#include "database/engineerrors.h"
#include "database/jetdialect.h"
#include "database/sqlite/sqlitefunctions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace sqliteengine {
namespace {

// Over-long text and numbers out of their type's range are refused by check
// constraints named "<Table>.<Column>:<width or range>" (see schema.cpp); the
// engine's terse texts become ones a shopkeeper reads, the engine's own text
// kept after them for whoever has to look further.
DbError classify(int rc, const QString& message) {
    static const QRegularExpression named(R"(CHECK constraint failed: (\S+:(?:\d+|range)))");
    auto explained = [&message](const QString& chinese) { return chinese + "\n" + message; };
    // A damaged page of the table list reads as a schema that does not parse,
    // which the engine reports as a plain error.
    if (message.startsWith("malformed database schema"))
        return DbError(DbError::Kind::NotADatabase, explained("数据库文件已损坏或不是本系统的数据库。"));
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT: {
        if (message.contains("UNIQUE constraint failed") || message.contains("PRIMARY KEY must be unique")
            || message.contains("is not unique"))
            return DbError(DbError::Kind::DuplicateKey, message);
        if (auto refused = engineerrors::namedCheck(named.match(message).captured(1), message)) return *refused;
        break;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return engineerrors::locked(message);
    case SQLITE_FULL: return DbError(DbError::Kind::Other, explained("磁盘已满，数据没有写入。"));
    case SQLITE_READONLY:
        return DbError(DbError::Kind::Other, explained("数据库文件或其所在文件夹是只读的，不能写入。"));
    case SQLITE_AUTH: return DbError(DbError::Kind::Refused, explained("历史数据只能查询，不能修改。"));
    case SQLITE_CANTOPEN: return DbError(DbError::Kind::Other, explained("数据库文件无法打开。"));
    case SQLITE_IOERR: return DbError(DbError::Kind::Other, explained("读写数据库文件时出错。"));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbError(DbError::Kind::NotADatabase, explained("数据库文件已损坏或不是本系统的数据库。"));
    }
    return DbError(DbError::Kind::Other, message);
}

// Pragmas that only report (with or without the name of what they report
// on); any other given a value may change the file or the connection.
bool reportingPragma(const char* name, const char* value) {
    static const QByteArrayList reporting{"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo",
                                          "foreign_key_list", "integrity_check", "quick_check"};
    return !value || reporting.contains(QByteArray(name).toLower());
}

// What only reads: a file opened for looking at lets these through.
bool onlyReads(int action, const char* first, const char* second) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return true;
    case SQLITE_PRAGMA: return reportingPragma(first, second);
    default: return false;
    }
}

// What the authoriser saw while a typed text was prepared. SQLCipher carries
// out its key pragmas while a statement is being prepared, so whatever is
// refused is refused there, before it can happen; while the rest of the text
// is looked at for a second statement, everything is.
struct TypedWatch {
    using Refusal = TypedSql::Refusal;
    bool historyFile = false;
    bool probingRest = false;
    Refusal refusal = Refusal::None;
    int selects = 0;
    QStringList tables;

    static Refusal refusalOf(int action, const char* first, const char* second) {
        // A function's name comes second, every other name first.
        const QByteArray name = QByteArray(action == SQLITE_FUNCTION ? second : first).toLower();
        switch (action) {
        case SQLITE_PRAGMA:
            // The key and everything the cipher derives it with.
            if (name == "key" || name == "rekey" || name == "hexkey" || name == "hexrekey" || name.startsWith("cipher") ||
                name.startsWith("rekey_") || name.endsWith("kdf_iter"))
                return Refusal::LocksOut;
            // A setting given a value (the journal, locking, the schema's
            // protection) changes how every program shares the book.
            return reportingPragma(first, second) ? Refusal::None : Refusal::Settings;
        case SQLITE_ATTACH:
        case SQLITE_DETACH: return Refusal::LocksOut;
        case SQLITE_FUNCTION:
            // The cipher's own functions copy whole books into attached files.
            if (name == "load_extension") return Refusal::Extension;
            if (name.startsWith("sqlcipher")) return Refusal::LocksOut;
            return Refusal::None;
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT: return Refusal::Transaction;
        default: return Refusal::None;
        }
    }

    static int authorize(void* self, int action, const char* first, const char* second, const char*, const char*) {
        auto& watch = *static_cast<TypedWatch*>(self);
        if (watch.probingRest) return SQLITE_DENY;
        Refusal refusal = refusalOf(action, first, second);
        if (refusal == Refusal::None && watch.historyFile && !onlyReads(action, first, second))
            refusal = Refusal::HistoryWrite;
        if (refusal != Refusal::None) {
            if (watch.refusal == Refusal::None) watch.refusal = refusal;
            return SQLITE_DENY;
        }
        if (action == SQLITE_SELECT) ++watch.selects;
        if (action == SQLITE_READ) {
            const QString table = QString::fromUtf8(first).toLower();
            if (!watch.tables.contains(table)) watch.tables.append(table);
        }
        return SQLITE_OK;
    }
};

class SqliteDialect : public engine::Dialect {
public:
    QString translate(const QString& jetSql) const override {
        static const JetWords words;
        return translateJetSql(jetSql, words);
    }
    QString sameValue(const QString& column, const QString& value) const override {
        return QString("%1 is %2").arg(column, value);
    }
    // Dates are texts here; a date-only text and its midnight are one moment.
    QString sameMoment(const QString& column, const QString& value) const override {
        return QString("datetime(%1) is datetime(%2)").arg(column, value);
    }
};

QByteArray storageText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString("yyyy-MM-dd 00:00:00").toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    default: return v.toString().toUtf8();
    }
}

class Connection;

class Cursor : public engine::Cursor {
public:
    Cursor(Connection& connection, sqlite3_stmt* stmt) : connection_(connection), stmt_(stmt) {}
    ~Cursor() override { sqlite3_finalize(stmt_); }

    QStringList parameterNames() const override {
        QStringList names;
        const int count = sqlite3_bind_parameter_count(stmt_);
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(stmt_, i);
            names.append(raw ? QString::fromUtf8(raw + 1).toLower() : QString());
        }
        return names;
    }
    void bind(int index, const QVariant& v) override;
    bool step() override;
    void reset() override { sqlite3_reset(stmt_); }
    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
    QString declaredType(int i) const override { return QString::fromUtf8(sqlite3_column_decltype(stmt_, i)); }
    engine::ValueKind kind(int i) const override {
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_NULL: return engine::ValueKind::Null;
        case SQLITE_INTEGER: return engine::ValueKind::Integer;
        case SQLITE_FLOAT: return engine::ValueKind::Real;
        case SQLITE_BLOB: return engine::ValueKind::Blob;
        default: return engine::ValueKind::Text;
        }
    }
    qint64 integer(int i) const override { return sqlite3_column_int64(stmt_, i); }
    double real(int i) const override { return sqlite3_column_double(stmt_, i); }
    QUtf8StringView text(int i) const override {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QUtf8StringView(t, sqlite3_column_bytes(stmt_, i));
    }
    QByteArray blob(int i) const override {
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i));
    }

private:
    Connection& connection_;
    sqlite3_stmt* stmt_;
};

// Books are made with pages of this many bytes, each encrypted on its own:
// fewer, larger pages make the summaries' reads and the month's copy faster
// and the file smaller. Books made before keep pages of kOlderPageSize, which
// the cipher cannot tell from the file (its header is encrypted too): a book
// that does not open with the one opens with the other.
constexpr int kPageSize = 4096;
constexpr int kOlderPageSize = 1024;

class Connection : public engine::Connection {
public:
    Connection(sqlite3* db, const QByteArray& key, int pageSize) : db_(db), key_(key), pageSize_(pageSize) {
        // What a rollback undid (a transaction's, the engine's own after a
        // failure, one typed in the SQL console) may have been read meanwhile.
        sqlite3_rollback_hook(db_, [](void* self) { ++static_cast<Connection*>(self)->rollbacks_; }, this);
    }
    ~Connection() override { sqlite3_close_v2(db_); }

    [[noreturn]] void fail(int rc) const { throw classify(rc, QString::fromUtf8(sqlite3_errmsg(db_))); }

    const engine::Dialect& dialect() const override {
        static const SqliteDialect dialect;
        return dialect;
    }

    std::unique_ptr<engine::Cursor> prepare(const QString& sql, bool programsOwnWrite) override {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        preparingAllowed_ = guarded_ && programsOwnWrite;
        const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        preparingAllowed_ = false;
        if (rc != SQLITE_OK) fail(rc);
        return std::make_unique<Cursor>(*this, stmt);
    }
    void run(const char* sql) {
        if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            fail(sqlite3_extended_errcode(db_));
    }

    int changes() const override { return sqlite3_changes(db_); }
    qint64 lastInsertId() const override { return sqlite3_last_insert_rowid(db_); }
    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    void beginWrite() override {
        run("begin immediate");
        changesAtBegin_ = sqlite3_total_changes(db_);
    }
    void beginRead() override { run("begin"); }
    void commit() override { run("commit"); }
    void rollback() override { run("rollback"); }
    void savepoint(const QString& name) override { run(("savepoint " + name).toUtf8().constData()); }
    void releaseSavepoint(const QString& name) override { run(("release " + name).toUtf8().constData()); }
    void rollbackToSavepoint(const QString& name) override { run(("rollback to " + name).toUtf8().constData()); }

    engine::Counts counts() override {
        // The engine counts the rows this connection wrote; data_version moves
        // when another connection commits, schema_version when any connection
        // (this one included) changes a table's definition.
        auto pragma = [this](const char* sql) {
            sqlite3_stmt* stmt = nullptr;
            int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
            const qint64 value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
            sqlite3_finalize(stmt);
            if (rc != SQLITE_ROW) fail(rc);
            return value;
        };
        return {sqlite3_total_changes(db_), pragma("pragma data_version"), pragma("pragma schema_version")};
    }
    int rollbacks() const override { return rollbacks_; }
    bool nothingWrittenYet() const override { return sqlite3_total_changes(db_) == changesAtBegin_; }

    void copyCommitted(const QString& path) override;
    bool olderLayout() const override { return pageSize_ != kPageSize; }
    void copyInPresentLayout(const QString& path) override;
    void guard() override {
        guarded_ = true;
        sqlite3_set_authorizer(db_, &Connection::authorize, this);
    }
    TypedSql vet(const QString& jetSql, bool historyFile) override;
    void compact() override { run("vacuum"); }
    QString check(bool quick) override {
        // The quick check reads and decrypts every page in use, and a damaged
        // page fails its checksum; what it leaves out, comparing each index
        // with its table, made the full check four times as long on a large
        // book. One finding is enough.
        const std::unique_ptr<engine::Cursor> report =
            prepare(quick ? "pragma quick_check(1)" : "pragma integrity_check(1)", false);
        if (!report->step()) return "(no report)";
        return QString(report->text(0).toString());
    }

private:
    friend class Cursor;
    static int authorize(void* self, int action, const char* a, const char* b, const char*, const char* trigger) {
        // The program's own write, but not what a trigger someone put on its
        // table would do with its rights.
        if (static_cast<Connection*>(self)->preparingAllowed_ && !trigger) return SQLITE_OK;
        switch (action) {
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT: return SQLITE_OK;
        default: return onlyReads(action, a, b) ? SQLITE_OK : SQLITE_DENY;
        }
    }

    sqlite3* db_;
    QByteArray key_;
    int pageSize_;
    int rollbacks_ = 0;
    int changesAtBegin_ = 0;
    bool guarded_ = false;
    bool preparingAllowed_ = false;
};

void Cursor::bind(int index, const QVariant& v) {
    const int at = index + 1;
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt_, at);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int(stmt_, at, v.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: sqlite3_bind_int64(stmt_, at, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt_, at, v.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt_, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = storageText(v);
        sqlite3_bind_text(stmt_, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

bool Cursor::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // sqlite3_step reports the generic code; the extended one carries the cause.
    connection_.fail(sqlite3_extended_errcode(connection_.db_));
}

void Connection::copyCommitted(const QString& path) {
    // The journal is rolled back, never written ahead: with the write lock
    // held and nothing written, the file holds every committed page and no
    // other, and the cipher's pages copy as they are. The pages are read
    // through the engine's own handle on the file: opening the book a second
    // time and closing it again would let go of this process's locks on it.
    sqlite3_file* book = nullptr;
    const QString from = QString::fromUtf8(sqlite3_db_filename(db_, "main"));
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &book) != SQLITE_OK || !book || !book->pMethods)
        throw DbError(DbError::Kind::Other, QString("无法读取数据库文件 %1").arg(from));
    sqlite3_int64 size = 0;
    if (const int rc = book->pMethods->xFileSize(book, &size); rc != SQLITE_OK) fail(rc);
    QFile to(path);
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(DbError::Kind::Other, QString("无法建立文件 %1: %2").arg(path, to.errorString()));
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    QString failure;
    for (sqlite3_int64 at = 0; at < size && failure.isEmpty(); at += chunk.size()) {
        const int n = int(std::min<sqlite3_int64>(chunk.size(), size - at));
        if (book->pMethods->xRead(book, chunk.data(), n, at) != SQLITE_OK)
            failure = QString("读取数据库文件 %1 时出错").arg(from);
        else if (to.write(chunk.constData(), n) != n)
            failure = to.errorString();
    }
    if (failure.isEmpty() && !to.flush()) failure = to.errorString();
    if (!failure.isEmpty()) {
        to.close();
        to.remove();
        throw DbError(DbError::Kind::Other, QString("无法写入文件 %1: %2").arg(path, failure));
    }
}

void Connection::copyInPresentLayout(const QString& path) {
    // The book was opened without leave to make files, and what it attaches
    // is opened likewise: the new file is made here, empty, which the engine
    // takes for a new database.
    if (QFile made(path); !made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(DbError::Kind::Other, QString("无法建立文件 %1: %2").arg(path, made.errorString()));
    // The cipher's export writes every table, index and counter of the book
    // into the attached file, which takes the page size given for it before
    // its first page is written; the book is held against writers meanwhile.
    auto statement = [this](const char* sql, const QByteArray& first = {}, const QByteArray& second = {}) {
        const std::unique_ptr<engine::Cursor> cursor = prepare(QString::fromUtf8(sql), false);
        if (!first.isNull()) cursor->bind(0, first);
        if (!second.isNull()) cursor->bind(1, second);
        while (cursor->step()) {
        }
    };
    const QByteArray pageSize = QByteArray::number(kPageSize);
    statement("attach database ?1 as present key ?2", QFile::encodeName(path), key_);
    QString failure;
    try {
        statement(("pragma present.cipher_page_size = " + pageSize).constData());
        beginWrite();
        try {
            statement("select sqlcipher_export('present')");
            const std::unique_ptr<engine::Cursor> version = prepare("pragma main.user_version", false);
            version->step();
            statement(("pragma present.user_version = " + QByteArray::number(version->integer(0))).constData());
            // Every table holds as many rows as the book's.
            const std::unique_ptr<engine::Cursor> tables =
                prepare("select name from main.sqlite_master where type = 'table'", false);
            while (tables->step()) {
                const QString table = QString(tables->text(0).toString()).replace("\"", "\"\"");
                const std::unique_ptr<engine::Cursor> counts =
                    prepare(QString("select (select count(*) from main.\"%1\"), (select count(*) from present.\"%1\")")
                                .arg(table),
                            false);
                counts->step();
                if (counts->integer(0) != counts->integer(1))
                    throw DbError(DbError::Kind::Other, QString("表 %1 的记录数不符: %2, %3")
                                                            .arg(table)
                                                            .arg(counts->integer(0))
                                                            .arg(counts->integer(1)));
            }
            commit();
        } catch (const DbError&) {
            rollback();
            throw;
        }
    } catch (const DbError& e) {
        failure = e.message();
    }
    try {
        statement("detach database present");
    } catch (const DbError& e) {
        if (failure.isEmpty()) failure = e.message();
    }
    if (!failure.isEmpty()) {
        QFile::remove(path);
        QFile::remove(path + "-journal");
        throw DbError(DbError::Kind::Other, QString("无法改写数据库文件 %1: %2").arg(path, failure));
    }
}

TypedSql Connection::vet(const QString& jetSql, bool historyFile) {
    TypedSql typed;
    TypedWatch watch;
    // A history file's own writes (the work log, the operator's state) are
    // the program's, never a typed statement's.
    watch.historyFile = historyFile;
    sqlite3_set_authorizer(db_, &TypedWatch::authorize, &watch);
    const QByteArray sql = dialect().translate(jetSql).toUtf8();
    const char* end = sql.constData() + sql.size();
    const char* tail = end;
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, &tail);
    const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db_));
    const bool readOnly = rc == SQLITE_OK && stmt && sqlite3_stmt_readonly(stmt);
    const bool empty = rc == SQLITE_OK && !stmt;
    sqlite3_finalize(stmt);
    bool second = false;
    if (rc == SQLITE_OK && !empty) {
        watch.probingRest = true;
        stmt = nullptr;
        const int rest = sqlite3_prepare_v2(db_, tail, int(end - tail), &stmt, nullptr);
        second = rest != SQLITE_OK || stmt;
        sqlite3_finalize(stmt);
    }
    // A history file keeps its guard.
    if (guarded_) sqlite3_set_authorizer(db_, &Connection::authorize, this);
    else sqlite3_set_authorizer(db_, nullptr, nullptr);

    using Refusal = TypedSql::Refusal;
    if (watch.refusal != Refusal::None) typed.refusal = watch.refusal;
    else if (empty) typed.refusal = Refusal::Empty;
    else if (rc != SQLITE_OK) typed.refusal = Refusal::Invalid;
    else if (second) typed.refusal = Refusal::Several;
    // What writes without asking the authoriser while it is prepared (vacuum).
    else if (historyFile && !readOnly) typed.refusal = Refusal::HistoryWrite;
    typed.error = error;
    typed.readOnly = readOnly && watch.refusal == Refusal::None;
    typed.selects = watch.selects;
    typed.tablesRead = watch.tables;
    return typed;
}

// The book opened with pages of `pageSize` bytes and read for the first time
// (which is when the key and the page size are found right or wrong). On
// failure the handle is left for the caller to read the error from and close.
int openWithPageSize(const QString& path, const QByteArray& key, bool create, int busyTimeoutMs, int pageSize,
                     sqlite3** handle) {
    // A connection is only ever used by the thread that opened it, so the
    // engine need not lock it around every call (three calls a cell when
    // thousands of rows are read).
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), handle, flags, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(*handle, busyTimeoutMs);
    if (rc == SQLITE_OK && !key.isEmpty()) {
        rc = sqlite3_key(*handle, key.constData(), int(key.size()));
        // The page size comes after the key and before the first page is read.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(*handle, QString("pragma cipher_page_size = %1").arg(pageSize).toUtf8().constData(), nullptr,
                              nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(*handle, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace

std::unique_ptr<engine::Connection> open(const QString& path, const QByteArray& key, bool create, int busyTimeoutMs) {
    sqlite3* handle = nullptr;
    int pageSize = kPageSize;
    int rc = openWithPageSize(path, key, create, busyTimeoutMs, pageSize, &handle);
    // A page that fails its check when read at the present size may be one
    // of an older book's smaller pages. Should it fail at that size too, what
    // is told is the first failure.
    if (rc == SQLITE_NOTADB && !create && !key.isEmpty()) {
        sqlite3* older = nullptr;
        if (openWithPageSize(path, key, create, busyTimeoutMs, kOlderPageSize, &older) == SQLITE_OK) {
            sqlite3_close(handle);
            handle = older;
            pageSize = kOlderPageSize;
            rc = SQLITE_OK;
        } else {
            sqlite3_close(older);
        }
    }
    // Every page read from the file is decrypted, so a page the cache has let
    // go costs again: with the engine's 2 MB, the summaries' goods look-ups,
    // reads in an index's order and inserts into the large ledgers' indexes
    // decrypt the same pages over and over. 64 MB holds a large book's goods
    // and indexes; the cache grows only as far as pages are actually read.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, "pragma foreign_keys = off; pragma journal_mode = delete; pragma cache_size = -65536;",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) registerJetFunctions(handle);
    if (rc != SQLITE_OK) {
        DbError error = classify(rc, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(handle);
        if (error.kind() == DbError::Kind::NotADatabase)
            throw DbError(error.kind(), QString("数据库文件无法打开(文件已损坏或口令不符): %1").arg(path));
        throw error;
    }
    return std::make_unique<Connection>(handle, key, pageSize);
}

}  // namespace sqliteengine
