/*
 * Prepares Jet SQL on the database's connection and turns engine rows into Qt values. A Statement
 * takes its cursor out of the database's prepared_ cache under the same Jet SQL, or prepares one
 * from the dialect's translation, and its destructor puts it back while the same opening of the
 * file is current. start() resets the cursor, shows the values to the watcher and binds them by
 * engine position, and value() converts each column by its declared type. KeptStatement resolves
 * names to positions once and reuses one Statement.
 */
#include "database/statement.h"

#include "database/database.h"

#include <QDateTime>

#include <algorithm>

// The tests run in order and the first match wins: "DATETIME" is DateTime, "BIGINT" Integer,
// "FLOAT" Double, "VARCHAR(20)" Text. An empty declaration, as an expression column has, gives
// Unknown, which value() leaves unconverted.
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
    // Reads len digits starting at position from; a non-digit gives -1, which makes the date or
    // time invalid and so leaves the whole text unparsed.
    auto num = [&t](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            const int d = t[i].unicode() - '0';
            if (d < 0 || d > 9) return -1;
            v = v * 10 + d;
        }
        return v;
    };
    // Any other length gives an invalid QDateTime, and fromStorage then keeps the stored text as
    // it is.
    if (t.size() != 10 && t.size() != 19) return {};
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    const QTime time = t.size() == 19 ? QTime(num(11, 2), num(14, 2), num(17, 2)) : QTime(0, 0);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

QVariant fromStorage(const QVariant& stored, FieldType type) {
    // Null stays null whatever the type; Unknown passes through unchanged.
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

Statement::Statement(Database& db, const QString& jetSql, Unbound)
    : db_(db), jetSql_(jetSql), opening_(db.opening_) {
    if (!db.isOpen()) throw DbError(DbError::Kind::Other, "数据库没有打开");
    // A kept cursor is moved out of the cache and erased from it, so two live Statements never
    // share one; a second Statement for the same SQL made while the first lives prepares its own.
    // opening_ lets the destructor see whether the file was reopened meanwhile.
    if (auto kept = db.prepared_.find(jetSql); kept != db.prepared_.end()) {
        cursor_ = std::move(kept->second.cursor);
        parameters_ = std::move(kept->second.parameters);
        types_ = std::move(kept->second.types);
        db.prepared_.erase(kept);
    } else {
        engine::Connection& connection = db.connection();
        // The second argument is true only when the database is guarded and this exact Jet SQL is
        // among allowedWrites_.
        cursor_ = connection.prepare(connection.dialect().translate(jetSql),
                                     db.guarded_ && db.allowedWrites_.contains(jetSql));
        parameters_ = cursor_->parameterNames();
        const int columns = cursor_->columnCount();
        types_.reserve(columns);
        for (int i = 0; i < columns; ++i) types_.append(fieldTypeFromDeclaration(cursor_->declaredType(i)));
    }
}

template <typename ValueOf>
void Statement::start(ValueOf value) {
    // A kept statement is reset when it goes back to its connection; one run
    // again by its owner is reset here, whether its last run ended or failed.
    cursor_->reset();
    const int count = int(parameters_.size());
    if (db_.watcher_) {
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i) values.append(value(i));
        db_.watcher_(jetSql_, values);
    }
    for (int i = 0; i < count; ++i) cursor_->bind(i, value(i));
}

Statement::Statement(Database& db, const QString& jetSql, const Params& params) : Statement(db, jetSql, Unbound{}) {
    QHash<QString, QVariant> byName;
    // Keys are lowered to meet parameters_, so names match without case; a parameter with no value
    // throws before anything is bound, and given values the statement does not use are ignored.
    for (auto it = params.begin(); it != params.end(); ++it) byName.insert(it.key().toLower(), it.value());
    QVariantList values;
    values.reserve(parameters_.size());
    for (const QString& name : parameters_) {
        const auto found = byName.constFind(name);
        if (found == byName.constEnd()) throw DbError(DbError::Kind::Other, QString("参数 :%1 没有值").arg(name));
        values.append(*found);
    }
    start([&values](int i) -> const QVariant& { return values[i]; });
}

Statement::~Statement() {
    // The cursor is destroyed instead of kept when the file is closed or was reopened, or when the
    // cache already holds one for the same SQL.
    if (!cursor_) return;
    // Back into the cache when its connection is still the one it was made on.
    if (db_.isOpen() && db_.opening_ == opening_ && !db_.prepared_.contains(jetSql_)) {
        if (db_.prepared_.size() >= Database::kPreparedKept) {
            // Room for it: one kept statement goes (any; the hot ones come straight back).
            db_.prepared_.erase(db_.prepared_.begin());
        }
        cursor_->reset();
        db_.prepared_.emplace(jetSql_, Database::Prepared{std::move(cursor_), std::move(parameters_), std::move(types_)});
    }
}

bool Statement::next() { return cursor_->step(); }

int Statement::changes() const { return db_.connection().changes(); }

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
    // Nulls and blobs are returned as read; Unknown columns keep the engine's integer, real or
    // text.
    return types_[i] == FieldType::Unknown ? raw : fromStorage(raw, types_[i]);
}

KeptStatement::KeptStatement(Database& db, const QString& jetSql, const QStringList& params)
    : statement_(db, jetSql, Statement::Unbound{}), given_(params.size()) {
    // Example: params {"Qty", "code"} with engine parameters ["code", "qty"] gives order_ [1, 0].
    // Extra names in params are allowed and only counted in given_.
    for (const QString& name : statement_.parameters_) {
        const auto at = std::find_if(params.begin(), params.end(),
                                     [&name](const QString& p) { return p.compare(name, Qt::CaseInsensitive) == 0; });
        if (at == params.end()) throw DbError(DbError::Kind::Other, QString("参数 :%1 没有值").arg(name));
        order_.append(int(at - params.begin()));
    }
}

void KeptStatement::start(const QVariantList& values) {
    // A run must give one value per name given, whether the statement uses it or not.
    if (values.size() != given_)
        throw DbError(DbError::Kind::Other, QString("语句需要 %1 个值，给了 %2 个").arg(given_).arg(values.size()));
    statement_.start([this, &values](int i) -> const QVariant& { return values.at(order_[i]); });
}

int KeptStatement::exec(const QVariantList& values) {
    start(values);
    while (statement_.next()) {
    }
    return statement_.changes();
}

QVariantList KeptStatement::firstRow(const QVariantList& values) {
    start(values);
    QVariantList row;
    if (statement_.next())
        for (int i = 0; i < statement_.columnCount(); ++i) row.append(statement_.value(i));
    // Reset at once so the query does not stay open until the next run.
    statement_.cursor_->reset();
    return row;
}
