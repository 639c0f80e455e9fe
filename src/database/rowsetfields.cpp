// A row set's fields: their names, lookups, calculated values, validators
// and the conversion of a value typed into one.
#include "database/rowset.h"

#include "database/numbercheck.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(fieldNames, "quorvel.fields")

}  // namespace

void reportUnknownField(const QString& where, const QString& name) {
    qCCritical(fieldNames).noquote() << QString("%1: no field \"%2\"").arg(where, name);
}

// Integer and date fields have their own messages. Every other type gets the refusal text of
// numbercheck.
QString unconvertibleText(FieldType type, const QString& text) {
    switch (type) {
    case FieldType::Integer: return QString("'%1' 不是有效的整数").arg(text);
    case FieldType::DateTime: return QString("'%1' 不是有效的日期").arg(text);
    default: return numbercheck::refusal(text);
    }
}

// Linear and case-insensitive, and the first match wins. A calculated or lookup field added under
// a data field's name is therefore never found by name.
int RowSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Unlike namedIndex, this reports on every call. unknownField_ is reset each time, so whatever a
// caller wrote into it before does not carry over.
RowSet::Field& RowSet::field(const QString& name) {
    const int i = fieldIndex(name);
    if (i >= 0) return fields_[i];
    reportUnknownField(description(), name);
    unknownField_ = Field();
    unknownField_.name = name;
    return unknownField_;
}

QString RowSet::description() const {
    // A query is shown as its text on one line, cut to 80 characters.
    if (givenRows_) return "row set of given rows (" + givenColumns_.join(", ") + ")";
    return "row set " + (table_.isEmpty() ? query_.simplified().left(80) : table_);
}

int RowSet::namedIndex(const QString& name) const {
    const int index = fieldIndex(name);
    // Before the first read no name is known yet; after it, each unknown one is told once.
    if (index < 0 && dataFieldCount_ > 0 && !reported_.contains(name.toLower())) {
        reported_.insert(name.toLower());
        reportUnknownField(description(), name);
    }
    return index;
}

// The names the window gave before the fields were read: lookups' keys and
// results, change handlers and validators.
void RowSet::checkNames() const {
    for (const Field& f : fields_)
        if (f.kind == FieldKind::Lookup) checkLookup(f);
    for (auto it = changeHandlers_.keyBegin(); it != changeHandlers_.keyEnd(); ++it) namedIndex(*it);
    for (auto it = validators_.keyBegin(); it != validators_.keyEnd(); ++it) namedIndex(*it);
}

void RowSet::checkLookup(const Field& lookup) const {
    namedIndex(lookup.keyField);
    // A lookup with no row set has nothing more to check, and its value is always Null.
    if (!lookup.lookupSet) return;
    lookup.lookupSet->namedIndex(lookup.lookupKey);
    lookup.lookupSet->namedIndex(lookup.lookupResult);
}

void RowSet::addCalculatedField(const QString& name, std::function<QVariant(const RowView&)> calculate) {
    Field f;
    f.name = name;
    f.caption = name;
    f.kind = FieldKind::Calculated;
    f.readOnly = true;
    f.calculate = std::move(calculate);
    fields_.append(f);
}

void RowSet::addLookupField(const QString& name, const QString& keyField, RowSet* lookupSet,
                            const QString& lookupKey, const QString& lookupResult) {
    Field f;
    f.name = name;
    f.caption = name;
    f.kind = FieldKind::Lookup;
    f.keyField = keyField;
    f.lookupSet = lookupSet;
    f.lookupKey = lookupKey;
    f.lookupResult = lookupResult;
    fields_.append(f);
    // Its names are checked now, but they are reported only if the fields are already read.
    // Otherwise checkNames tells them later.
    checkLookup(f);
    // The looked-up rows may change in their own window; forget the index then.
    auto forget = [this, lookupSet] { lookupIndex_.remove(lookupSet); };
    connect(lookupSet, &RowSet::reset, this, forget);
    connect(lookupSet, &RowSet::rowChanged, this, forget);
    connect(lookupSet, &RowSet::rowInserted, this, forget);
    connect(lookupSet, &RowSet::rowRemoved, this, forget);
}

void RowSet::setValidator(const QString& field, std::function<bool(const QVariant&)> validator) {
    namedIndex(field);
    // Kept under the lower-case name, so setValue finds it under the field's own name whatever
    // case the window used.
    validators_.insert(field.toLower(), std::move(validator));
}

bool RowSet::converts(const QString& field, const QVariant& value) const {
    const int index = namedIndex(field);
    return index >= 0 && convert(fields_[index], value).has_value();
}

void RowSet::onFieldChange(const QString& field, std::function<void()> handler) {
    namedIndex(field);
    changeHandlers_.insert(field.toLower(), std::move(handler));
}

QVariant RowSet::fieldValue(int stored, int field) const {
    const Field& f = fields_[field];
    switch (f.kind) {
    case FieldKind::Data:
        // Negative values are not rows: kBuffer reads the typed values, and kNoRow gives Null.
        if (stored >= 0) return storedValue(stored, field);
        return stored == kBuffer ? buffer_.value(field) : QVariant();
    // The calculation gets a view of the same row, so for a row being edited it sees the typed
    // values.
    case FieldKind::Calculated: return f.calculate ? f.calculate(RowView(this, stored)) : QVariant();
    case FieldKind::Lookup: {
        if (!f.lookupSet) return {};
        const int keyField = namedIndex(f.keyField);
        // The key field may itself be calculated or a lookup, and is read through the same row.
        const QVariant key = keyField < 0 ? QVariant() : fieldValue(stored, keyField);
        const int keyColumn = f.lookupSet->namedIndex(f.lookupKey);
        const int resultColumn = f.lookupSet->namedIndex(f.lookupResult);
        if (key.isNull() || keyColumn < 0 || resultColumn < 0) return {};
        auto found = lookupIndex_.find(f.lookupSet);
        if (found == lookupIndex_.end()) {
            QHash<QString, int> index;
            // Built once per looked-up set from its stored rows, ignoring its filter, sort and any
            // row it is editing. Keys are matched as lower-case text, so the key 7 finds "7". When
            // keys repeat, the later row wins: "A1" and "a1" both map to "a1" and give the second
            // row.
            for (int i = 0; i < f.lookupSet->storedCount(); ++i)
                index.insert(f.lookupSet->fieldValue(i, keyColumn).toString().toLower(), i);
            found = lookupIndex_.insert(f.lookupSet, index);
        }
        const int row = found->value(key.toString().toLower(), -1);
        return row < 0 ? QVariant() : f.lookupSet->fieldValue(row, resultColumn);
    }
    }
    return {};
}

int RowSet::storedAt(int position) const {
    if (position < 0 || position >= view_.size()) return kNoRow;
    // The current row reads from buffer_ while editing. This includes a row being inserted, whose
    // view slot holds -1.
    if (position == current_ && isEditing()) return kBuffer;
    return view_[position];
}

QVariant RowSet::value(const QString& field) const {
    const int index = namedIndex(field);
    return index < 0 ? QVariant() : fieldValue(storedAt(current_), index);
}

QVariant RowSet::valueAt(int position, int field) const { return fieldValue(storedAt(position), field); }

RowView RowSet::rowAt(int position) const { return RowView(this, storedAt(position)); }

// An empty set gives "0/0", because current_ is then -1.
QString RowSet::positionText() const {
    return QString("%1/%2").arg(current_ + 1).arg(recordCount());
}

std::optional<QVariant> RowSet::convert(const Field& f, const QVariant& value) const {
    // A Null is accepted by every type and stays Null.
    if (!value.isValid() || value.isNull()) return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    // Text is trimmed before it is parsed. For text fields the untrimmed value is kept.
    const QString text = isText ? value.toString().trimmed() : QString();
    bool ok = true;
    switch (f.type) {
    case FieldType::Integer: {
        // Blank text means Null, not a refusal. The same holds for Double and DateTime.
        if (isText && text.isEmpty()) return QVariant();
        const qlonglong v = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    case FieldType::Double: {
        if (isText && text.isEmpty()) return QVariant();
        // What is typed or read from a file is checked; what the program
        // computes from it is kept as computed.
        if (isText) {
            const std::optional<double> v = numbercheck::parse(text);
            return v ? std::optional<QVariant>(*v) : std::nullopt;
        }
        const double v = value.toDouble(&ok);
        return ok ? std::optional<QVariant>(v) : std::nullopt;
    }
    // Every value converts here, whatever toBool makes of it.
    case FieldType::Boolean: return QVariant(value.toBool());
    case FieldType::DateTime: {
        // A date becomes a date and time at midnight.
        if (value.typeId() == QMetaType::QDate) return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
        if (value.typeId() == QMetaType::QDateTime) return value;
        if (isText && text.isEmpty()) return QVariant();
        // Text must parse through fromStorage as a date and time; anything else is refused.
        const QVariant parsed = fromStorage(text, FieldType::DateTime);
        return parsed.typeId() == QMetaType::QDateTime ? std::optional<QVariant>(parsed) : std::nullopt;
    }
    case FieldType::Text: return QVariant(value.toString());
    case FieldType::Unknown: break;
    }
    // A field of unknown type takes the value unchanged.
    return value;
}
