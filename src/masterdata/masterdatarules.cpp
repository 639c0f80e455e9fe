/*
 * Shared save, delete and error rules for master-data cursors. A code must be non-blank, and code
 * and name must be free of control characters. Deleting needs a confirmation, and database write
 * errors become user messages. installCodeTableRules and installPartyRules assign these as hooks
 * on a RowSet. Each check stops at the first failure, shows one message and, when a focusField
 * callback is given, names the field to correct.
 */
#include "masterdata/masterdatarules.h"

#include "database/rowset.h"
#include "shell/prompter.h"

#include <algorithm>

namespace masterdata {
namespace {

bool codeGiven(RowSet& rows, const QString& codeField, Prompter& prompter) {
    // Blanks are trimmed first, so a code of only spaces counts as missing.
    if (!rows.value(codeField).toString().trimmed().isEmpty()) return true;
    prompter.message(kEmptyCode);
    return false;
}

bool hasControlCharacter(const QString& text) {
    // Tests the Unicode category Other_Control for each character; one such character anywhere is
    // enough.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

std::function<void(const DbError&)> writeErrorMessages(Prompter& prompter) {
    return [&prompter](const DbError& error) {
        // A duplicate key is tested first, so it gets the fixed message even when it is also
        // reported as another kind of error.
        if (error.isDuplicateKey()) prompter.message("关键字(编码)不能重复!");
        else if (error.kind() == DbError::Kind::Conflict) prompter.message(error.message());
        else prompter.message(Prompter::lines("记录不能保存！", error.message()));
    };
}

std::function<bool()> deleteQuestion(Prompter& prompter) {
    return [&prompter] { return prompter.confirm("是否要删除当前记录？"); };
}

void nullsToZero(RowSet& rows, std::initializer_list<const char*> fields) {
    for (const char* f : fields)
        if (rows.value(f).isNull()) rows.setValue(f, 0);
}

bool plainText(RowSet& rows, const QString& field, const char* message, Prompter& prompter,
               const std::function<void(const QString&)>& focusField) {
    if (!hasControlCharacter(rows.value(field).toString())) return true;
    prompter.message(message);
    if (focusField) focusField(field);
    return false;
}

bool codeAndNameValid(RowSet& rows, const QString& codeField, const QString& nameField, Prompter& prompter,
                      const std::function<void(const QString&)>& focusField) {
    // The empty-code case names the code field itself, because codeGiven has no focus callback.
    if (!codeGiven(rows, codeField, prompter)) {
        if (focusField) focusField(codeField);
        return false;
    }
    // With &&, the name is checked only when the code passes, so at most one control-character
    // message is shown.
    return plainText(rows, codeField, kControlInCode, prompter, focusField) &&
           plainText(rows, nameField, kControlInName, prompter, focusField);
}

void installCodeTableRules(RowSet& rows, Prompter& prompter, std::function<void(const QString&)> focusField) {
    // The callback is captured by value and the row set and prompter by reference, so both of
    // these must outlive the hook.
    rows.hooks.beforePost = [&rows, &prompter, focusField] {
        return codeAndNameValid(rows, "Bm", "Mc", prompter, focusField);
    };
    rows.hooks.beforeDelete = deleteQuestion(prompter);
    rows.hooks.onWriteError = writeErrorMessages(prompter);
}

void installPartyRules(RowSet& parties, Prompter& prompter, std::function<void(const QString&)> focusField) {
    installCodeTableRules(parties, prompter, focusField);
    parties.hooks.afterInsert = [&parties] {
        // The six balance fields start at 0 on every new supplier or customer row.
        for (const char* f : {"ncye", "jyje", "byjf", "bydf", "bnjf", "bndf"}) parties.setValue(f, 0);
    };
    // Replaces the beforePost that installCodeTableRules just set with the same check plus zeroing
    // Null balances. The zeroing happens only when the check passes.
    parties.hooks.beforePost = [&parties, &prompter, focusField] {
        if (!codeAndNameValid(parties, "Bm", "Mc", prompter, focusField)) return false;
        nullsToZero(parties, {"ncye", "jyje", "bnjf", "bndf", "byjf", "bydf"});
        return true;
    };
}

}  // namespace masterdata
