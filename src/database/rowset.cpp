/*
 * RowSet reads rows from a table, a free query or rows handed in by the caller, keeps them in a
 * RowStore that may be shared, and shows them through view_, a list of stored row indexes that
 * filtering and sorting reorder without touching the store. Setters only record the source; open
 * and refresh call load, then takeColumns, then rebuildView, then set current_ and emit reset.
 * load reuses rows the database lends for the same SQL, parameters and change stamp, and ownRows
 * copies a shared store before it is changed. A detail set follows a master through setMaster,
 * taking the master's key values as parameters and refreshing when the master moves or saves.
 */
#include "database/rowset.h"

#include "database/schema.h"

#include <QCollator>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Null sorts first; numbers by value, dates by time, text without regard to
// case, as the Jet engine ordered them.
int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive = true) {
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    // The branch is chosen by the type of a alone and b is converted to it: a Int 2 against b
    // String "10" compares 2 with 10 and gives -1.
    switch (a.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        // Any other type compares as text, so "abc" and "ABC" give 0 unless caseInsensitive is
        // false.
        return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
}

}  // namespace

// ------------------------------------------------------------------ RowView

QVariant RowView::value(const QString& field) const {
    // An unknown field name gives a negative index and so a null value rather than a failure.
    const int index = set_->namedIndex(field);
    return index < 0 ? QVariant() : value(index);
}

// fieldValue takes a stored row index; sum passes kBuffer to it to read the row being edited.
QVariant RowView::value(int field) const { return set_->fieldValue(stored_, field); }

// ------------------------------------------------------------------- RowSet

RowSet::RowSet(Database& db, QObject* parent) : QObject(parent), db_(db) {}

// Only records the source and drops query and caller rows; nothing is read until open or refresh.
void RowSet::setTable(const QString& table, const QString& order, const QString& where) {
    table_ = table;
    order_ = order;
    where_ = where;
    query_.clear();
    givenRows_.reset();
    madeRows_ = nullptr;
}

// With table_ empty, sourceSql returns this text unchanged, with no where or order added.
void RowSet::setQuery(const QString& sql) {
    query_ = sql;
    table_.clear();
    givenRows_.reset();
    madeRows_ = nullptr;
}

void RowSet::setRows(const QStringList& columns, const QList<QVariantList>& rows) {
    madeRows_ = nullptr;
    showGiven(columns, rows);
}

// A negative count becomes 0 and a missing maker is replaced by one giving null; givenRows_
// becomes an empty list, so load stores no rows.
void RowSet::setRows(const QStringList& columns, int count, RowMaker value) {
    madeRows_ = value ? std::move(value) : [](int, int) { return QVariant(); };
    madeCount_ = std::max(0, count);
    showGiven(columns, {});
}

void RowSet::showGiven(const QStringList& columns, const QList<QVariantList>& rows) {
    table_.clear();
    query_.clear();
    givenColumns_ = columns;
    givenRows_ = rows;
    // On a closed set the columns and rows are only kept, and open reads them later; on an open
    // one any edit is cancelled and the view starts again at its first row.
    if (!isOpen()) return;
    cancel();
    load();
    rebuildView();
    current_ = view_.isEmpty() ? -1 : 0;
    emit reset();
    scrolled();
}

void RowSet::setMaster(RowSet* master, const QStringList& masterFields) {
    master_ = master;
    masterFields_ = masterFields;
    auto follow = [this] {
        if (!isOpen()) return;
        // A line being typed is saved before the lines of another header are
        // read; one the rules refuse (they said why) cannot stay with them.
        if (!endEditing()) cancel();
        takeMasterParams();
        refresh();
    };
    // Each move of the master cancels or saves the detail's edit, takes the new key values and
    // re-reads.
    connect(master, &RowSet::currentChanged, this, follow);
    // A new master row, once saved, has its details under the key it was
    // saved with, which need not be the one it was begun with (a document
    // renumbered because its number was taken meanwhile).
    connect(master, &RowSet::stateChanged, this, [this, follow] {
        // Acts only once the master is back in Browse, and re-reads at the first key field whose
        // value differs from the parameter in use.
        if (!isOpen() || master_->state() != State::Browse) return;
        const bool onRow = master_->position() >= 0;
        for (const QString& f : masterFields_)
            if (params_.value(f) != (onRow ? master_->value(f) : QVariant())) return follow();
    });
}

void RowSet::takeMasterParams() {
    // A master row not yet saved has no details in the book, whatever key it
    // carries: rows found under that key belong to another master row.
    const bool onRow = master_->position() >= 0 && master_->state() != State::Insert;
    for (const QString& f : masterFields_) setParam(f, onRow ? master_->value(f) : QVariant());
}

// The table name is bracketed and the where text is appended as given.
QString RowSet::selectSql(const QString& where) const {
    QString sql = QString("select * from [%1]").arg(table_);
    if (!where.isEmpty()) sql += " where " + where;
    return sql;
}

void RowSet::open() {
    if (isOpen()) return;
    // Master parameters are taken before load, so the first read already uses the master's key.
    if (master_) takeMasterParams();
    load();
    state_ = State::Browse;
    rebuildView();
    current_ = view_.isEmpty() ? -1 : 0;
    emit reset();
    emit stateChanged();
    scrolled();
}

void RowSet::close() {
    if (!isOpen()) return;
    // A fresh store is made rather than the old one cleared, since the old one may still be held
    // elsewhere.
    rows_ = std::make_shared<RowStore>();
    view_.clear();
    buffer_.clear();
    // Forgetting the last read makes unchangedSinceRead false until the next load.
    lastRead_.reset();
    current_ = -1;
    state_ = State::Inactive;
    emit reset();
    emit stateChanged();
}

QString RowSet::sourceSql() const {
    if (table_.isEmpty()) return query_;
    QString sql = selectSql(where_);
    // schema::indexColumns gives the columns for order_; when it gives none, order_ is split on
    // commas, so "Date,No" gives "order by Date,No".
    QStringList order = schema::indexColumns(table_, order_);
    if (order.isEmpty() && !order_.isEmpty()) order = order_.split(',', Qt::SkipEmptyParts);
    if (!order.isEmpty()) sql += " order by " + order.join(',');
    return sql;
}

bool RowSet::unchangedSinceRead() const {
    // Caller rows are never re-read; otherwise SQL, parameters and the database change stamp must
    // all match the last read.
    if (givenRows_) return true;
    return lastRead_ && lastRead_->sql == sourceSql() && lastRead_->params == params_ &&
           lastRead_->stamp == db_.changeStamp();
}

void RowSet::load() {
    if (givenRows_) {
        QList<QPair<QString, FieldType>> columns;
        // Caller rows carry no types, so every column is Text.
        for (const QString& name : std::as_const(givenColumns_)) columns.append({name, FieldType::Text});
        takeColumns(columns);
        rows_ = std::make_shared<RowStore>();
        rows_->clear(int(columns.size()));
        for (const QVariantList& row : std::as_const(*givenRows_)) rows_->appendRow(row);  // none when made
        lastRead_.reset();
        return;
    }
    const QString sql = sourceSql();
    // Taken before reading: a write that lands while the rows are read makes
    // the next re-read happen rather than go unseen.
    const Database::ChangeStamp stamp = db_.changeStamp();
    // Rows another set read under the same SQL, parameters and stamp are reused; otherwise the
    // statement runs and the result is lent for others.
    std::optional<Database::ReadRows> read = db_.rowsRead(sql, params_, stamp);
    if (!read) {
        Statement st(db_, sql, params_);
        read = Database::ReadRows{std::make_shared<RowStore>(), {}};
        for (int i = 0; i < st.columnCount(); ++i) read->columns.append({st.columnName(i), st.columnType(i)});
        read->rows->clear(int(read->columns.size()));
        while (st.next()) read->rows->appendFrom(st, 0);
        db_.lendRows(sql, params_, stamp, *read);
    }
    takeColumns(read->columns);
    rows_ = std::move(read->rows);
    lastRead_ = LastRead{sql, params_, stamp};
}

RowStore& RowSet::ownRows() {
    // The database stops lending this store, and another holder, such as a set with the same
    // query, keeps the unchanged copy.
    db_.forgetRows(rows_.get());
    if (rows_.use_count() > 1) rows_ = rows_->copy();
    return *rows_;
}

void RowSet::takeColumns(const QList<QPair<QString, FieldType>>& columns) {
    const int count = int(columns.size());
    // Data fields come first, the window's calculated and lookup fields after
    // them. Fields the window already set up (captions, formats) are kept
    // when the source gives the same columns again.
    bool sameColumns = dataFieldCount_ == count;
    // Column names match without regard to case.
    for (int i = 0; sameColumns && i < count; ++i)
        sameColumns = fields_[i].name.compare(columns[i].first, Qt::CaseInsensitive) == 0;
    if (!sameColumns) {
        // Only the old data fields are removed, so calculated and lookup fields stay after the new
        // ones.
        fields_.remove(0, dataFieldCount_);
        autoNumberField_ = -1;
        QList<Field> data;
        const schema::Table* t = table_.isEmpty() ? nullptr : schema::findTable(table_);
        for (int i = 0; i < count; ++i) {
            Field f;
            f.name = columns[i].first;
            f.type = columns[i].second;
            // A schema column of the same name gives the width, and an AutoNumber column becomes
            // read-only.
            if (t)
                for (const schema::Column& c : t->columns)
                    if (c.name.compare(f.name, Qt::CaseInsensitive) == 0) {
                        f.width = c.width;
                        f.autoNumber = c.type == schema::JetType::AutoNumber;
                        f.readOnly = f.autoNumber;
                    }
            if (f.autoNumber) autoNumberField_ = i;
            f.caption = f.name;
            data.append(f);
        }
        fields_ = data + fields_;
        dataFieldCount_ = count;
        keyFields_.clear();
        // Key fields are the AutoNumber first, then the columns of each unique index without
        // repeats: AutoNumber ID at 0 and a unique index on No at 2 give {0, 2}.
        if (autoNumberField_ >= 0 && autoNumberField_ < count) keyFields_.append(autoNumberField_);
        if (t)
            for (const schema::Index& index : t->indexes)
                if (index.unique)
                    for (const QString& column : index.columns)
                        if (const int k = fieldIndex(column); k >= 0 && !keyFields_.contains(k)) keyFields_.append(k);
        reported_.clear();
        checkNames();
    }
}

void RowSet::refresh() {
    if (!isOpen()) {
        open();
        return;
    }
    // Closed sets are opened instead; an edit the rules refuse stops the refresh.
    if (!endEditing()) return;  // a refused row stays with what was typed
    // Nothing read, and no signal sent, when source, parameters and stamp are unchanged.
    if (unchangedSinceRead()) return;
    // The row is found again by its key: the engine may have moved it.
    const QVariantList keep = current_ >= 0 && view_[current_] >= 0 ? keyOf(view_[current_]) : QVariantList();
    const int oldPosition = current_;
    load();
    rebuildView();
    // The old position is clamped first: position 7 with five rows left becomes 4, then the key
    // search may move it.
    current_ = view_.isEmpty() ? -1 : std::clamp(oldPosition, 0, int(view_.size()) - 1);
    if (!keep.isEmpty())
        for (int p = 0; p < view_.size(); ++p)
            if (keyOf(view_[p]) == keep) current_ = p;
    emit reset();
    scrolled();
}

void RowSet::rebuildView() {
    view_.clear();
    // Rows are kept in stored order when the filter accepts them; a missing filter keeps all.
    view_.reserve(storedCount());
    for (int i = 0; i < storedCount(); ++i)
        if (!filter_ || filter_(RowView(this, i))) view_.append(i);
    if (sortKeys_.isEmpty()) return;
    // Sort keys are taken out of the rows once, so the comparisons of a large
    // list stay cheap. Text sorts as Chinese readers order it (by pinyin,
    // then Latin letters without regard to case), numbers by value, empty first.
    struct Key {
        bool null = true;
        double number = 0;
        std::optional<QCollatorSortKey> text;
    };
    // Built once and shared by all sets, as the locale never changes.
    static const QCollator chinese = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    QList<QList<Key>> keys;
    for (const auto& [field, ascending] : sortKeys_) {
        // Sized by storedCount and indexed by stored row, so the comparator can use view_ entries
        // directly.
        QList<Key> column(storedCount());
        for (int i : view_) {
            const QVariant v = storedValue(i, field);
            Key& k = column[i];
            k.null = v.isNull();
            if (k.null) continue;
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::Bool: k.number = v.toDouble(); break;
            // Dates become seconds so they compare as numbers.
            case QMetaType::QDateTime: k.number = double(v.toDateTime().toSecsSinceEpoch()); break;
            default: k.text = chinese.sortKey(v.toString());
            }
        }
        keys.append(std::move(column));
    }
    auto before = [&](int a, int b) {
        for (int s = 0; s < sortKeys_.size(); ++s) {
            const Key& x = keys[s][a];
            const Key& y = keys[s][b];
            int c = 0;
            // Null sorts before any value; numbers compare before text, and text only when both
            // keys hold one.
            if (x.null || y.null) c = x.null == y.null ? 0 : (x.null ? -1 : 1);
            else if (x.number != y.number) c = x.number < y.number ? -1 : 1;
            else if (x.text && y.text) c = x.text->compare(*y.text);
            // A descending key reverses the result of the first key that differs.
            if (c != 0) return sortKeys_[s].second ? c < 0 : c > 0;
        }
        return false;
    };
    // Rows the source already gave in this order (a title click on the
    // column the table is read by) need only be checked.
    if (!std::is_sorted(view_.begin(), view_.end(), before)) std::stable_sort(view_.begin(), view_.end(), before);
}

bool RowSet::locate(const QStringList& fieldNames, const QVariantList& values, LocateOptions options) {
    QList<int> indexes;
    for (const QString& name : fieldNames) {
        const int i = namedIndex(name);
        // An unknown field name fails without moving.
        if (i < 0) return false;
        indexes.append(i);
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int p = 0; p < view_.size(); ++p) {
        const RowView row = rowAt(p);
        bool match = true;
        for (int k = 0; k < indexes.size() && match; ++k) {
            const QVariant v = row.value(indexes[k]);
            const QVariant& wanted = values.value(k);
            // Null matches only null.
            if (v.isNull() || wanted.isNull()) match = v.isNull() && wanted.isNull();
            else if (options.partialKey) match = v.toString().startsWith(wanted.toString(), cs);
            else if (v.typeId() == QMetaType::QString) match = v.toString().compare(wanted.toString(), cs) == 0;
            else match = compareValues(v, wanted) == 0;
        }
        // The first matching row in view order is taken, and moveTo's result is returned.
        if (match) return moveTo(p);
    }
    return false;
}

bool RowSet::setSort(const QString& sortText) {
    // "Name desc, Date" gives keys (Name, descending) and (Date, ascending); only data fields can
    // sort.
    QList<QPair<int, bool>> keys;
    for (const QString& part : sortText.split(',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(' ');
        const int index = namedIndex(words.value(0));
        if (index < 0 || fields_[index].kind != FieldKind::Data) return false;
        const QString direction = words.value(1).toUpper();
        if (!direction.isEmpty() && direction != "ASC" && direction != "DESC") return false;
        keys.append({index, direction != "DESC"});
    }
    // All of the text is checked before the edit is ended, so bad text changes nothing.
    if (!endEditing()) return false;
    sortKeys_ = keys;
    sortText_ = sortText;
    // The current stored row is kept and found again at its new position after the sort.
    const qint64 keep = current_ >= 0 ? view_[current_] : -1;
    rebuildView();
    current_ = keep < 0 ? (view_.isEmpty() ? -1 : 0) : int(view_.indexOf(int(keep)));
    emit reset();
    emit currentChanged(current_);
    return true;
}

void RowSet::setFilter(std::function<bool(const RowView&)> predicate) {
    // Unlike sorting, an edit in progress is dropped, not saved.
    if (isEditing()) cancel();
    filter_ = std::move(predicate);
    if (!isOpen()) return;
    rebuildView();
    current_ = view_.isEmpty() ? -1 : 0;
    emit reset();
    scrolled();
}

bool RowSet::setFilterText(const QString& text) {
    if (text.trimmed().isEmpty()) {
        clearFilter();
        return true;
    }
    // field = 'text with '' for an apostrophe' | field = number, joined by "and"
    static const QRegularExpression term(R"(^\s*(\w+)\s*=\s*(?:'((?:[^']|'')*)'|(-?\d+(?:\.\d+)?))\s*(?:and\b|$))",
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    QList<QPair<QString, QVariant>> terms;
    QString rest = text;
    while (!rest.trimmed().isEmpty()) {
        const auto m = term.match(rest);
        if (!m.hasMatch()) return false;
        // An unknown field rejects the whole text and leaves the filter as it was.
        if (namedIndex(m.captured(1)) < 0) return false;
        terms.append({m.captured(1), m.capturedStart(2) >= 0 ? QVariant(m.captured(2).replace("''", "'"))
                                                              : QVariant(m.captured(3).toDouble())});
        rest = rest.mid(m.capturedEnd());
    }
    setFilter([terms](const RowView& row) {
        for (const auto& [field, wanted] : terms) {
            const QVariant v = row.value(field);
            // Comparison follows the row's type: Int 3 equals 3.0, text ignores case, and a null
            // field never matches.
            if (v.isNull() || compareValues(v, wanted) != 0) return false;
        }
        return true;
    });
    return true;
}

// Builds a term setFilterText accepts, doubling apostrophes: O'Brien becomes 'O''Brien'.
QString RowSet::filterText(const QString& field, const QString& value) {
    return field + "='" + QString(value).replace("'", "''") + "'";
}

double RowSet::sum(const QString& field, bool visibleOnly) const {
    const int index = namedIndex(field);
    if (index < 0) return 0;
    // -2 matches no stored row, so the buffer is read only for the row being edited.
    const int editing = isEditing() && current_ >= 0 ? view_[current_] : -2;
    double total = 0;
    auto add = [&](int stored) {
        // Negative view entries and the row being edited are read from the edit buffer, so unsaved
        // typing counts.
        total += fieldValue(stored == editing || stored < 0 ? kBuffer : stored, index).toDouble();
    };
    if (visibleOnly) {
        for (int stored : view_) add(stored);
    } else {
        for (int stored = 0; stored < storedCount(); ++stored) add(stored);
        // A row being inserted is not stored yet, so it is added once through the buffer.
        if (state_ == State::Insert) add(-1);
    }
    return total;
}

QVariantList RowSet::keyOf(int stored) const {
    QVariantList key;
    // Reads stored values, not the buffer; with no key fields the list is empty and refresh does
    // not search.
    for (int k : keyFields_) key.append(rows_->value(stored, k));
    return key;
}
