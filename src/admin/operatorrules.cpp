/*
 * Business rules for the operator row set, installed as its hooks. Edit and delete refuse the
 * chief's row. A new row starts with all sixteen rights off. A save requires name, login name and
 * password, refuses control characters, checks the length of a freshly typed password, strips R16
 * from anyone but the chief, rewrites opright and replaces a typed password with its hash.
 * passwordTyped_ tells a typed password from a stored hash. typePassword sets it, and a save or
 * the row leaving edit clears it.
 */
#include "admin/operatorrules.h"

#include "database/passwordhash.h"
#include "database/rowset.h"
#include "masterdata/masterdatarules.h"
#include "shell/prompter.h"

OperatorRules::OperatorRules(RowSet& operators, Prompter& prompter) : rows_(operators), prompter_(prompter) {
    rows_.hooks.beforeEdit = [this] { return beforeEdit(); };
    rows_.hooks.beforePost = [this] { return beforePost(); };
    rows_.hooks.beforeDelete = [this] { return beforeDelete(); };
    rows_.hooks.afterInsert = [this] {
        // R1 to R16 all start as false, so a new operator has no rights until they are ticked.
        for (int r = 1; r <= 16; ++r) rows_.setValue(QString("R%1").arg(r), false);
    };
    rows_.hooks.onWriteError = masterdata::writeErrorMessages(prompter);
    // Saved or dropped: what was typed is gone from the row.
    QObject::connect(&rows_, &RowSet::stateChanged, &rows_, [this] {
        // Any state change that leaves the row out of edit, whether saved or cancelled, forgets
        // that a password was typed.
        if (!rows_.isEditing()) passwordTyped_ = false;
    });
}

QString OperatorRules::rightsText(const RowView& row) {
    QString text;
    // One character per right, in order R1 to R16. With only R1 and R16 set the text is
    // 1000000000000001.
    for (int r = 1; r <= 16; ++r) text += row.value(QString("R%1").arg(r)).toBool() ? '1' : '0';
    return text;
}

bool OperatorRules::beforeEdit() {
    if (rows_.value("logname").toString() != kChief) return true;
    prompter_.message(kChiefProtected);
    return false;
}

bool OperatorRules::beforeDelete() {
    if (rows_.value("logname").toString() == kChief) {
        prompter_.message(kChiefProtected);
        return false;
    }
    return prompter_.question("是否要删除此操作员?");
}

bool OperatorRules::typePassword(const QString& password) {
    // When beforeEdit refuses the chief's row, false is returned before anything is marked as
    // typed.
    if (!rows_.edit()) return false;
    passwordTyped_ = true;
    return rows_.setValue("pwd", password);
}

bool OperatorRules::beforePost() {
    auto blank = [this](const char* field) { return rows_.value(field).toString().trimmed().isEmpty(); };
    if (blank("name")) {
        prompter_.message("姓名必须设置，不能为空!");
        return false;
    }
    if (blank("logname")) {
        prompter_.message("登录名必须设置,不能为空!");
        return false;
    }
    if (blank("pwd")) {
        prompter_.message("初始口令必须设置,不能为空!");
        return false;
    }
    if (!masterdata::plainText(rows_, "logname", "登录名中不能有控制字符!", prompter_) ||
        !masterdata::plainText(rows_, "name", "姓名中不能有控制字符!", prompter_))
        return false;
    // Only a password typed now is looked at: a stored one is its hash.
    if (const QString refusal = passwords::lengthRefusal(rows_.value("pwd").toString());
        passwordTyped_ && !refusal.isEmpty()) {
        prompter_.message(refusal);
        return false;
    }
    // This case does not refuse the save. R16 is turned off after the message and the save goes
    // on.
    if (rows_.value("logname").toString() != kChief && rows_.value("R16").toBool()) {
        prompter_.message("除系统总管外，其他任何人不能具有系统管理员权限");
        rows_.setValue("R16", false);
    }
    // opright is rebuilt after R16 may have been cleared, so the stored text always matches the
    // flags.
    rows_.setValue("opright", rightsText(rows_.currentRow()));
    // The typed password is kept only as its hash, blanks and all. Should the
    // write fail, the row holds the hash and a second save keeps it.
    if (passwordTyped_) {
        rows_.setValue("pwd", passwords::hash(rows_.value("pwd").toString()));
        passwordTyped_ = false;
    }
    return true;
}
