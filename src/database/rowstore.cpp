/*
 * Keeps a cursor's rows as raw byte blocks, one per row, each holding every column's eight-byte
 * value followed by its one-byte kind. Texts and other values live in the `texts_` and `others_`
 * lists, and a cell stores its index into them. `put` turns a `QVariant` into a cell. `appendFrom`
 * reads the engine's cursor directly and calls `put` only for pairs it does not handle itself.
 * `sharedText` keeps a small per-column hash table so that repeated texts read down a column share
 * one entry.
 */
#include "database/rowstore.h"

#include "database/statement.h"

#include <algorithm>
#include <bit>

// The recent-text table gets 256 empty slots per column, so any column below `columns` indexes
// inside it. Emptying `texts_` and `others_` drops every index the old rows held.
void RowStore::clear(int columns) {
    columns_ = columns;
    rows_.clear();
    texts_.clear();
    others_.clear();
    recentTexts_.assign(size_t(columns) * kRecentTexts, {});
}

// The copy starts with an empty recent-text table, so its first `appendFrom` reads share no texts
// with those already held.
std::unique_ptr<RowStore> RowStore::copy() const {
    auto out = std::make_unique<RowStore>();
    out->clear(columns_);
    // Nine bytes per column: for example, 50 columns give 400 value bytes plus 50 kind bytes, 450
    // in all.
    const size_t rowBytes = size_t(columns_) * (sizeof(quint64) + sizeof(Kind));
    out->rows_.reserve(rows_.size());
    for (const auto& row : rows_) {
        out->rows_.push_back(newRow());
        std::copy_n(row.get(), rowBytes, out->rows_.back().get());
    }
    out->texts_ = texts_;
    out->others_ = others_;
    return out;
}

std::unique_ptr<std::byte[]> RowStore::newRow() const {
    // Zeroed: every cell starts as Null.
    return std::make_unique<std::byte[]>(size_t(columns_) * (sizeof(quint64) + sizeof(Kind)));
}

// The slot is read by kind: numbers are the bits themselves, and Text and Other hold an index into
// `texts_` or `others_`.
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

// Only `LongLong` becomes `Integer`; a `QVariant` holding an `int`, a date or a blob goes to the
// Other branch.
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
        // Nullness is compared as well, because a null `QString` equals an empty one. Otherwise a
        // new entry is appended, and the earlier one stays in `texts_` until `clear`.
        if (kind == Kind::Text && texts_[qsizetype(v)] == text && texts_[qsizetype(v)].isNull() == text.isNull()) return;
        kind = Kind::Text;
        v = quint64(texts_.size());
        texts_.append(text);
        return;
    }
    default:
        // Type ids are compared first, so a value that equals the old one only by conversion to
        // another type is stored anew.
        if (kind == Kind::Other && others_[qsizetype(v)].typeId() == value.typeId() && others_[qsizetype(v)] == value)
            return;
        kind = Kind::Other;
        v = quint64(others_.size());
        others_.append(value);
    }
}

void RowStore::setRow(int row, const QVariantList& values) {
    // `QList::value` gives an invalid `QVariant` past the list's end, so a short list leaves its
    // last columns Null.
    for (int c = 0; c < columns_; ++c) put(row, c, values.value(c));
}

void RowStore::appendRow(const QVariantList& values) {
    rows_.push_back(newRow());
    setRow(rowCount() - 1, values);
}

// The texts and other values of the removed row stay in their lists; later rows shift down by one.
void RowStore::removeRow(int row) { rows_.erase(rows_.begin() + row); }

// The slot is column × 256 plus hash mod 256: column 2 with hash 1000 uses slot 2×256+232 = 744. A
// different text in the same slot replaces it there.
quint64 RowStore::sharedText(int column, const char* utf8, int size) {
    const auto hash = quint32(qHash(QByteArrayView(utf8, size)));
    RecentText& recent = recentTexts_[size_t(column) * kRecentTexts + hash % kRecentTexts];
    // Texts are compared only where their hashes agree: a column of codes,
    // all different, costs little more than reading them.
    if (recent.text != 0 && recent.hash == hash &&
        QAnyStringView::equal(QUtf8StringView(utf8, size), texts_[recent.text - 1]))
        return recent.text - 1;
    texts_.append(QString::fromUtf8(utf8, size));
    // The slot stores the new count, which is the new index plus one, so zero can mean an empty
    // slot.
    recent = {hash, quint32(texts_.size())};
    return recent.text - 1;
}

// The fresh row is zeroed, so a column that is skipped stays Null. Every other column is either
// set directly or passed through `put`, which on a Null cell always appends.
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
        // The cell is already Null in the zeroed row.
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
            // For example, an integer under a Text or DateTime declared type falls through to
            // `Statement::value`.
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
        // Blobs always take the conversion path and end up in `others_`.
        case engine::ValueKind::Blob: break;
        }
        put(r, c, statement.value(i));
    }
}
