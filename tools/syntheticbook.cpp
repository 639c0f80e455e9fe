/*
 * Fills a book with generated categories, goods, suppliers and customers, earlier month totals,
 * posted purchases and sales with their ledger rows, receipts and payments, then writes the final
 * stock and balances, all inside one transaction. Builder keeps running stock, stock value and
 * party debits and credits in vectors indexed from 1, so each ledger row carries the balance after
 * that movement, and balances() writes the same figures back to the master rows. Codes, quantities
 * and prices depend only on loop indices and the sizes. addUnposted adds unposted stock documents
 * separately, in its own transaction.
 */
#include "tools/syntheticbook.h"

#include "documents/documentkind.h"
#include "moneydocs/moneydocs.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"
#include "tools/plainstatement.h"

#include <QDate>

#include <algorithm>
#include <vector>

namespace syntheticbook {

// Codes are zero-padded: goodsCode(42) gives "SP000042" and supplierCode(42) gives "G00042".
QString goodsCode(int i) { return QString("SP%1").arg(i, 6, 10, QChar('0')); }
QString supplierCode(int i) { return QString("G%1").arg(i, 5, 10, QChar('0')); }
QString customerCode(int i) { return QString("K%1").arg(i, 5, 10, QChar('0')); }

// Half of sizes.lines goes to stock-in and half to stock-out, divided into documents of
// kLinesPerDocument lines with integer division, and never fewer than one document.
int stockDocuments(const BenchSizes& sizes) { return std::max(1, sizes.lines / 2 / kLinesPerDocument); }

namespace {

// Day 0 is 2026-01-01 and day 364 is 2026-12-31, formatted with a midnight time.
QString day(int dayOfYear) { return QDate(2026, 1, 1).addDays(dayOfYear).toString("yyyy-MM-dd 00:00:00"); }

const QString kReceiptFlow = "回收欠帐";

class Builder {
public:
    // Each vector has one more element than its count, so indices 1..count are used directly and
    // index 0 stays unused.
    Builder(Database& db, const BenchSizes& sizes)
        : db_(db), sizes_(sizes), stock_(size_t(sizes.goods) + 1), value_(size_t(sizes.goods) + 1),
          supplierDebit_(size_t(sizes.suppliers) + 1), supplierCredit_(size_t(sizes.suppliers) + 1),
          customerDebit_(size_t(sizes.customers) + 1), customerCredit_(size_t(sizes.customers) + 1) {}

    void build() {
        // The order matters: documents need the master rows, the month totals are sized from the
        // document count, and balances() reads the vectors that documents() filled. Commit comes
        // only after all four steps.
        Database::Transaction tx(db_);
        masterData();
        monthTotals();
        documents();
        balances();
        tx.commit();
    }

private:
    // One size slot in use, "均码": every quantity is counted in it.
    void masterData() {
        // Sets SLY and SA as they stand; the line quantities later also go into slA.
        db_.exec("update System set SLY = 1, SA = '均码'");
        PlainStatement category(db_, "insert into ASPLB (Bm, Mc) values (?, ?)");
        // Twenty categories, "00" to "19", matching each good's category code i % 20.
        for (int i = 0; i < 20; ++i)
            category.values({QString("%1").arg(i, 2, 10, QChar('0')), QString("类别%1").arg(i, 2, 10, QChar('0'))}).run();
        PlainStatement goods(db_, "insert into ASPKM (Spbm, Spmc, ArtNo, color, Ggxh, Splb, Jldw, Scale, Xsdj, Pfdj) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Names use i*7919 mod goods, so their order differs from the codes' order; qint64 keeps
        // the product from overflowing. With 1000 goods, good 1 is named "商品000919". Prices vary
        // with i % 50 and i % 40.
        for (int i = 1; i <= sizes_.goods; ++i)
            goods.values({goodsCode(i), QString("商品%1").arg(qint64(i) * 7919 % sizes_.goods, 6, 10, QChar('0')),
                          QString("A%1").arg(i % 99999, 5, 10, QChar('0')), QString("色%1").arg(i % 9),
                          QString("%1码").arg(36 + i % 8), QString("%1").arg(i % 20, 2, 10, QChar('0')), QString("双"),
                          12, 100.0 + i % 50, 80.0 + i % 40})
                .run();
        // The same insert serves both party tables, each starting with all balance fields at zero.
        for (const auto& [table, count, code] : {std::tuple{"AGYS", sizes_.suppliers, &supplierCode},
                                                 std::tuple{"ABMK", sizes_.customers, &customerCode}}) {
            PlainStatement party(db_, QString("insert into %1 (Bm, Mc, ncye, bnjf, bndf, byjf, bydf, jyje) "
                                     "values (?, ?, 0, 0, 0, 0, 0, 0)")
                                 .arg(table));
            for (int i = 1; i <= count; ++i) party.values({(*code)(i), QString("单位%1").arg(i)}).run();
        }
    }

    // What earlier month-ends left in the goods ledger: a month's total
    // rows, with no document number, before this year's movements.
    void monthTotals() {
        PlainStatement total(db_, "insert into ASPMXZM (Spbm, Rq, Zyxx, Rksl, Rkje, Cksl, Ckje) values (?, ?, ?, ?, ?, ?, ?)");
        // Leaves room for the rows documents() will add, one goods-ledger row per stock line of
        // each kind, so that the ledger totals roughly ledgerRows. The count is clamped at zero.
        const int rows = std::max(0, sizes_.ledgerRows - 2 * stockDocuments(sizes_) * kLinesPerDocument);
        // Rows cycle through the goods, and each full pass moves one month on and swaps between
        // the two labels. With 1000 goods, k=1500 gives SP000501, month 02 and "本月累计".
        for (int k = 0; k < rows; ++k)
            total.values({goodsCode(k % sizes_.goods + 1), QString("2025-%1-28 00:00:00").arg(k / sizes_.goods % 12 + 1, 2, 10, QChar('0')),
                          k / sizes_.goods % 2 ? QString("本月累计") : QString("本月合计"), 10.0, 500.0, 8.0, 400.0})
                .run();
    }

    void documents() {
        PlainStatement inHeader(db_, "insert into ASPRKD (DJHM, RQ, KHBM, FPHM, Je, NOTE, BZW, RYJZ, RYZD) "
                            "values (?, ?, ?, ?, ?, '进货', '3', ?, '张三')");
        PlainStatement outHeader(db_, "insert into ASPCKD (DJHM, RQ, KHBM, KHMC, Je, NOTE, SKFS, CKLB, BZW, RYJZ, RYZD) "
                             "values (?, ?, ?, ?, ?, '销售', ?, '1', '3', ?, '张三')");
        PlainStatement inLine(db_, "insert into asprkdd (DJHM, FLBH, Spbm, BzLx, SL, DJ, GGDW, JBSL, JBDJ, JE, BZW, slA) "
                          "values (?, ?, ?, 1, ?, ?, '双', ?, ?, ?, '3', ?)");
        PlainStatement outLine(db_, "insert into ASPCKDD (DJHM, FLBH, Spbm, BzLx, SL, DJ, GGDW, JBSL, JBDJ, JE, BZW, slA) "
                           "values (?, ?, ?, 1, ?, ?, '双', ?, ?, ?, '3', ?)");
        PlainStatement goodsLedger(db_, "insert into ASPMXZM (Djhm, Spbm, Rq, Zyxx, GGDW, Rksl, Rkje, Cksl, Ckje, Kcsl, Kcje, Kcjg) "
                               "values (?, ?, ?, ?, '双', ?, ?, ?, ?, ?, ?, ?)");
        PlainStatement salesLedger(db_, "insert into AXSLSZ (Djhm, Spbm, Rq, Zyxx, khmc, sl, dj, je) values (?, ?, ?, '销售', ?, ?, ?, ?)");
        PlainStatement flowLedger(db_, "insert into ABMLSZ (Dwbh, Djhm, Rq, jsfs, spmc, jldw, sl, dj, je) values (?, ?, ?, ?, ?, '双', ?, ?, ?)");
        PlainStatement supplierLedger(db_, "insert into AGYMXZ (Dwbh, Djhm, Rq, Zyxx, Jfje, Dfje, Jyje) values (?, ?, ?, ?, ?, ?, ?)");
        PlainStatement customerLedger(db_, "insert into ABMMXZ (Dwbh, Djhm, Rq, Zyxx, Jfje, Dfje, Jyje) values (?, ?, ?, ?, ?, ?, ?)");
        PlainStatement receipt(db_, "insert into ASKD (Djhm, RQ, PJHM, Dwbh, Je, NOTE, BZW, RYJZ, RYZD) values (?, ?, '', ?, ?, '收款', '3', '张三', '张三')");
        PlainStatement payment(db_, "insert into AFKD (Djhm, RQ, PJHM, Dwbh, Je, NOTE, BZW, RYJZ, RYZD) values (?, ?, '', ?, ?, '付款', '3', '张三', '张三')");

        const int documents = stockDocuments(sizes_);
        int receipts = 0, payments = 0;
        // Each pass writes one purchase and one sale under the same number documentNumber(i-1),
        // and then possibly a receipt and a payment.
        for (int i = 1; i <= documents; ++i) {
            const QString number = documentNumber(i - 1);
            // Documents are spread evenly over the year: with 730 documents, document 3 falls on
            // day 2*365/730 = 1.
            const QString date = day(int(qint64(i - 1) * 365 / documents));
            const QString poster = i % 2 ? "张三" : "李四";

            // A purchase from a supplier.
            const int supplier = i % sizes_.suppliers + 1;
            double total = 0;
            for (int j = 1; j <= kLinesPerDocument; ++j) {
                // Multiplying by 7919 scatters lines across the goods, and the sales use an offset
                // of 12345 so they pick different goods from the purchases.
                const int goods = int((qint64(i) * kLinesPerDocument + j) * 7919 % sizes_.goods) + 1;
                const double quantity = 1 + (i + j) % 20, price = 10 + (i * j) % 90, amount = quantity * price;
                inLine.values({number, j, goodsCode(goods), quantity, price, quantity, price, amount, quantity}).run();
                // The purchase raises both stock and value, so cost() becomes a moving average: 10
                // pairs worth 200 plus 10 worth 400 cost 30 each.
                stock_[goods] += quantity;
                value_[goods] += amount;
                // The R and C prefixes keep the purchase and sale rows apart in the ledger, since
                // both documents share one number.
                goodsLedger.values({"R" + number, goodsCode(goods), date, "进货", quantity, amount, {}, {},
                                    stock_[goods], value_[goods], cost(goods)})
                    .run();
                total += amount;
            }
            inHeader.values({number, date, supplierCode(supplier), number, total, poster}).run();
            supplierDebit_[supplier] += total;
            supplierLedger.values({supplierCode(supplier), number, date, "进货", total, 0.0, supplierBalance(supplier)}).run();

            // A sale to a customer, on account or for cash by turns.
            const int customer = i % sizes_.customers + 1;
            // Odd i sells on account and even i sells for cash.
            const bool onAccount = i % 2;
            const QString way = onAccount ? stockout::kOnAccount : QString("现金");
            total = 0;
            for (int j = 1; j <= kLinesPerDocument; ++j) {
                const int goods = int(((qint64(i) * kLinesPerDocument + j) * 7919 + 12345) % sizes_.goods) + 1;
                const double quantity = 1 + (i * j) % 5, price = 120 + (i + j) % 80, amount = quantity * price;
                outLine.values({number, j, goodsCode(goods), quantity, price, quantity, price, amount, quantity}).run();
                // Cost is taken before stock falls, and value is reset to stock × that cost, so
                // the average is unchanged by a sale. When stock reaches zero, value becomes zero.
                const double atCost = quantity * cost(goods);
                stock_[goods] -= quantity;
                value_[goods] = stock_[goods] * cost(goods);
                goodsLedger.values({"C" + number, goodsCode(goods), date, "销售", {}, {}, quantity, atCost,
                                    stock_[goods], value_[goods], cost(goods)})
                    .run();
                salesLedger.values({"C" + number, goodsCode(goods), date, QString("单位%1").arg(customer), quantity, price, amount}).run();
                flowLedger.values({customerCode(customer), number, date, way, QString("商品%1").arg(goods), quantity, price, amount}).run();
                total += amount;
            }
            outHeader.values({number, date, customerCode(customer), QString("单位%1").arg(customer), total, way, poster}).run();
            customerDebit_[customer] += total;
            // A cash sale is credited at once, so it leaves the customer's balance unchanged.
            if (!onAccount) customerCredit_[customer] += total;
            customerLedger.values({customerCode(customer), number, date, "销售", total, onAccount ? 0.0 : total,
                                   customerBalance(customer)})
                .run();

            // Every other sale on account is paid in, every other purchase paid for.
            if (i % 4 == 1) {
                const QString paid = documentNumber(receipts++);
                customerCredit_[customer] += total / 2;
                receipt.values({paid, date, customerCode(customer), total / 2}).run();
                customerLedger.values({customerCode(customer), paid, date, "收款", 0.0, total / 2, customerBalance(customer)}).run();
                flowLedger.values({customerCode(customer), paid, date, kReceiptFlow, {}, {}, {}, total / 2}).run();
            }
            // On even i, the supplier is paid half of what it is owed at that moment, after this
            // purchase.
            if (i % 2 == 0) {
                const QString paid = documentNumber(payments++);
                const double amount = supplierDebit_[supplier] - supplierCredit_[supplier];
                supplierCredit_[supplier] += amount / 2;
                payment.values({paid, date, supplierCode(supplier), amount / 2}).run();
                supplierLedger.values({supplierCode(supplier), paid, date, "付款", 0.0, amount / 2, supplierBalance(supplier)}).run();
            }
        }
        // Each counter is set to the count of numbers used, so later documents continue from
        // there.
        for (const auto& [counter, value] : {std::pair{stockin::kind().counter, documents},
                                             std::pair{stockout::kind().counter, documents},
                                             std::pair{moneydocs::receipt().counter, receipts},
                                             std::pair{moneydocs::payment().counter, payments}})
            db_.exec(QString("update System set [%1] = :n").arg(counter), {{"n", value}});
    }

    // The goods' stock and the parties' balances as their ledgers' last rows leave them.
    void balances() {
        // Kcsl and kcslA receive the same stock, since every quantity is counted in the one size
        // slot.
        PlainStatement goods(db_, "update ASPKM set Kcsl = ?, kcslA = ?, kcje = ?, kcjg = ? where Spbm = ?");
        for (int i = 1; i <= sizes_.goods; ++i)
            goods.values({stock_[size_t(i)], stock_[size_t(i)], value_[size_t(i)], cost(i), goodsCode(i)}).run();
        for (const auto& [table, count, code, debit, credit] :
             {std::tuple{"AGYS", sizes_.suppliers, &supplierCode, &supplierDebit_, &supplierCredit_},
              std::tuple{"ABMK", sizes_.customers, &customerCode, &customerDebit_, &customerCredit_}}) {
            PlainStatement party(db_, QString("update %1 set bnjf = ?, bndf = ?, jyje = ? where Bm = ?").arg(table));
            for (int i = 1; i <= count; ++i) {
                const double d = (*debit)[size_t(i)], c = (*credit)[size_t(i)];
                party.values({d, c, d - c, (*code)(i)}).run();
            }
        }
    }

    // A good with no stock has cost 0 rather than a division by zero.
    double cost(int goods) const { return stock_[size_t(goods)] != 0 ? value_[size_t(goods)] / stock_[size_t(goods)] : 0; }
    double supplierBalance(int i) const { return supplierDebit_[size_t(i)] - supplierCredit_[size_t(i)]; }
    double customerBalance(int i) const { return customerDebit_[size_t(i)] - customerCredit_[size_t(i)]; }

    Database& db_;
    const BenchSizes& sizes_;
    std::vector<double> stock_, value_;
    std::vector<double> supplierDebit_, supplierCredit_, customerDebit_, customerCredit_;
};

}  // namespace

void build(Database& db, const BenchSizes& sizes) { Builder(db, sizes).build(); }

void addUnposted(Database& db, const DocumentKind& kind, int first, int count, int goods) {
    // The kind is treated as stock-out only when its header table matches stock-out's; every other
    // kind gets the stock-in header.
    const bool out = kind.headerTable == stockout::kind().headerTable;
    // Every document is dated 2026-12-20 and written to K00001 or G00001, which build() creates as
    // the first customer and supplier.
    PlainStatement header(db, out ? "insert into ASPCKD (DJHM, RQ, KHBM, KHMC, Je, NOTE, SKFS, CKLB, BZW, RYZD) "
                           "values (?, '2026-12-20 00:00:00', 'K00001', '单位1', 0, '销售', '记帐', '1', '1', '张三')"
                         : "insert into ASPRKD (DJHM, RQ, KHBM, Je, NOTE, BZW, RYZD) "
                           "values (?, '2026-12-20 00:00:00', 'G00001', 0, '进货', '1', '张三')");
    // Stock comes in by the package of twelve; the stock-out window only counts single pieces.
    PlainStatement line(db, QString("insert into [%1] (DJHM, FLBH, Spbm, BzLx, SL, DJ, GGDW, JBSL, JBDJ, JE, BZW, slA) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, 6.5, ?, '1', ?)")
                       .arg(kind.lineTable));
    Database::Transaction tx(db);
    // Document d takes number documentNumber(d-1), and the counter ends at first+count-1, matching
    // the last one.
    for (int d = first; d < first + count; ++d) {
        const QString number = documentNumber(d - 1);
        header.values({number}).run();
        // Each document gets 100 lines. In stock-in, line j is j packages (BzLx 12) at 78; in
        // stock-out it is j*12 single pieces at 6.5. Both come to j*12 pieces worth j*78: for j=3,
        // 3 × 78 = 36 × 6.5 = 234.
        for (int j = 1; j <= 100; ++j)
            line.values({number, j, goodsCode(int((qint64(j) * 997 + qint64(d) * 7919) % goods) + 1), out ? 1 : 12,
                         out ? j * 12 : j, out ? 6.5 : 78.0, out ? "双" : "箱(12x)", j * 12, j * 12 * 6.5, j * 12})
                .run();
    }
    // The counter is set inside the same transaction as the documents, so it commits together with
    // them.
    db.exec(QString("update System set [%1] = :n").arg(kind.counter), {{"n", first + count - 1}});
    tx.commit();
}

}  // namespace syntheticbook
