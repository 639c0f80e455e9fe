// A row set's edit states: browsing, editing a row, inserting one; moving,
// posting, cancelling and removing.
#include "database/rowset.h"

// Looks the name up through namedIndex, so an unknown name is reported once. It refuses outside
// editing, and for calculated and lookup fields, which have no slot in buffer_. The value is
// converted first and the validator sees the converted value, not the typed one. Only a value that
// really differs marks the row modified, emits rowChanged and runs the change handler.
bool RowSet::setValue(const QString& fieldName, const QVariant& value) {
    const int index = namedIndex(fieldName);
    if (!isEditing() || index < 0 || fields_[index].kind != FieldKind::Data) return false;
    const std::optional<QVariant> converted = convert(fields_[index], value);
    if (!converted) return false;
    const auto validator = validators_.constFind(fields_[index].name.toLower());
    if (validator != validators_.constEnd() && !(*validator)(*converted)) return false;
    // Both the value and its nullness must match, so replacing a value with a Null that compares
    // equal to it still counts as a change.
    if (buffer_[index] == *converted && buffer_[index].isNull() == converted->isNull()) return true;
    buffer_[index] = *converted;
    modified_ = true;
    emit rowChanged(current_);
    const auto handler = changeHandlers_.constFind(fields_[index].name.toLower());
    // The handler runs after buffer_ holds the new value, so a handler reading value() sees what
    // was just set.
    if (handler != changeHandlers_.constEnd()) (*handler)();
    return true;
}

void RowSet::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

void RowSet::scrolled() {
    emit currentChanged(current_);
    if (hooks.afterScroll) hooks.afterScroll();
}

bool RowSet::moveTo(int position) {
    if (!isOpen() || position < 0 || position >= recordCount()) return false;
    if (position == current_) return true;
    // A row with something typed into it is posted and an untouched one is dropped. If the post is
    // refused, the cursor stays where it was.
    if (!endEditing()) return false;
    current_ = position;
    scrolled();
    return true;
}

bool RowSet::edit() {
    if (state_ == State::Edit || state_ == State::Insert) return true;
    if (state_ != State::Browse || current_ < 0 || table_.isEmpty() || readOnly_) return false;
    if (hooks.beforeEdit && !hooks.beforeEdit()) return false;
    // From here on, reads of the current row come from buffer_ (storedAt gives kBuffer) until post
    // or cancel.
    buffer_ = rows_->row(view_[current_]);
    modified_ = false;
    setState(State::Edit);
    return true;
}

bool RowSet::append() { return startInsert(int(view_.size())); }

// On an empty set current_ is -1, so the new row goes to position 0.
bool RowSet::insert() { return startInsert(std::max(current_, 0)); }

bool RowSet::startInsert(int position) {
    if (!isOpen() || table_.isEmpty() || readOnly_) return false;
    if (!endEditing()) return false;
    if (hooks.beforeInsert && !hooks.beforeInsert()) return false;
    position = std::min(position, int(view_.size()));
    // Only the data fields get slots, all Null. Calculated and lookup values are computed from
    // these slots when read.
    buffer_ = QVariantList(dataFieldCount_);
    // -1 marks the view slot of the unsaved row. While inserting, storedAt gives kBuffer for it,
    // so this slot is never used as a stored index.
    view_.insert(position, -1);
    current_ = position;
    setState(State::Insert);
    emit rowInserted(position);
    // New-row defaults come first, then the row counts as the current one
    // (so a rule that remembers the previous row's values still sees them).
    if (hooks.afterInsert) hooks.afterInsert();
    // Cleared after afterInsert, so defaults it set through setValue leave an untouched new row to
    // be dropped by endEditing.
    modified_ = false;
    scrolled();
    return true;
}

bool RowSet::endEditing() {
    if (!isEditing()) return true;
    if (!modified_) {
        cancel();
        return true;
    }
    return post();
}

bool RowSet::post() {
    // Nothing to save. True when browsing, false when the set is closed.
    if (!isEditing()) return state_ == State::Browse;
    if (hooks.beforePost && !hooks.beforePost()) return false;
    try {
        if (hooks.beforeWrite) {
            // The hook and the row's write share one transaction. A DbError from either leaves
            // before commit.
            Database::Transaction unit(db_);
            hooks.beforeWrite();
            writeRow();
            unit.commit();
        } else {
            writeRow();
        }
    } catch (const DbError& error) {
        // Rethrown or handed over, the state stays Edit or Insert with buffer_ intact, so what was
        // typed is kept.
        if (!hooks.onWriteError) throw;
        hooks.onWriteError(error);
        return false;
    }
    modified_ = false;
    setState(State::Browse);
    emit rowChanged(current_);
    if (hooks.afterPost) hooks.afterPost();
    return true;
}

void RowSet::cancel() {
    modified_ = false;
    // An edited row just returns to its stored values, because reads stop using buffer_ once the
    // state is Browse.
    if (state_ == State::Edit) {
        setState(State::Browse);
        emit rowChanged(current_);
    } else if (state_ == State::Insert) {
        const int removed = current_;
        emit rowAboutToBeRemoved(removed);
        view_.remove(removed);
        // The row that took its place becomes current, or the last one. Example: cancelling a new
        // row at position 3 of 4 leaves 3 rows, and current becomes min(3, 2) = 2.
        current_ = view_.isEmpty() ? -1 : std::min(removed, int(view_.size()) - 1);
        setState(State::Browse);
        emit rowRemoved(removed);
        scrolled();
    }
}

bool RowSet::remove() {
    // A row not yet saved has nothing in the database to delete.
    if (state_ == State::Insert) {
        cancel();
        return true;
    }
    if (!isEditing() && state_ != State::Browse) return false;
    if (current_ < 0 || table_.isEmpty() || readOnly_) return false;
    // Asked first: a No keeps what was typed into the row as well as the row.
    if (hooks.beforeDelete && !hooks.beforeDelete()) return false;
    // Done only after beforeDelete, so a refusal keeps the typed values too.
    if (state_ == State::Edit) cancel();
    const int stored = view_[current_];
    try {
        Params params;
        // No extra columns are passed, so the row is named by its keys alone, or by every column
        // when the table has none.
        const QString where = rowCondition(stored, {}, params);
        execOnOneRow(QString("delete from [%1] where %2").arg(table_, where), params);
    } catch (const DbError& error) {
        if (!hooks.onWriteError) throw;
        hooks.onWriteError(error);
        return false;
    }
    emit rowAboutToBeRemoved(current_);
    // ownRows gives this cursor rows of its own before one is taken out.
    ownRows().removeRow(stored);
    const int removed = current_;
    view_.remove(removed);
    // Stored indexes after the removed one shift down by one. Example: after deleting stored row
    // 4, view entries 5 and 7 become 4 and 6.
    for (int& v : view_)
        if (v > stored) --v;
    current_ = view_.isEmpty() ? -1 : std::min(removed, int(view_.size()) - 1);
    emit rowRemoved(removed);
    if (hooks.afterDelete) hooks.afterDelete();
    scrolled();
    return true;
}
