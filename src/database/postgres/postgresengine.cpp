#include "database/postgres/postgresengine.h"

#include "database/engineerrors.h"
#include "database/jetdialect.h"
#include "database/postgres/postgresdialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <libpq-fe.h>

#include <atomic>
#include <vector>

namespace postgresengine {
namespace {

// The server's type numbers the program converts by (pg_type's fixed ones).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kFloat4 = 700,
    kFloat8 = 701,
    kTimestamp = 1114,
    kNumeric = 1700,
};

// Every write transaction of a book takes this lock as it begins (see
// Connection::beginWrite); advisory locks belong to one database, so books on
// one server do not wait for each other.
constexpr qint64 kBookWriterLock = 0x51756f7276656cLL;

QString serverText(const char* text) { return QString::fromUtf8(text).trimmed(); }

// A failed statement as a DbError, by the class the server gives it (its
// SQLSTATE), in the words the embedded engine's failures get.
DbError classify(const PGresult* result, const QString& fallback) {
    const QString state = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    const QString message = result ? serverText(PQresultErrorMessage(result)) : fallback;
    auto explained = [&message](const QString& chinese) { return chinese + "\n" + message; };
    if (state == "23505") return DbError(DbError::Kind::DuplicateKey, message);
    if (state == "23514") {
        const QString constraint = serverText(PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME));
        if (auto refused = engineerrors::namedCheck(constraint, message)) return *refused;
    }
    if (state == "22001") return DbError(DbError::Kind::TooLong, explained("数据太长。"));
    if (state == "22003") return DbError(DbError::Kind::OutOfRange, explained("数值超出范围。"));
    // A serialisation failure, a deadlock, a lock not had in time.
    if (state == "40001" || state == "40P01" || state == "55P03") return engineerrors::locked(message);
    if (state == "25006") return DbError(DbError::Kind::Refused, explained("历史数据只能查询，不能修改。"));
    if (state == "53100") return DbError(DbError::Kind::Other, explained("服务器磁盘已满，数据没有写入。"));
    if (state.startsWith("08") || state.isEmpty())
        return DbError(DbError::Kind::Other, explained("与数据库服务器的连接中断。"));
    return DbError(DbError::Kind::Other, message);
}

// Values travel as text; the server reads each by the type its place in the
// statement gives it. Yes/No go as 1 and 0, which both its numbers and its
// Yes/No read.
QByteArray parameterText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float: return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return v.toDate().toString("yyyy-MM-dd 00:00:00").toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
    case QMetaType::QByteArray: return "\\x" + v.toByteArray().toHex();
    default: return v.toString().toUtf8();
    }
}

class Connection;

class Cursor : public engine::Cursor {
public:
    Cursor(Connection& connection, QByteArray name, QStringList parameters, PGresult* description);
    ~Cursor() override;

    QStringList parameterNames() const override { return parameters_; }
    void bind(int index, const QVariant& v) override {
        values_[index] = v.isNull() || !v.isValid() ? QByteArray() : parameterText(v);
        null_[index] = v.isNull() || !v.isValid();
    }
    bool step() override;
    void reset() override {
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
    }
    int columnCount() const override { return int(columns_.size()); }
    QString columnName(int i) const override { return columns_[i].name; }
    QString declaredType(int i) const override { return columns_[i].declared; }
    engine::ValueKind kind(int i) const override {
        if (PQgetisnull(result_, row_, i)) return engine::ValueKind::Null;
        return columns_[i].kind;
    }
    qint64 integer(int i) const override {
        const char* v = PQgetvalue(result_, row_, i);
        if (columns_[i].type == kBool) return *v == 't' ? 1 : 0;
        return QByteArray::fromRawData(v, PQgetlength(result_, row_, i)).toLongLong();
    }
    double real(int i) const override {
        return QByteArray::fromRawData(PQgetvalue(result_, row_, i), PQgetlength(result_, row_, i)).toDouble();
    }
    QUtf8StringView text(int i) const override {
        return QUtf8StringView(PQgetvalue(result_, row_, i), PQgetlength(result_, row_, i));
    }
    QByteArray blob(int i) const override {
        size_t length = 0;
        unsigned char* bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, i)), &length);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return out;
    }

private:
    struct Column {
        QString name;
        QString declared;  // a table's column's type as the data layer converts it; empty for an expression
        Oid type;
        engine::ValueKind kind;
    };
    Connection& connection_;
    QByteArray name_;
    QStringList parameters_;
    std::vector<Column> columns_;
    std::vector<QByteArray> values_;
    std::vector<bool> null_;
    PGresult* result_ = nullptr;
    int row_ = -1;
};

class Connection : public engine::Connection {
public:
    explicit Connection(PGconn* conn) : conn_(conn) {}
    ~Connection() override { PQfinish(conn_); }

    PGconn* handle() const { return conn_; }

    // Runs a statement of the engine's own; returns its result, which the
    // caller clears.
    PGresult* run(const QString& sql) {
        PGresult* result = PQexec(conn_, sql.toUtf8().constData());
        check(result);
        return result;
    }
    void runOnly(const QString& sql) { PQclear(run(sql)); }
    QString value(const QString& sql) {
        PGresult* result = run(sql);
        const QString v = PQntuples(result) > 0 ? QString::fromUtf8(PQgetvalue(result, 0, 0)) : QString();
        PQclear(result);
        return v;
    }
    // Throws, and clears it, when a result is a failure.
    void check(PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return;
        const DbError error = classify(result, serverText(PQerrorMessage(conn_)));
        PQclear(result);
        throw error;
    }
    // What a statement that ran did: the rows it wrote, a table definition it changed.
    void ran(const PGresult* result) {
        const QByteArray status = PQcmdStatus(const_cast<PGresult*>(result));
        if (status.startsWith("INSERT") || status.startsWith("UPDATE") || status.startsWith("DELETE")) {
            changes_ = QByteArray(PQcmdTuples(const_cast<PGresult*>(result))).toInt();
            ownChanges_ += changes_;
        } else if (status.startsWith("CREATE") || status.startsWith("ALTER") || status.startsWith("DROP")) {
            ++schemaChanges_;
        }
    }

    const engine::Dialect& dialect() const override {
        static const Dialect dialect;
        return dialect;
    }

    std::unique_ptr<engine::Cursor> prepare(const QString& sql, bool programsOwnWrite) override {
        QStringList names;
        const QByteArray text = numberedParameters(sql, names).toUtf8();
        static std::atomic<quint64> statements = 0;
        const QByteArray name = "q" + QByteArray::number(++statements);
        check(PQprepare(conn_, name.constData(), text.constData(), int(names.size()), nullptr));
        PGresult* description = PQdescribePrepared(conn_, name.constData());
        check(description);
        return std::make_unique<Cursor>(*this, name, names, description);
    }
    int changes() const override { return changes_; }
    qint64 lastInsertId() const override {
        // The number the last insert drew for its autonumber column; asked in
        // a savepoint of its own so that a session that drew none yet leaves
        // the transaction it asks in usable.
        auto& self = const_cast<Connection&>(*this);
        const bool inside = inTransaction();
        try {
            if (inside) self.runOnly("savepoint last_insert");
            const qint64 id = self.value("select lastval()").toLongLong();
            if (inside) self.runOnly("release last_insert");
            return id;
        } catch (const DbError&) {
            if (inside) self.runOnly("rollback to last_insert; release last_insert");
            return 0;
        }
    }

    bool inTransaction() const override {
        const PGTransactionStatusType s = PQtransactionStatus(conn_);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }

    // The book's writers take one lock, for the book, as they begin, and
    // wait for each other there, as on the file book: a posting reads the
    // goods' stock and average cost and writes them back, and with the
    // writers one after another it finds exactly what the one before it left,
    // whichever workstation that was. Serialisable transactions would let
    // two postings run side by side only to fail one of them at its commit,
    // to be retried from the start by whoever began it; a window cannot
    // retry what the user typed. Read committed: each statement sees what
    // the writer before committed, the lock being had before the first read.
    void beginWrite() override {
        runOnly("begin isolation level read committed");
        try {
            runOnly(QString("select pg_advisory_xact_lock(%1)").arg(kBookWriterLock));
        } catch (const DbError&) {
            PQclear(PQexec(conn_, "rollback"));
            throw;
        }
        changesAtBegin_ = ownChanges_;
        schemaAtBegin_ = schemaChanges_;
    }
    void beginRead() override { runOnly("begin isolation level repeatable read"); }
    void commit() override {
        // A transaction a failed statement ended is rolled back by "commit",
        // which says so only in its status.
        PGresult* result = run("commit");
        const bool rolledBack = QByteArray(PQcmdStatus(result)) == "ROLLBACK";
        PQclear(result);
        if (rolledBack) {
            ++rollbacks_;
            throw DbError(DbError::Kind::Other, "事务中有语句失败，全部修改已撤销。");
        }
    }
    void rollback() override {
        ++rollbacks_;
        runOnly("rollback");
    }
    void savepoint(const QString& name) override { runOnly("savepoint " + name); }
    void releaseSavepoint(const QString& name) override { runOnly("release savepoint " + name); }
    void rollbackToSavepoint(const QString& name) override {
        ++rollbacks_;
        runOnly("rollback to savepoint " + name);
    }

    engine::Counts counts() override {
        // The server's current snapshot names the newest transaction begun
        // and those still running anywhere on it: another workstation's
        // commit either began after the last stamp (the newest moves) or was
        // running then (it leaves the running ones). Other books' writers
        // move it too, which costs a re-read and nothing else.
        qint64 others = 0;
        try {
            others = qint64(qHash(value("select pg_current_snapshot()::text"), 0));
        } catch (const DbError&) {
            // A transaction a failed statement spoilt: nothing it read holds.
            static std::atomic<qint64> never = 0;
            others = --never;
        }
        return {ownChanges_, others, schemaChanges_};
    }
    int rollbacks() const override { return rollbacks_; }
    bool nothingWrittenYet() const override {
        return ownChanges_ == changesAtBegin_ && schemaChanges_ == schemaAtBegin_;
    }

    void copyCommitted(const QString&) override {
        throw DbError(DbError::Kind::Other, "服务器上的账套还不能复制月份数据。");
    }
    void guard() override {
        // Every transaction of the session only reads; the server refuses
        // any write, whatever its spelling.
        runOnly("set default_transaction_read_only = on");
    }
    TypedSql vet(const QString& jetSql, bool historyFile) override;
    void compact() override { runOnly("vacuum analyze"); }
    QString check(bool) override {
        // The server keeps its own files whole; what can be asked from here
        // is whether the book answers and holds its tables.
        return value("select count(*) from pg_tables where schemaname = current_schema() and tablename = 'system'") == "1"
                   ? QString("ok")
                   : QString("账套中没有系统表");
    }

private:
    PGconn* conn_;
    int changes_ = 0;
    qint64 ownChanges_ = 0;
    qint64 schemaChanges_ = 0;
    qint64 changesAtBegin_ = 0;
    qint64 schemaAtBegin_ = 0;
    int rollbacks_ = 0;
};

Cursor::Cursor(Connection& connection, QByteArray name, QStringList parameters, PGresult* description)
    : connection_(connection), name_(std::move(name)), parameters_(std::move(parameters)) {
    values_.resize(parameters_.size());
    null_.assign(parameters_.size(), true);
    const int n = PQnfields(description);
    columns_.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Oid type = PQftype(description, i);
        engine::ValueKind kind = engine::ValueKind::Text;
        QString declared = "TEXT";
        switch (type) {
        case kBool: kind = engine::ValueKind::Integer; declared = "BOOLEAN"; break;
        case kInt2:
        case kInt4:
        case kInt8: kind = engine::ValueKind::Integer; declared = "INTEGER"; break;
        case kFloat4:
        case kFloat8:
        case kNumeric: kind = engine::ValueKind::Real; declared = "REAL"; break;
        case kTimestamp: declared = "DATETIME"; break;
        case kBytea: kind = engine::ValueKind::Blob; declared = "BLOB"; break;
        default: break;
        }
        // An expression's value goes to the windows as the engine gave it, as on the file book.
        if (PQftable(description, i) == InvalidOid) declared.clear();
        columns_.push_back({QString::fromUtf8(PQfname(description, i)), declared, type, kind});
    }
    PQclear(description);
}

Cursor::~Cursor() {
    PQclear(result_);
    // A connection that is gone took its statements with it.
    if (PQstatus(connection_.handle()) == CONNECTION_OK)
        PQclear(PQexec(connection_.handle(), ("deallocate " + name_).constData()));
}

bool Cursor::step() {
    if (!result_) {
        std::vector<const char*> values(values_.size());
        for (size_t i = 0; i < values_.size(); ++i) values[i] = null_[i] ? nullptr : values_[i].constData();
        PGresult* result = PQexecPrepared(connection_.handle(), name_.constData(), int(values.size()), values.data(),
                                          nullptr, nullptr, 0);
        connection_.check(result);
        connection_.ran(result);
        result_ = result;
        row_ = -1;
    }
    if (row_ + 1 >= PQntuples(result_)) return false;
    ++row_;
    return true;
}

// ------------------------------------------------------------ typed SQL

QString firstWords(const QString& sql, int count) {
    static const QRegularExpression comments(R"(--[^\n]*|/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption);
    QString plain = sql;
    plain.remove(comments);
    return plain.simplified().section(' ', 0, count - 1).toLower();
}

TypedSql Connection::vet(const QString& jetSql, bool historyFile) {
    using Refusal = TypedSql::Refusal;
    TypedSql typed;
    const QStringList statements = splitJetStatements(jetSql);
    if (statements.isEmpty()) {
        typed.refusal = Refusal::Empty;
        return typed;
    }
    if (statements.size() > 1) {
        typed.refusal = Refusal::Several;
        return typed;
    }
    const QString sql = dialect().translate(statements.first());
    const QString first = firstWords(sql, 1), two = firstWords(sql, 2);
    static const QSet<QString> transaction{"begin", "start", "commit", "end", "rollback", "abort", "savepoint", "release"};
    static const QSet<QString> settings{"set", "reset", "alter system", "alter database", "alter role", "alter user",
                                        "create role", "create user", "drop role", "drop user", "grant", "revoke",
                                        "security label"};
    if (transaction.contains(first) || two == "prepare transaction" || two == "commit prepared")
        typed.refusal = Refusal::Transaction;
    else if (first == "load" || two == "create extension" || two == "alter extension" || two == "create language" ||
             first == "do")
        typed.refusal = Refusal::Extension;
    else if (settings.contains(first) || settings.contains(two))
        typed.refusal = Refusal::Settings;
    else if (first == "copy")
        typed.refusal = Refusal::LocksOut;  // reads and writes the server's own files
    if (!typed.allowed()) return typed;

    // Parsed and planned by the server, run not at all.
    PGresult* parsed = PQprepare(conn_, "", sql.toUtf8().constData(), 0, nullptr);
    const bool ok = PQresultStatus(parsed) == PGRES_COMMAND_OK;
    if (!ok) {
        typed.refusal = Refusal::Invalid;
        typed.error = serverText(PQresultErrorMessage(parsed));
    }
    PQclear(parsed);
    if (!ok) return typed;

    static const QRegularExpression writes(R"(\b(insert|update|delete|merge|into|for\s+(update|share))\b)",
                                           QRegularExpression::CaseInsensitiveOption);
    const bool query = first == "select" || first == "with" || first == "values" || first == "table";
    typed.readOnly = query && !writes.match(sql).hasMatch();
    if (historyFile && !typed.readOnly) typed.refusal = Refusal::HistoryWrite;
    static const QRegularExpression select(R"(\bselect\b)", QRegularExpression::CaseInsensitiveOption);
    typed.selects = int(sql.count(select));
    if (typed.readOnly && !inTransaction()) {
        // The plan names every table the query reads, however it was spelt.
        try {
            const QString plan = value("explain (format json, costs off) " + sql);
            static const QRegularExpression relation(R"re("Relation Name": "([^"]+)")re");
            for (auto m = relation.globalMatch(plan); m.hasNext();) {
                const QString table = m.next().captured(1).toLower();
                if (!typed.tablesRead.contains(table)) typed.tablesRead.append(table);
            }
        } catch (const DbError&) {
            // Planned once already; a second look that fails tells nothing more.
        }
    }
    return typed;
}

}  // namespace

bool isConnectionString(const QString& name) {
    static const QRegularExpression keyword(R"(^\s*[A-Za-z_]+\s*=)");
    return name.startsWith("postgresql://") || name.startsWith("postgres://") || keyword.match(name).hasMatch();
}

std::unique_ptr<engine::Connection> open(const QString& connectionString, int lockTimeoutMs, bool create) {
    PGconn* conn = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = serverText(PQerrorMessage(conn));
        PQfinish(conn);
        throw DbError(DbError::Kind::Other, "无法连接数据库服务器。\n" + message);
    }
    // The server's notices (an index already there, a cascade) are its own business.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    auto connection = std::make_unique<Connection>(conn);
    // Jet's functions shadow the server's built-in ones of the same name
    // (Round rounds halves to even): the book's schema comes first.
    connection->runOnly(QString("set client_encoding = 'UTF8'; set datestyle = 'ISO, YMD'; set intervalstyle = 'postgres';"
                                " set lock_timeout = %1; set search_path = \"$user\", public, pg_catalog")
                            .arg(lockTimeoutMs));
    if (create) {
        if (connection->value("select count(*) from pg_tables where schemaname = current_schema()") != "0")
            throw DbError(DbError::Kind::Other, "这个数据库中已经有数据表，不能在这里建立新账套。");
        connection->runOnly("begin");
        connection->runOnly("create extension if not exists citext");
        connection->runOnly(jetFunctionDefinitions());
        connection->runOnly("commit");
    }
    return connection;
}

}  // namespace postgresengine
