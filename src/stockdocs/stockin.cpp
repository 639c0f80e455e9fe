/*
 * This file defines the stock-in document kind and its posting. For each line, post updates the
 * goods row in ASPKM by the base-unit quantity, the amount and each size slot. It then reads the
 * goods back and writes a goods-ledger row carrying the stock after that update. At the end post
 * adds the document total to the supplier's AGYS balance and records a party detail with the
 * balance read back. StockInRules::noteEntered fills an empty note from the supplier's name.
 */
#include "stockdocs/stockin.h"

#include "database/rowset.h"
#include "database/schema.h"
#include "documents/posting.h"

namespace stockin {
namespace {

// Every slot is added whatever the slots in use: beyond them a line holds 0.
// The new average cost from the new quantity and value; nothing in stock, no cost.
const QString& receiveSql() {
    // The statement is built once, on first use. For each slot column s it adds the term kcs =
    // coalesce(kcs, 0) + :s, binding the line's value under the slot's own name. For example,
    // stock 10 valued 50 that receives 5 for 40 gets kcjg = (50 + 40) / (10 + 5) = 6.
    static const QString sql = [] {
        QStringList slotTerms;
        for (const QString& slot : schema::sizeSlotColumns("sl"))
            slotTerms.append(QString("kc%1 = coalesce(kc%1, 0) + :%1").arg(slot));
        return QString("update ASPKM set Byrksl = coalesce(Byrksl, 0) + :q, Bnrksl = coalesce(Bnrksl, 0) + :q, "
                       "Kcsl = coalesce(Kcsl, 0) + :q, %1, kcje = coalesce(kcje, 0) + :je, "
                       "kcjg = case when coalesce(Kcsl, 0) + :q <> 0 "
                       "then (coalesce(kcje, 0) + :je) / (coalesce(Kcsl, 0) + :q) else 0 end, "
                       "lastprice = :price, lastrkrq = :rq where Spbm = :code")
            .arg(slotTerms.join(", "));
    }();
    return sql;
}

void post(PostingRun& run) {
    const QStringList sizes = schema::sizeSlotColumns("sl");
    // The names are bound in this order, so the value list on each exec must follow it: code, q,
    // je, price, rq, then the slots.
    KeptStatement receive(run.db, receiveSql(), QStringList{"code", "q", "je", "price", "rq"} + sizes);
    LedgerWriter goodsLedger(run.db, "ASPMXZM",
                             QStringList{"Djhm", "Spbm", "Rq", "Zyxx", "GGDW", "Rksl", "Rkje", "Kcsl", "Kcje", "Kcjg"} + sizes);
    // The ledger number is the kind's prefix R followed by the document number.
    const QString ledgerNumber = run.kind.ledgerPrefix + run.number();
    const QVariant date = run.date();
    const QString note = run.header.text("NOTE");
    for (const PostedRow& line : run.lines) {
        const QString code = line.text("Spbm");
        // The stock moves by JBSL, the base-unit quantity, not SL. The last price recorded is
        // JBDJ.
        const double quantity = line.number("JBSL");
        const double amount = line.number("JE");
        const QVariantList lineSizes = line.numbers(sizes);
        receive.exec(QVariantList{code, quantity, amount, line.value("JBDJ"), date} + lineSizes);
        // The goods are read after receive.exec, so the ledger row records the stock, value and
        // cost that include this line.
        const PostingRun::Goods goods = run.goods(code);
        goodsLedger.append(QVariantList{ledgerNumber, code, date, note, line.text("GGDW"), quantity, amount, goods.stock,
                                        goods.value, goods.cost}
                           + lineSizes);
    }
    // The supplier's balance rises by the document total and is then read back, so the party
    // detail carries the new balance.
    run.db.exec("update AGYS set byjf = coalesce(byjf, 0) + :je, bnjf = coalesce(bnjf, 0) + :je, "
                "jyje = coalesce(jyje, 0) + :je where Bm = :code",
                {{"je", run.total}, {"code", run.partyCode()}});
    const QVariant balance = run.db.scalar("select jyje from AGYS where Bm = :code", {{"code", run.partyCode()}});
    run.partyDetail("AGYMXZ", run.total, 0.0, balance);
}

}  // namespace

const DocumentKind& kind() {
    // Stock goes in (direction 1), and no refuse function is given, unlike the stock-out kind.
    static const DocumentKind stockIn{
        .code = "rkd",
        .headerTable = "ASPRKD",
        .lineTable = "asprkdd",
        .numberField = "DJHM",
        .counter = "Ykrkdh",
        .partyTable = "AGYS",
        .partyField = "KHBM",
        .partyWord = "供应商",
        .ledgerPrefix = "R",
        .templateFile = "repsprkd.frf",
        .stockDirection = 1,
        .post = post,
        .refuse = {},
        .headerCaptions = {{"DJHM", "入库单号码"}, {"KHBM", "供货单位编码"}, {"NOTE", "摘要"}, {"Je", "金额"}, {"BZW", "标志"}},
        .documentWord = "入库单",
    };
    return stockIn;
}

}  // namespace stockin

// A note is written only when all of these hold: a header row exists, BZW is "1", the supplier
// name is not blank, the header is being edited and NOTE is empty. With supplier X the note
// becomes 从X进货. A note that is already typed is never overwritten.
void StockInRules::noteEntered() {
    if (header_.isEmpty() || header_.value("BZW").toString() != "1") return;
    const QString supplier = header_.value("rfkhmc").toString().trimmed();
    if (supplier.isEmpty() || !header_.isEditing() || !header_.value("NOTE").toString().isEmpty()) return;
    header_.setValue("NOTE", "从" + supplier + "进货");
}
