// The engine interface: what the data layer asks of a database engine. The
// embedded encrypted file is one engine (database/sqlite/); a server can be
// another. Nothing outside an engine's own folder knows which one it talks to.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <QVariant>

#include <memory>
#include <stdexcept>

// Named statement parameters, written ":name" in the SQL; names are matched
// without regard to case, as the Jet provider did.
using Params = QHash<QString, QVariant>;

// The one error type of the data layer. Its message is what the windows show
// after "记录不能保存！": for the engine's common failures a Chinese sentence
// followed by the engine's own text. A duplicate key is told apart because
// that case gets a message of its own.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        DuplicateKey,
        TooLong,     // text longer than its column
        OutOfRange,  // a number the column's type cannot hold
        NotADatabase,  // damaged, or not a book of this system, or keyed differently
        Conflict,  // the row was changed or deleted by another workstation since it was read
        Locked,    // another program holds the book longer than the connection waits
        Refused,   // the book refused it: a month's history file is only looked at
        Other
    };
    DbError(Kind kind, const QString& message, const QString& column = {});
    Kind kind() const { return kind_; }
    bool isDuplicateKey() const { return kind_ == Kind::DuplicateKey; }
    QString message() const { return message_; }
    // The column a text too long or a number out of range was meant for; empty otherwise.
    QString column() const { return column_; }

private:
    Kind kind_;
    QString message_;
    QString column_;
};

// How a column's value is converted between the engine and Qt. Derived from
// the declared type the schema writes (see schema.cpp).
enum class FieldType { Unknown, Text, Integer, Double, Boolean, DateTime };

// What the one gate for typed SQL found (see Database::vet).
struct TypedSql {
    enum class Refusal {
        None,
        Empty,        // nothing but blanks and comments
        Invalid,      // the first statement does not parse; error says why
        Several,      // more than one statement
        LocksOut,     // the key or the cipher's settings, attaching or detaching a file
        Extension,    // loading code into the engine
        Transaction,  // transactions are the system's own
        Settings,     // a setting given a value: the journal, locking, the schema's protection
        HistoryWrite  // a month's history file is only looked at
    };
    static constexpr const char* kSeveral = "一次只能执行一条SQL语句，请逐条执行!";
    static constexpr const char* kLocksOut =
        "此语句会更改数据库口令或附加、分离数据库，所有操作员都将无法再打开系统数据库，不能执行!";
    static constexpr const char* kExtension = "不能在此加载扩展模块，不能执行!";
    static constexpr const char* kTransaction = "事务由系统自行处理，不能在此开始、提交或回滚事务!";
    static constexpr const char* kSettings = "此语句会更改数据库的设置，影响所有工作站，不能在此执行!";
    static constexpr const char* kHistoryWrite = "历史数据只能查询，不能修改!";

    Refusal refusal = Refusal::None;
    QString error;          // the engine's message when Invalid
    bool readOnly = false;  // reads and calls functions only, and the engine agrees it writes nothing
    int selects = 0;        // SELECTs: sub-selects and the parts of a compound each count
    QStringList tablesRead; // lower case, each once
    bool allowed() const { return refusal == Refusal::None; }
    // What to tell of a refusal; empty for Empty and Invalid, which each
    // caller tells in its own words.
    QString message() const;
};

namespace engine {

// The SQL an engine speaks, made from the Jet dialect the system writes.
class Dialect {
public:
    virtual ~Dialect() = default;
    // The Jet dialect (date literals, True/False, Jet's operators, functions
    // and type names) as this engine reads it.
    virtual QString translate(const QString& jetSql) const = 0;
    // A condition true when `column` holds what `value` holds, Null included.
    virtual QString sameValue(const QString& column, const QString& value) const = 0;
    // The same for dates: equal moments, whatever form each was written in.
    virtual QString sameMoment(const QString& column, const QString& value) const = 0;
};

enum class ValueKind : quint8 { Null, Integer, Real, Text, Blob };

// A prepared statement: its :parameters bound, stepped row by row, its
// current row's columns read in the engine's own kinds.
class Cursor {
public:
    virtual ~Cursor() = default;
    // The parameters' names in the order they are bound, lower case, without the colon.
    virtual QStringList parameterNames() const = 0;
    virtual void bind(int index, const QVariant& value) = 0;
    // The next row; false when there is none. A failure throws DbError.
    virtual bool step() = 0;
    // Ready to run again, with the values bound or new ones.
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QString declaredType(int column) const = 0;  // empty for an expression
    virtual ValueKind kind(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QUtf8StringView text(int column) const = 0;  // valid until the next step
    virtual QByteArray blob(int column) const = 0;
};

// Where a book stands, as the engine counts it: equal counts mean nothing
// was written in between.
struct Counts {
    qint64 ownChanges = 0;     // rows this connection wrote
    qint64 othersVersion = 0;  // moves when another connection commits
    qint64 schemaVersion = 0;  // moves when a table's definition changes
    bool operator==(const Counts&) const = default;
};

// One connection to one book.
class Connection {
public:
    virtual ~Connection() = default;
    virtual const Dialect& dialect() const = 0;
    // Prepares a statement already in the engine's SQL. `programsOwnWrite`:
    // one of the writes a guarded book lets through (see guard).
    virtual std::unique_ptr<Cursor> prepare(const QString& sql, bool programsOwnWrite = false) = 0;
    virtual int changes() const = 0;  // rows the last statement changed
    virtual qint64 lastInsertId() const = 0;

    virtual bool inTransaction() const = 0;
    // A transaction that holds the write lock from its beginning, waiting for
    // another writer as long as the engine waits; Locked when it still cannot.
    virtual void beginWrite() = 0;
    // A transaction whose reads all see the book as it stood at the first of them.
    virtual void beginRead() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const QString& name) = 0;
    virtual void releaseSavepoint(const QString& name) = 0;
    virtual void rollbackToSavepoint(const QString& name) = 0;

    // ---- capabilities: what differs in kind between engines

    // The change stamp's counts. Cheap: asked on every re-read.
    virtual Counts counts() = 0;
    // How often a rollback undid this connection's writes.
    virtual int rollbacks() const = 0;
    // Whether the open write transaction has written nothing yet.
    virtual bool nothingWrittenYet() const = 0;
    // The book as last committed, into a new file that opens with the same
    // key (see Database::copyCommitted).
    virtual void copyCommitted(const QString& path) = 0;
    // Whether the book's file is laid out as the engine no longer makes
    // books (though it still reads them); such a book is rewritten once.
    virtual bool olderLayout() const { return false; }
    // The book as last committed, rewritten as the engine makes books now,
    // into a new file that opens with the same key; every table keeps its rows.
    virtual void copyInPresentLayout(const QString& path) {
        throw DbError(DbError::Kind::Other, QString("无法改写数据库文件 %1").arg(path));
    }
    // From now on only reading is allowed, and the writes prepared as the
    // program's own.
    virtual void guard() = 0;
    // The one gate for typed SQL; `historyFile`: the book is only looked at.
    virtual TypedSql vet(const QString& jetSql, bool historyFile) = 0;
    // Rewrites the book compactly, in place, under its own key.
    virtual void compact() = 0;
    // "ok" when the engine's own check finds nothing, else its first finding.
    // `quick` leaves out what needs no page read to be found (indexes against tables).
    virtual QString check(bool quick) = 0;
};

}  // namespace engine
