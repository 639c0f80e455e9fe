// Rules every master-data list shares.
#pragma once

#include <QString>

#include <functional>

class DbError;
class Prompter;
class RowSet;

namespace masterdata {

// A save or delete the database refused: "关键字(编码)不能重复!" for a
// duplicate code, the conflict text for a row another workstation changed,
// otherwise "记录不能保存！" and the database's own text. The row stays in edit.
std::function<void(const DbError&)> writeErrorMessages(Prompter& prompter);

inline constexpr const char* kEmptyCode = "编码不能为空，请输入编码!";

inline constexpr const char* kControlInCode = "编码中不能有控制字符!";
inline constexpr const char* kControlInName = "名称中不能有控制字符!";

// Codes and names are one line of text: keys typed to find a row, shown in
// lists, written into ledgers and exported files. A control character in one
// (NUL, ESC, tab, line breaks, DEL…, from a paste or an imported file) is
// refused with `message`, and `focusField`, when given, is told the field.
// False when refused.
bool plainText(RowSet& rows, const QString& field, const char* message, Prompter& prompter,
               const std::function<void(const QString&)>& focusField = {});

// The save check of a row keyed by a code with a name beside it. Master data
// is keyed by its code: a row without one is refused with kEmptyCode; a code
// or name holding a control character is refused too. The row stays in editing.
bool codeAndNameValid(RowSet& rows, const QString& codeField, const QString& nameField, Prompter& prompter,
                      const std::function<void(const QString&)>& focusField = {});

// Deleting asks "是否要删除当前记录？" (OK/Cancel); Cancel keeps the row.
std::function<bool()> deleteQuestion(Prompter& prompter);

// Numeric fields left Null become 0 when the row is saved.
void nullsToZero(RowSet& rows, std::initializer_list<const char*> fields);

// Code tables (categories, departments, salespeople): the delete question,
// the code and name check (codeAndNameValid on Bm and Mc) and the save
// messages. `focusField` is told the field a refused save points at.
void installCodeTableRules(RowSet& rows, Prompter& prompter,
                           std::function<void(const QString&)> focusField = {});

// Suppliers and customers: new rows start with zero balances, Null balances
// become 0 on save, nothing is derived; the code and name check, the delete
// question and save messages.
void installPartyRules(RowSet& parties, Prompter& prompter, std::function<void(const QString&)> focusField = {});

}  // namespace masterdata
