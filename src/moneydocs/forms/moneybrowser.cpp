/*
 * Builds the receipt and payment history browsers from the same description as the matching entry
 * windows. The template parameters choose the find dialog and summary window, and the arguments
 * give the name, caption and group title. There is no line grid, and the header is laid out with
 * the document number before the date.
 */
#include "moneydocs/forms/moneybrowser.h"

#include "moneydocs/forms/moneydocumentwindow.h"
#include "moneydocs/forms/moneysummarywindows.h"

namespace {

// What tells the receipt browser from the payment browser; the rest is the
// entry window's.
template <typename Finder, typename Summary>
DocumentBrowser::Kind moneyBrowser(const MoneyWindowKind& money, const char* objectName, const char* caption,
                                   const char* group) {
    // The captionHeaders lambda keeps a reference to money, which comes from the static objects
    // receiptWindowKind and paymentWindowKind return. Those objects stay alive for the whole
    // program.
    return {.objectName = objectName,
            .caption = caption,
            .document = money.kind,
            .headerOrder = "ASPRKD#PX",
            .headerGroup = group,
            .boxes = moneyHeader(money, true),
            .enterMoves = {"Djhm", "RQ", "Dwbh", "Je"},
            .lines = {},
            .partyNameLookup = "dwmc",
            .captionHeaders = [&money](RowSet& documents) { captionMoneyColumns(documents, money); },
            .find = DocumentBrowser::showFinder<Finder>,
            .summary = DocumentBrowser::showSummary<Summary>,
            .size = {600, 280}};
}

}  // namespace

// Receipts: the receipt kind with its own find dialog and summary window.
Tfrmskdcx::Tfrmskdcx(const AppContext& context, QWidget* parent)
    : DocumentBrowser(context,
                      moneyBrowser<Tfrmpickskd, Tfrmhzskd>(receiptWindowKind(), "frmskdcx", "历史收款单据查询....",
                                                            "历史欠帐回收单据[&1]"),
                      parent) {}

// Payments: the same build with the payment kind, find dialog and summary window.
Tfrmfkdcx::Tfrmfkdcx(const AppContext& context, QWidget* parent)
    : DocumentBrowser(context,
                      moneyBrowser<Tfrmpickfkd, Tfrmhzfkd>(paymentWindowKind(), "frmfkdcx", "历史付款凭证查询....",
                                                            "历史付款凭证[&1]"),
                      parent) {}
