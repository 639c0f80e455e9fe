/*
 * Entry windows for receipts and payments: one MoneyDocumentWindow driven by a MoneyWindowKind.
 * The kind's texts and its customers flag decide which party list and find dialog open. The header
 * boxes, column captions and number-or-date ordering are also built here, and the history browsers
 * reuse them. Each document has a party code with its name looked up from the party cursor, an
 * amount, and a note. MoneyDocumentRules enforces the document's rules once the layout is
 * finished.
 */
#include "moneydocs/forms/moneydocumentwindow.h"

#include "dataaware/fieldeditors.h"
#include "masterdata/forms/picklists.h"
#include "moneydocs/moneydocs.h"
#include "shell/session.h"
#include "shell/udbm.h"

const MoneyWindowKind& receiptWindowKind() {
    // A function-local static, built on first call and then shared by reference by the entry
    // window, the browser and its captions.
    static const MoneyWindowKind kind{moneydocs::receipt(), "frmskdlr",  "收款单据录入....", "欠帐回收业务",
                                      "欠帐回收单据[&1]",     "交款单位", "收款金额",         "收款凭证",
                                      true};
    return kind;
}

const MoneyWindowKind& paymentWindowKind() {
    static const MoneyWindowKind kind{moneydocs::payment(), "frmfkdlr",  "支款凭证录入....", "付款单录入",
                                      "付款凭证[&1]",         "支款单位", "支款金额",         "支款凭证",
                                      false};
    return kind;
}

void captionMoneyColumns(RowSet& documents, const MoneyWindowKind& money) {
    documents.field("RQ").displayFormat = "yyyy-mm-dd";
    documents.field("Je").displayFormat = "￥0.00;￥-0.00;￥0.00";
    for (const auto& [field, caption] : QList<QPair<QString, QString>>{{"Djhm", "单据号码"},
                                                                       {"RQ", "日期"},
                                                                       {"Dwbh", "单位编号"},
                                                                       {"dwmc", money.partyCaption},
                                                                       {"Je", money.amountCaption},
                                                                       {"NOTE", "摘要"},
                                                                       {"RYZD", "制单"},
                                                                       {"RYJZ", "记帐"},
                                                                       {"BZW", "标志"}})
        documents.field(field).caption = caption;
}

HeaderLayout moneyHeader(const MoneyWindowKind& money, bool numberFirst) {
    // numberFirst swaps which of date and number takes the first place on the top row: the browser
    // passes true, the entry window false.
    const HeaderBox date{"日　　期", "RQ", 0, numberFirst ? 1 : 0};
    const HeaderBox number{"单据号码", "Djhm", 0, numberFirst ? 0 : 1};
    // The remaining boxes are the same for both orders: party code and name, amount, a wider note,
    // and the two person fields, which are marked differently from the rest.
    return HeaderLayout{numberFirst ? number : date, numberFirst ? date : number} +
           HeaderLayout{{"单位编码", "Dwbh", 1, 0},
                        {"单位名称", "dwmc", 1, 1},
                        {money.amountCaption, "Je", 2, 0},
                        {"摘　　要", "NOTE", 3, 0, 2},
                        {"记帐", "RYJZ", 4, 0, 1, false},
                        {"制单", "RYZD", 4, 1, 1, false}};
}

MoneyDocumentWindow::MoneyDocumentWindow(const AppContext& context, const MoneyWindowKind& money, QWidget* parent)
    : DocumentWindow(context, money.kind,
                     {.headerGroup = money.group,
                      .linesGroup = {},
                      .printHint = "打印[F8]",
                      .reportTitle = money.reportTitle,
                      .findCaption = {},
                      .layoutSection = {},
                      .findButton = "查找"},
                     parent),
      money_(money) {
    setObjectName(money.objectName);
    setWindowTitle(money.caption);
    // The party name is not stored; it is looked up from dbkhk by matching Dwbh against Bm and
    // showing Mc.
    dbm.addLookupField("dwmc", "Dwbh", &dbkhk, "Bm", "Mc");
    moneydocs::addAmountInCapitals(dbm);
    // Captions are set after the cursors are opened, on the opened cursor's fields, which include
    // the lookup field added above.
    openCursors();
    captionMoneyColumns(dbm, money);

    addHeaderBoxes(moneyHeader(money, false));
    headerBox("Djhm")->setReadOnly(true);
    FieldEdit* code = headerBox("Dwbh");
    makePartyBox(code, 1);
    FieldEdit* name = headerBox("dwmc");
    // The name box cannot be typed in; choosesParty hooks it up to choose the party instead.
    name->setReadOnly(true);
    choosesParty(name);

    finishLayout(headerBox("NOTE"), code);
    setRules(std::make_unique<MoneyDocumentRules>(
        money.kind,
        rulesContext(),
        dbm, dbspk, dbkhk));
    resize(620, 300);
}

bool MoneyDocumentWindow::pickParty() {
    const PickOptions options{.navigator = false, .readOnly = true};
    // Both lists are read-only with no navigator, so picking cannot change the party table. True
    // only when the user accepts.
    if (money_.customers) return TfrmpickKh(dbkhk, context_.prompter, options, this).exec() == QDialog::Accepted;
    return Tfrmpickgy(dbkhk, context_.prompter, options, this).exec() == QDialog::Accepted;
}

void MoneyDocumentWindow::showFindDialog() {
    // The result is ignored, because the find dialog moves dbm itself.
    if (money_.customers) Tfrmpickskd(dbm, context_.prompter, this).exec();
    else Tfrmpickfkd(dbm, context_.prompter, this).exec();
}

Tfrmskdlr::Tfrmskdlr(const AppContext& context, QWidget* parent)
    : MoneyDocumentWindow(context, receiptWindowKind(), parent) {}

Tfrmfkdlr::Tfrmfkdlr(const AppContext& context, QWidget* parent)
    : MoneyDocumentWindow(context, paymentWindowKind(), parent) {}

namespace {
// The columns both find dialogs show; the dialogs search by document number Djhm.
const QList<const char*> kFindColumns{"BZW", "Djhm", "dwmc", "NOTE", "Je"};
}

Tfrmpickskd::Tfrmpickskd(RowSet& receipts, Prompter& prompter, QWidget* parent)
    : DocumentFindDialog({"frmpickskd", "请选择收款单据", "指定单据号码:", "请选择收款单据[&1]", kFindColumns}, receipts,
                         "Djhm", prompter, parent) {}

// The caption's stray "f" is the one the payment window has always shown.
Tfrmpickfkd::Tfrmpickfkd(RowSet& payments, Prompter& prompter, QWidget* parent)
    : DocumentFindDialog({"frmpickfkd", "请选择f付款单据", "指定单据号码:", "请选择付款单据[&1]", kFindColumns}, payments,
                         "Djhm", prompter, parent) {}
