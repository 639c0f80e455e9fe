// A book grown by a thousand random documents of the four kinds — typed
// through the document windows' rules, posted in random order, with the
// period routines between the months — passes the audit; and every kind of
// inconsistency planted in it afterwards is found.
#include "audit/audit.h"
#include "database/rowset.h"
#include "documents/posting.h"
#include "moneydocs/moneydocs.h"
#include "period/ledgergeneration.h"
#include "period/monthend.h"
#include "period/monthstart.h"
#include "period/routine.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"
#include "support/embeddedengine.h"
#include "support/openbook.h"
#include "support/stockbook.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace stockbook;

namespace {

// Both the System row (SLY) and spread() use this number of size slots, so every quantity here is
// split over exactly these four columns.
constexpr int kSlotsInUse = 4;
// Ten months of a hundred documents each make the thousand documents that the counter check after
// the last month expects.
constexpr int kMonths = 10;
constexpr int kDocumentsPerMonth = 100;
// The last month is never closed, so shuffling and posting stop while this many saved documents
// are still pending.
constexpr int kLeftUnposted = 8;  // of the last month, which is not closed

// Fixed, so that a failure can be replayed; QUORVEL_AUDIT_DRAW tries another.
quint32 chosenDraw() {
    bool ok = false;
    // If the variable is unset or is not an unsigned number, toUInt leaves ok false and the fixed
    // draw below is used.
    const quint32 draw = qEnvironmentVariable("QUORVEL_AUDIT_DRAW").toUInt(&ok);
    return ok ? draw : 20040315u;
}

// One document window's row sets and rules, without the window.
struct Entry {
    // All four row sets work on the same database; which of them get a table depends on the
    // document kind (see entry()).
    explicit Entry(Database& db) : header(db), lines(db), goods(db), parties(db) {}
    RowSet header, lines, goods, parties;
    std::unique_ptr<DocumentRules> rules;
    const DocumentKind& kind() const { return rules->kind(); }
    void refresh() {
        // Only open row sets are refreshed: a money document never gets a line or goods table, so
        // those two are skipped for it.
        for (RowSet* r : {&goods, &parties, &header, &lines})
            if (r->isOpen()) r->refresh();
    }
};

// A document that has been saved but not yet posted, found again later by its kind and number.
struct Saved {
    const DocumentKind* kind;
    QString number;
};

class RandomBookTest : public testing::Test {
protected:
    // rng is seeded from draw, which works only because draw is declared above rng: members are
    // initialised in declaration order.
    RandomBookTest() : rng(draw) {
        embeddedengine::writeWithoutWaitingForTheDisk(db());
        b.session.setOperator("zhang", "张三", {});
        b.session.setBusinessDate(kFirstMonth);
        // The slot count goes into System first and the config is then refreshed, so that rules
        // built below read four slots in use.
        db().exec("update System set SLY = :sly", {{"sly", kSlotsInUse}});
        b.dbm.config.refresh();
        // Master data must exist before entry() opens the row sets, because goods and parties are
        // read when they open.
        fillMasterData();
        // Each lambda builds one kind's rules over that entry's own row sets; the money rules get
        // no line set.
        stockIn = entry([](Entry& e, const DocumentRules::Context& c) {
            e.rules = std::make_unique<StockInRules>(c, e.header, e.lines, e.goods, e.parties);
        }, stockin::kind());
        stockOut = entry([](Entry& e, const DocumentRules::Context& c) {
            e.rules = std::make_unique<StockOutRules>(c, e.header, e.lines, e.goods, e.parties);
        }, stockout::kind());
        receipt = entry([](Entry& e, const DocumentRules::Context& c) {
            e.rules = std::make_unique<MoneyDocumentRules>(moneydocs::receipt(), c, e.header, e.goods, e.parties);
        }, moneydocs::receipt());
        payment = entry([](Entry& e, const DocumentRules::Context& c) {
            e.rules = std::make_unique<MoneyDocumentRules>(moneydocs::payment(), c, e.header, e.goods, e.parties);
        }, moneydocs::payment());
    }

    Database& db() { return b.dbm.dbapp; }
    // Both bounds are inclusive, so uniform(1, 3) yields 1, 2 or 3.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }
    template <typename T>
    const T& any(const QList<T>& from) { return from[uniform(0, int(from.size()) - 1)]; }
    // A quantity: mostly a few, now and then a return (below nothing), never none.
    int quantity(int most) {
        // About 15% are returns of -1 to -3, the rest are 1 to most, so zero can never come out.
        const int q = chance(15) ? -uniform(1, 3) : uniform(1, most);
        return q;
    }
    // A price in whole cents from 0.50 to 300.00.
    double price() { return uniform(50, 30000) / 100.0; }
    // `total` spread over the slots in use, every part of its sign.
    QList<double> spread(int total) {
        // Parts not chosen stay 0. A total of zero skips the loop and returns four zeros.
        QList<double> parts(kSlotsInUse, 0);
        const int sign = total < 0 ? -1 : 1;
        for (int left = std::abs(total); left > 0;) {
            // Example: total -5 gives sign -1 and left 5; a part of 3 goes to a random slot, then
            // 2 (or 1 and 1) follow, so the parts add up to -5 and none is positive.
            const int part = uniform(1, left);
            parts[uniform(0, kSlotsInUse - 1)] += sign * part;
            left -= part;
        }
        return parts;
    }

    // 40 goods, some in packages and some in stock; 10 suppliers; 15
    // customers with the walk-in one; balances as their ledgers would carry them.
    void fillMasterData() {
        for (int i = 1; i <= 40; ++i) {
            // About half the goods get sizes adding up to 1–30 pieces; the others have no sizes
            // and a stock of 0.
            const QList<double> sizes = chance(50) ? spread(uniform(1, 30)) : QList<double>{};
            double stock = 0;
            for (double s : sizes) stock += s;
            const double cost = price();
            const QString code = QString("G%1").arg(i, 2, 10, QChar('0'));
            goodsCodes.append(code);
            // Setting kcje to stock × cost with kcjg = cost keeps each item's value and average
            // cost in agreement before any document is entered.
            addGoods(db(), {.code = code, .kcsl = stock, .kcje = stock * cost, .kcjg = cost, .sizes = sizes,
                            .scale = any(QList<int>{1, 1, 1, 6, 12, 24}), .xsdj = price(), .pfdj = price()});
        }
        for (int i = 1; i <= 10; ++i) {
            const double owed = uniform(0, 5000);
            supplierCodes.append(QString("S%1").arg(i, 2, 10, QChar('0')));
            // bnjf and jyje start out equal, so a party's balance matches its opening figure until
            // documents move it.
            addParty(db(), "AGYS", {.code = supplierCodes.last(), .bnjf = owed, .jyje = owed});
        }
        // The walk-in customer is kept at index 0, which lets receipts drop it with mid(1).
        customerCodes.append(stockout::kWalkIn);
        for (int i = 1; i <= 14; ++i) {
            const double owed = uniform(0, 5000);
            customerCodes.append(QString("K%1").arg(i, 2, 10, QChar('0')));
            addParty(db(), "ABMK", {.code = customerCodes.last(), .name = "客户" + customerCodes.last(), .bnjf = owed,
                                    .jyje = owed});
        }
    }

    std::unique_ptr<Entry> entry(const std::function<void(Entry&, const DocumentRules::Context&)>& makeRules,
                                 const DocumentKind& kind) {
        auto e = std::make_unique<Entry>(db());
        e->parties.setTable(kind.partyTable, "bm");
        // The header set uses "ASPRKD#PX" as it stands, for every kind.
        e->header.setTable(kind.headerTable, "ASPRKD#PX");
        // Only stock documents have lines; their lines follow the header's current DJHM through
        // the master link and look goods up in ASPKM.
        if (!kind.lineTable.isEmpty()) {
            e->goods.setTable("ASPKM", "spbm");
            e->lines.setTable(kind.lineTable, "DJHM", "DJHM = :DJHM");
            e->lines.setMaster(&e->header, {"DJHM"});
            addGoodsLookups(e->lines, e->goods);
        }
        makeRules(*e, DocumentRules::Context::of(b.context));
        // The rules are installed before any row set opens; tables left without a name (a money
        // document's goods and lines) are never opened.
        e->rules->install();
        for (RowSet* r : {&e->goods, &e->parties, &e->header, &e->lines})
            if (!r->tableName().isEmpty()) r->open();
        return e;
    }

    // Lines typed as a user types them; `sizesOf` gives a line's sizes once
    // its goods, package and quantity are in.
    bool typeLines(Entry& e, const std::function<void(RowSet&)>& typeLine) {
        // Returns false as soon as entering lines, appending a line or posting one is refused, and
        // the caller then fails with the prompter's messages.
        if (!e.rules->enterLines()) return false;
        // One to four lines; append() is called only from the second line on, so the first is
        // typed into whatever row enterLines() leaves current.
        const int count = uniform(1, 4);
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !e.lines.append()) return false;
            typeLine(e.lines);
            if (!e.lines.post()) return false;
        }
        return true;
    }

    void setSizes(RowSet& lines, const QList<double>& sizes) {
        // sizes[i] goes into the i-th sl slot column, so the list must be no longer than the slot
        // columns there are.
        for (int i = 0; i < sizes.size(); ++i) lines.setValue(schema::sizeSlotColumns("sl")[i], sizes[i]);
    }

    bool enterStockIn() {
        Entry& e = *stockIn;
        if (!e.header.append()) return false;
        e.header.setValue("KHBM", any(supplierCodes));
        e.header.setValue("NOTE", "进货");
        return typeLines(e, [this](RowSet& lines) {
            lines.setValue("Spbm", any(goodsCodes));  // the package size comes with the goods
            // In 20% of lines the package size is overwritten with 1–24; otherwise the goods' own
            // value read back below is used.
            if (chance(20)) lines.setValue("BzLx", uniform(1, 24));
            const int packages = quantity(12);
            lines.setValue("SL", packages);
            lines.setValue("DJ", price());
            // The pieces are packages × package size, e.g. 3 packages of 12 give 36 pieces spread
            // over the slots; a return spreads negative parts.
            setSizes(lines, spread(packages * lines.value("BzLx").toInt()));
        });
    }

    bool enterStockOut() {
        Entry& e = *stockOut;
        if (!e.header.append()) return false;
        const QString customer = any(customerCodes);
        e.header.setValue("KHBM", customer);
        // Only the walk-in customer gets a typed name.
        if (customer == stockout::kWalkIn) e.header.setValue("KHMC", "王先生");
        // The walk-in customer never buys on account.
        e.header.setValue("SKFS", customer == stockout::kWalkIn ? any(QStringList{"零售", "现金"})
                                                                 : any(stockout::kWaysOfSale));
        e.header.setValue("NOTE", "销售");
        return typeLines(e, [this](RowSet& lines) {
            lines.setValue("Spbm", any(goodsCodes));  // the price comes with the way of sale
            // The price is typed in 30% of lines; otherwise the rules' price stays.
            if (chance(30)) lines.setValue("DJ", price());
            // Only the sizes are typed here; the line quantity is left to follow from them.
            setSizes(lines, spread(quantity(8)));  // the quantity follows the sizes
        });
    }

    bool enterMoney(Entry& e, const QStringList& parties) {
        if (!e.header.append()) return false;
        e.header.setValue("Dwbh", any(parties));
        // The amount is never zero: 0.01 to 3000.00, negative in about 10% of documents.
        e.header.setValue("Je", (chance(10) ? -1 : 1) * uniform(1, 300000) / 100.0);
        e.header.setValue("NOTE", "货款");
        // A money document has only its header, so saving that header saves the document.
        return e.header.post();
    }

    // One random document saved, not posted.
    void enterDocument() {
        Entry* e = nullptr;
        bool saved = false;
        // Out of ten draws: three are stock-ins, four stock-outs, two receipts and one a payment.
        switch (uniform(0, 9)) {
        // The comma operator sets e even when saving fails, so the failure message below can still
        // name the kind.
        case 0: case 1: case 2: saved = enterStockIn(), e = stockIn.get(); break;
        case 3: case 4: case 5: case 6: saved = enterStockOut(), e = stockOut.get(); break;
        case 7: case 8: saved = enterMoney(*receipt, customerCodes.mid(1)), e = receipt.get(); break;
        default: saved = enterMoney(*payment, supplierCodes), e = payment.get(); break;
        }
        ASSERT_TRUE(saved) << e->kind().code.toStdString() << ": " << b.prompter.messages.join(" / ").toStdString();
        // The header must have left editing, i.e. the save went through rather than being left
        // open.
        ASSERT_FALSE(e->header.isEditing());
        // The number is read after saving from the kind's own number field.
        pending.append({&e->kind(), e->header.value(e->kind().numberField).toString()});
    }

    void postOne(qsizetype index) {
        // takeAt removes the document from pending, so it is never posted twice.
        const Saved document = pending.takeAt(index);
        const posting::Result result = posting::post(db(), *document.kind, document.number, "李会计");
        ASSERT_TRUE(result.posted()) << document.kind->code.toStdString() << " " << document.number.toStdString()
                                     << ": " << result.message.toStdString();
    }

    // The month's documents, posted in random order while more are typed;
    // then the month is closed and the next one opened, one way or another.
    void runMonth(int month) {
        // Month 0 is September 2003; month 4 is January 2004.
        const QDate first = kFirstMonth.addMonths(month);
        for (int i = 0; i < kDocumentsPerMonth; ++i) {
            // Each document gets a random day of its month as its business date.
            b.session.setBusinessDate(first.addDays(uniform(0, first.daysInMonth() - 1)));
            ASSERT_NO_FATAL_FAILURE(enterDocument());
            if (chance(30)) {
                // pending is never empty here, because enterDocument() has just added one.
                ASSERT_NO_FATAL_FAILURE(postOne(uniform(0, int(pending.size()) - 1)));
            }
        }
        const bool last = month == kMonths - 1;
        // Shuffling and then always posting the front gives a random posting order that the seed
        // can replay.
        std::shuffle(pending.begin(), pending.end(), rng);
        while (pending.size() > (last ? kLeftUnposted : 0)) ASSERT_NO_FATAL_FAILURE(postOne(0));
        if (last) return;

        const QDate monthEnd(first.year(), first.month(), first.daysInMonth());
        b.session.setBusinessDate(monthEnd);
        try {
            // Only month 2 passes true to the month end. Months 0 to 8 are closed; the last month
            // is not.
            period::MonthEnd(db(), b.t.workingDirectory(), monthEnd).run(month == 2);
            // Clearing the posted documents, keeping them, or starting work without a month start.
            switch (month % 3) {
            // Months 0, 3 and 6 run the month start with true, months 1, 4 and 7 with false, and
            // months 2, 5 and 8 run none.
            case 0: period::MonthStart(db(), monthEnd).run(true); break;
            case 1: period::MonthStart(db(), monthEnd).run(false); break;
            default: break;
            }
            // Work is started after every close, whichever month-start branch ran.
            period::StartOfWork(db()).run(true);
            // Ledgers are generated only after months 4 (goods, customers and suppliers) and 7
            // (suppliers alone).
            if (month == 4)
                period::LedgerGeneration::run(db(), monthEnd, {period::LedgerGeneration::Goods,
                                                               period::LedgerGeneration::Customers,
                                                               period::LedgerGeneration::Suppliers});
            if (month == 7) period::LedgerGeneration::run(db(), monthEnd, {period::LedgerGeneration::Suppliers});
        } catch (const period::Stopped& stopped) {
            // A stopped routine becomes a test failure that names the month and carries the
            // routine's text and detail.
            FAIL() << "month " << month << ": " << stopped.text().toStdString() << " " << stopped.detail.toStdString();
        }
        // The windows are closed for the routines; opened again, they read afresh.
        b.dbm.config.refresh();
        // The config and the open row sets reread the book, so the next month's documents are
        // typed against what the routines left.
        for (Entry* e : {stockIn.get(), stockOut.get(), receipt.get(), payment.get()}) e->refresh();
    }

    // The audit report as one line per finding, used in failure messages.
    QString findings() { return audit::run(db()).lines().join('\n'); }

    const quint32 draw = chosenDraw();
    const QDate kFirstMonth = QDate(2003, 9, 1);  // January comes with the fifth month
    std::mt19937 rng;
    OpenBook b;
    QStringList goodsCodes, supplierCodes, customerCodes;
    std::unique_ptr<Entry> stockIn, stockOut, receipt, payment;
    QList<Saved> pending;
};

// A planted inconsistency: a value picked from the book (:v in the
// statements, %1 in the pattern of the finding that must tell of it).
struct Planted {
    // Shown by SCOPED_TRACE when a plant's finding is missed.
    const char* name;
    // When a pick is given, it must return a non-empty value, which is bound as :v and escaped
    // into %1.
    QString pick;  // empty: nothing picked
    QStringList plant;
    // A regular expression; %1 may occur more than once and each occurrence takes the picked
    // value.
    QString finding;
};

// Documents still in the book after the last month, posted.
const QString kPostedStockIn = "select DJHM from ASPRKD where BZW = '3' order by DJHM desc limit 1";
const QString kPostedStockOut = "select DJHM from ASPCKD where BZW = '3' order by DJHM desc limit 1";
// Rows whose Jfje is zero or null and whose Dfje is not zero; plants use "not" on this to leave
// those rows of a document alone.
const QString kMoneyRow = "(coalesce(Jfje, 0) = 0 and coalesce(Dfje, 0) <> 0)";

const QList<Planted> kPlanted{
    {"GoodsStockAgainstItsLastLedgerRow", "select Spbm from ASPMXZM where Djhm is not null order by Idno desc limit 1",
     {"update ASPKM set kcje = kcje + 7 where Spbm = :v"}, "^商品 %1: kcje 应为 .*\\(商品保管帐末行"},
    {"AverageCost", "select Spbm from ASPKM where abs(Kcsl) >= 1 order by Spbm limit 1",
     {"update ASPKM set kcjg = kcjg + 1 where Spbm = :v"}, "^商品 %1: kcjg 应为 .*\\(kcje "},
    {"SizesInUse", "select Spbm from ASPKM order by Spbm desc limit 1",
     {"update ASPKM set kcslD = kcslD + 1 where Spbm = :v"}, "^商品 %1: 在用尺码合计应为"},
    {"CustomerBalanceAgainstItsLastLedgerRow",
     "select Dwbh from ABMMXZ where Djhm is not null order by Idno desc limit 1",
     {"update ABMK set jyje = jyje + 5, ncye = ncye + 5 where Bm = :v"}, "^客户 %1: jyje 应为 .*\\(ABMMXZ末行"},
    {"SupplierBalanceHandCorrected", "select Bm from AGYS order by Bm limit 1",
     {"update AGYS set bnjf = bnjf + 3 where Bm = :v"}, "^供应商 %1: jyje 应为 .*手工改过余额\\?"},
    {"PostedHeaderWithAnUnpostedLine", kPostedStockIn,
     {"update asprkdd set BZW = '1' where DJHM = :v and FLBH = (select max(FLBH) from asprkdd where DJHM = :v)"},
     "^入库单 %1 第 \\d+ 行: 单据已记帐，分录 BZW 应为"},
    {"HeaderTotal", kPostedStockOut, {"update ASPCKD set Je = Je + 1 where DJHM = :v"},
     "^出库单 %1: Je 应为 .*各分录 JE 合计"},
    {"UnpostedHeaderWithPostedLines", kPostedStockOut, {"update ASPCKD set BZW = '1' where DJHM = :v"},
     "^出库单 %1 第 \\d+ 行: 分录已记帐，单据头 BZW 实为 \"1\""},
    {"MissingGoods", "select Spbm from ASPCKDD order by DJHM desc limit 1", {"delete from ASPKM where Spbm = :v"},
     "^出库单 \\d+ 第 \\d+ 行: 商品 %1 不存在"},
    {"MissingSupplier", "select KHBM from ASPRKD order by DJHM desc limit 1", {"delete from AGYS where Bm = :v"},
     "^入库单 \\d+: 供应商 %1 不存在"},
    {"MissingCustomerOfAReceipt", "select Dwbh from ASKD order by Djhm desc limit 1", {"delete from ABMK where Bm = :v"},
     "^收款单 \\d+: 客户 %1 不存在"},
    {"LedgerRowsOfADocumentNotPosted", kPostedStockIn,
     {"update ASPRKD set BZW = '1' where DJHM = :v", "update asprkdd set BZW = '1' where DJHM = :v"},
     "^ASPMXZM Idno \\d+ \\(R%1 .*\\): 指向的入库单 %1 未记帐"},
    {"SalesLedgerRowOfTheWrongKind", "select Idno from AXSLSZ where Djhm is not null order by Idno desc limit 1",
     {"update AXSLSZ set Djhm = 'R' || substr(Djhm, 2) where Idno = :v"}, "^AXSLSZ Idno %1 \\(R.*\\): 单据号不是出库单"},
    {"SupplierLedgerRowOfAnotherSupplier", kPostedStockIn,
     {"update AGYMXZ set Dwbh = 'S99' where Djhm = :v and not " + kMoneyRow},
     "^AGYMXZ Idno \\d+ \\(%1 S99\\): 指向的入库单 %1 属于供应商 S\\d\\d$"},
    {"GoodsLedgerRowsMissing", kPostedStockIn, {"delete from ASPMXZM where Djhm = 'R' || :v"},
     "^入库单 %1 商品 .*: ASPMXZM 应有 \\d+ 行，实有 0 行"},
    {"CustomerLedgerRowMissing", kPostedStockOut, {"delete from ABMMXZ where Djhm = :v and not " + kMoneyRow},
     "^出库单 %1: ABMMXZ 应有 1 行，实有 0 行"},
    {"FlowLedgerRowOfAReceiptMissing", "select Djhm from ASKD where BZW = '3' order by Djhm desc limit 1",
     {"delete from ABMLSZ where Djhm = :v and jsfs = '回收欠帐'"}, "^收款单 %1: ABMLSZ 应有 1 行，实有 0 行"},
    {"CounterBelowTheHighestNumber", {}, {"update System set ykckdh = ykckdh - 1"}, "^计数器 ykckdh: 应不小于"},
    {"WorkState", {}, {"update System set Sys2 = '7'"}, "^工作状态 Sys2: 应为 \"0\"、\"1\" 或 \"2\"，实为 \"7\"$"},
};

TEST_F(RandomBookTest, AThousandRandomDocumentsLeaveTheBookCleanAndEveryPlantedFaultIsFound) {
    SCOPED_TRACE(QString("draw %1 (QUORVEL_AUDIT_DRAW=%1 replays it)").arg(draw).toStdString());
    for (int month = 0; month < kMonths; ++month) ASSERT_NO_FATAL_FAILURE(runMonth(month));
    // Each of the thousand saved documents must have raised exactly one of the four number
    // counters.
    ASSERT_EQ(db().scalar("select ykckdh + Ykrkdh + ykskdh + YKFKDH from System").toInt(), kMonths * kDocumentsPerMonth);
    // The random book must audit clean before anything is planted, or a finding below could come
    // from the book itself.
    ASSERT_TRUE(audit::run(db()).clean()) << findings().toStdString();

    // Each planted on the book as it is, and taken back before the next.
    for (const Planted& p : kPlanted) {
        SCOPED_TRACE(p.name);
        // The transaction ends with each pass of the loop, which takes the plant back before the
        // next one.
        Database::Transaction undo(db());
        const QString picked = p.pick.isEmpty() ? QString() : db().scalar(p.pick).toString();
        // An empty result from a pick would leave nothing to plant on, so the test stops here
        // instead of passing vacuously.
        ASSERT_TRUE(p.pick.isEmpty() || !picked.isEmpty()) << "nothing to plant on: " << p.pick.toStdString();
        // :v is bound only when something was picked; the counter and work-state plants need no
        // value.
        for (const QString& sql : p.plant) db().exec(sql, p.pick.isEmpty() ? Params{} : Params{{"v", picked}});
        // The picked value is escaped before it goes into the pattern, so it matches as literal
        // text.
        const QRegularExpression expected(p.pick.isEmpty() ? p.finding
                                                           : p.finding.arg(QRegularExpression::escape(picked)));
        const audit::Report report = audit::run(db());
        // Other findings may appear as well; it is enough that one matches the expected pattern.
        EXPECT_TRUE(std::any_of(report.findings.begin(), report.findings.end(),
                                [&](const audit::Finding& f) { return expected.match(f.text).hasMatch(); }))
            << "expected " << expected.pattern().toStdString() << "\n" << report.lines().join('\n').toStdString();
    }
    // A clean audit after every plant shows that each transaction really took its changes back.
    EXPECT_TRUE(audit::run(db()).clean()) << findings().toStdString();
}

}  // namespace
