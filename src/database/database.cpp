#include "database/database.h"

#include "database/sqlite/sqliteengine.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <bit>

DbError::DbError(Kind kind, const QString& message, const QString& column)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message), column_(column) {}

FieldType fieldTypeFromDeclaration(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    if (t.isEmpty()) return FieldType::Unknown;
    if (t.startsWith("BOOL")) return FieldType::Boolean;
    if (t.startsWith("DATE")) return FieldType::DateTime;
    if (t.contains("INT")) return FieldType::Integer;
    if (t.contains("REAL") || t.contains("DOUB") || t.contains("FLOA")) return FieldType::Double;
    return FieldType::Text;
}

// Dates are stored as "yyyy-MM-dd HH:mm:ss" (or just the date). Ledgers hold
// many of them, so they are read by position rather than by a format parser.
static QDateTime parseStoredDateTime(const QString& t) {
    auto num = [&t](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            const int d = t[i].unicode() - '0';
            if (d < 0 || d > 9) return -1;
            v = v * 10 + d;
        }
        return v;
    };
    if (t.size() != 10 && t.size() != 19) return {};
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    const QTime time = t.size() == 19 ? QTime(num(11, 2), num(14, 2), num(17, 2)) : QTime(0, 0);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

QVariant fromStorage(const QVariant& stored, FieldType type) {
    if (stored.isNull()) return QVariant();
    switch (type) {
    case FieldType::Boolean: return stored.toLongLong() != 0;
    case FieldType::DateTime: {
        const QDateTime dt = parseStoredDateTime(stored.toString());
        return dt.isValid() ? QVariant(dt) : stored;
    }
    case FieldType::Double: return stored.toDouble();
    case FieldType::Integer: return stored.toLongLong();
    case FieldType::Text: return stored.toString();
    case FieldType::Unknown: break;
    }
    return stored;
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, const QString& jetSql, const Params& params)
    : db_(db), jetSql_(jetSql), opening_(db.opening_) {
    if (!db.isOpen()) throw DbError(DbError::Kind::Other, "数据库没有打开");
    if (auto kept = db.prepared_.find(jetSql); kept != db.prepared_.end()) {
        cursor_ = std::move(kept->second.cursor);
        types_ = std::move(kept->second.types);
        db.prepared_.erase(kept);
    } else {
        engine::Connection& connection = db.connection();
        cursor_ = connection.prepare(connection.dialect().translate(jetSql),
                                     db.guarded_ && db.allowedWrites_.contains(jetSql));
        const int columns = cursor_->columnCount();
        types_.reserve(columns);
        for (int i = 0; i < columns; ++i) types_.append(fieldTypeFromDeclaration(cursor_->declaredType(i)));
    }

    QHash<QString, QVariant> byName;
    for (auto it = params.begin(); it != params.end(); ++it) byName.insert(it.key().toLower(), it.value());
    const QStringList names = cursor_->parameterNames();
    for (int i = 0; i < names.size(); ++i) {
        const auto found = byName.constFind(names[i]);
        if (found == byName.constEnd()) {
            cursor_.reset();
            throw DbError(DbError::Kind::Other, QString("参数 :%1 没有值").arg(names[i]));
        }
        cursor_->bind(i, *found);
    }
}

Statement::~Statement() {
    if (!cursor_) return;
    // Back into the cache when its connection is still the one it was made on.
    if (db_.isOpen() && db_.opening_ == opening_ && !db_.prepared_.contains(jetSql_)) {
        if (db_.prepared_.size() >= Database::kPreparedKept) {
            // Room for it: one kept statement goes (any; the hot ones come straight back).
            db_.prepared_.erase(db_.prepared_.begin());
        }
        cursor_->reset();
        db_.prepared_.emplace(jetSql_, Database::Prepared{std::move(cursor_), std::move(types_)});
    }
}

bool Statement::next() { return cursor_->step(); }

int Statement::columnCount() const { return int(types_.size()); }

QString Statement::columnName(int i) const { return cursor_->columnName(i); }

FieldType Statement::columnType(int i) const { return types_[i]; }

QVariant Statement::value(int i) const {
    QVariant raw;
    switch (cursor_->kind(i)) {
    case engine::ValueKind::Null: return QVariant();
    case engine::ValueKind::Integer: raw = qlonglong(cursor_->integer(i)); break;
    case engine::ValueKind::Real: raw = cursor_->real(i); break;
    case engine::ValueKind::Blob: return cursor_->blob(i);
    case engine::ValueKind::Text: raw = cursor_->text(i).toString(); break;
    }
    return types_[i] == FieldType::Unknown ? raw : fromStorage(raw, types_[i]);
}

// ---------------------------------------------------------------- Database

Database::~Database() { close(); }

engine::Connection& Database::connection() const {
    if (!connection_) throw DbError(DbError::Kind::Other, "数据库没有打开");
    return *connection_;
}

const engine::Dialect& Database::dialect() const { return connection().dialect(); }

void Database::open(const QString& path, const QByteArray& key) { openFile(path, key, true); }

void Database::create(const QString& path, const QByteArray& key) {
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Other, QString("数据库文件已经存在: %1").arg(path));
    openFile(path, key, false);
}

void Database::openFile(const QString& path, const QByteArray& key, bool mustExist) {
    close();
    const QFileInfo file(path);
    if (mustExist && !file.isFile())
        throw DbError(DbError::Kind::Other, QString("找不到数据库文件: %1").arg(path));
    // The engine takes an empty file for a new, empty database; a book that
    // lost its contents must not open as one.
    if (mustExist && file.size() == 0)
        throw DbError(DbError::Kind::NotADatabase, QString("数据库文件已损坏(文件长度为零): %1").arg(path));
    connection_ = sqliteengine::open(path, key, !mustExist, kBusyTimeoutMs);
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
    connection_.reset();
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

void Database::compact() { connection().compact(); }

QString Database::check(bool quick) { return connection().check(quick); }

std::unique_ptr<engine::Cursor> Database::preparePlain(const QString& jetSql) {
    return connection().prepare(dialect().translate(jetSql));
}

Database::ChangeStamp Database::changeStamp() const {
    if (!connection_) return {};
    return {opening_, connection_->counts(), connection_->rollbacks()};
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

// ---------------------------------------------------------------- RowStore

void RowStore::clear(int columns) {
    columns_ = columns;
    rows_.clear();
    texts_.clear();
    others_.clear();
    recentTexts_.assign(size_t(columns) * kRecentTexts, {});
}

std::unique_ptr<std::byte[]> RowStore::newRow() const {
    // Zeroed: every cell starts as Null.
    return std::make_unique<std::byte[]>(size_t(columns_) * (sizeof(quint64) + sizeof(Kind)));
}

QVariant RowStore::value(int row, int column) const {
    const quint64 v = values(row)[column];
    switch (kinds(row)[column]) {
    case Kind::Null: return QVariant();
    case Kind::Integer: return qlonglong(v);
    case Kind::Double: return std::bit_cast<double>(v);
    case Kind::Bool: return v != 0;
    case Kind::Text: return texts_[qsizetype(v)];
    case Kind::Other: return others_[qsizetype(v)];
    }
    return QVariant();
}

QVariantList RowStore::row(int row) const {
    QVariantList out;
    out.reserve(columns_);
    for (int c = 0; c < columns_; ++c) out.append(value(row, c));
    return out;
}

void RowStore::put(int row, int column, const QVariant& value) {
    quint64& v = values(row)[column];
    Kind& kind = kinds(row)[column];
    switch (value.typeId()) {
    case QMetaType::UnknownType: kind = Kind::Null; return;
    case QMetaType::LongLong:
        kind = Kind::Integer;
        v = quint64(value.toLongLong());
        return;
    case QMetaType::Double:
        kind = Kind::Double;
        v = std::bit_cast<quint64>(value.toDouble());
        return;
    case QMetaType::Bool:
        kind = Kind::Bool;
        v = value.toBool();
        return;
    case QMetaType::QString: {
        // A row saved again keeps the texts it had rather than adding copies.
        const QString text = value.toString();
        if (kind == Kind::Text && texts_[qsizetype(v)] == text && texts_[qsizetype(v)].isNull() == text.isNull()) return;
        kind = Kind::Text;
        v = quint64(texts_.size());
        texts_.append(text);
        return;
    }
    default:
        if (kind == Kind::Other && others_[qsizetype(v)].typeId() == value.typeId() && others_[qsizetype(v)] == value)
            return;
        kind = Kind::Other;
        v = quint64(others_.size());
        others_.append(value);
    }
}

void RowStore::setRow(int row, const QVariantList& values) {
    for (int c = 0; c < columns_; ++c) put(row, c, values.value(c));
}

void RowStore::appendRow(const QVariantList& values) {
    rows_.push_back(newRow());
    setRow(rowCount() - 1, values);
}

void RowStore::removeRow(int row) { rows_.erase(rows_.begin() + row); }

quint64 RowStore::sharedText(int column, const char* utf8, int size) {
    const auto hash = quint32(qHash(QByteArrayView(utf8, size)));
    RecentText& recent = recentTexts_[size_t(column) * kRecentTexts + hash % kRecentTexts];
    // Texts are compared only where their hashes agree: a column of codes,
    // all different, costs little more than reading them.
    if (recent.text != 0 && recent.hash == hash &&
        QAnyStringView::equal(QUtf8StringView(utf8, size), texts_[recent.text - 1]))
        return recent.text - 1;
    texts_.append(QString::fromUtf8(utf8, size));
    recent = {hash, quint32(texts_.size())};
    return recent.text - 1;
}

void RowStore::appendFrom(const Statement& statement, int first) {
    rows_.push_back(newRow());
    const int r = rowCount() - 1;
    quint64* v = values(r);
    Kind* kind = kinds(r);
    const engine::Cursor& cursor = *statement.cursor_;
    // The usual pairs of declared type and stored value are taken as they
    // stand; any other goes through Statement::value's conversion.
    for (int c = 0; c < columns_; ++c) {
        const int i = first + c;
        const FieldType type = statement.types_[i];
        switch (cursor.kind(i)) {
        case engine::ValueKind::Null: continue;
        case engine::ValueKind::Integer:
            if (type == FieldType::Integer || type == FieldType::Unknown) {
                kind[c] = Kind::Integer;
                v[c] = quint64(cursor.integer(i));
                continue;
            }
            if (type == FieldType::Double) {
                kind[c] = Kind::Double;
                v[c] = std::bit_cast<quint64>(double(cursor.integer(i)));
                continue;
            }
            if (type == FieldType::Boolean) {
                kind[c] = Kind::Bool;
                v[c] = cursor.integer(i) != 0;
                continue;
            }
            break;
        case engine::ValueKind::Real:
            if (type == FieldType::Double || type == FieldType::Unknown) {
                kind[c] = Kind::Double;
                v[c] = std::bit_cast<quint64>(cursor.real(i));
                continue;
            }
            break;
        case engine::ValueKind::Text:
            if (type == FieldType::Text || type == FieldType::Unknown) {
                kind[c] = Kind::Text;
                const QUtf8StringView text = cursor.text(i);
                v[c] = sharedText(c, text.data(), int(text.size()));
                continue;
            }
            break;
        case engine::ValueKind::Blob: break;
        }
        put(r, c, statement.value(i));
    }
}
