/*
 * Describes receipts and payments as document kinds and posts them: each one credits the party's
 * month and year totals and lowers its balance, then writes a detail ledger row with the new
 * balance. Receipts also add a row to the ABMLSZ ledger. A zero total is refused before posting,
 * and the capital-letters amount is added as a calculated field.
 */
#include "moneydocs/moneydocs.h"

#include "database/rowset.h"
#include "documents/posting.h"
#include "shell/prompter.h"
#include "shell/upublic.h"

namespace moneydocs {
namespace {

// The amount goes to the credit side of the party's month and year and
// lowers its balance; the party's detail ledger shows the balance after it.
void creditParty(PostingRun& run, const QString& detailLedger) {
    const QString table = run.kind.partyTable;
    // coalesce turns a NULL total into 0 first, so a party that was never posted before still adds
    // up. Example: jyje 500 and total 120 give bydf and bndf each +120 and jyje 380.
    run.db.exec(QString("update [%1] set bydf = coalesce(bydf, 0) + :je, bndf = coalesce(bndf, 0) + :je, "
                        "jyje = coalesce(jyje, 0) - :je where Bm = :code")
                    .arg(table),
                {{"je", run.total}, {"code", run.partyCode()}});
    // The balance is read back after the update, so the detail row holds the balance after this
    // document, such as 380 in the example above.
    const QVariant balance =
        run.db.scalar(QString("select jyje from [%1] where Bm = :code").arg(table), {{"code", run.partyCode()}});
    run.partyDetail(detailLedger, 0.0, run.total, balance);
}

void postReceipt(PostingRun& run) {
    // A receipt goes to the customer detail ledger ABMMXZ and to the ABMLSZ ledger, with a fixed
    // settlement text in jsfs.
    creditParty(run, "ABMMXZ");
    LedgerWriter(run.db, "ABMLSZ", {"Dwbh", "Djhm", "Rq", "jsfs", "je"})
        .append({run.partyCode(), run.number(), run.date(), QString("回收欠帐"), run.total});
}

// A payment only credits the supplier and writes to AGYMXZ. It writes no second ledger row.
void postPayment(PostingRun& run) { creditParty(run, "AGYMXZ"); }

// Any amount but none: negative ones correct an earlier document.
std::optional<QString> refuseNoAmount(const PostingRun& run) {
    if (run.total != 0) return std::nullopt;
    return Prompter::lines("无效的单据，不能记帐. ", "金额不能为零！");
}

}  // namespace

const DocumentKind& receipt() {
    static const DocumentKind kind{
        .code = "skd",
        .headerTable = "ASKD",
        .lineTable = {},
        .numberField = "Djhm",
        .counter = "ykskdh",
        .partyTable = "ABMK",
        .partyField = "Dwbh",
        .partyWord = "客户",
        .ledgerPrefix = {},
        .templateFile = "repskd.frf",
        .stockDirection = 0,
        .post = postReceipt,
        .refuse = refuseNoAmount,
        .headerCaptions = {},
        .documentWord = "收款单",
    };
    return kind;
}

const DocumentKind& payment() {
    static const DocumentKind kind{
        .code = "fkd",
        .headerTable = "AFKD",
        .lineTable = {},
        .numberField = "Djhm",
        .counter = "YKFKDH",
        .partyTable = "AGYS",
        .partyField = "Dwbh",
        .partyWord = "供应商",
        .ledgerPrefix = {},
        .templateFile = "repfkd.frf",
        .stockDirection = 0,
        .post = postPayment,
        .refuse = refuseNoAmount,
        .headerCaptions = {},
        .documentWord = "付款单",
    };
    return kind;
}

void addAmountInCapitals(RowSet& header) {
    // rmbdx is computed from Je each time it is read, then cut to kCapitalsWidth characters so it
    // fits the printed box.
    header.addCalculatedField("rmbdx", [](const RowView& row) -> QVariant {
        return MoneyToCapitals(row.value("Je").toDouble()).left(kCapitalsWidth);
    });
}

}  // namespace moneydocs

// A new receipt or payment starts with party code "0000" in the kind's party field until the user
// picks one.
void MoneyDocumentRules::newHeaderDefaults() { header_.setValue(kind_.partyField, "0000"); }
