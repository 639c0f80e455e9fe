/*
 * Posts stock-in documents through posting::post with stockin::kind() on a fresh TestDatabase and
 * checks each table the posting writes. The fixture's goods reads chosen ASPKM columns of one
 * code, book concatenates the rows of every written table plus System, and post posts a number as
 * a fixed operator. Each test seeds goods, a supplier in AGYS and documents with the stockbook
 * helpers before posting, so every expected value follows from the seeded numbers. Refusals and an
 * injected engine fault are checked against a book snapshot, which must come out unchanged.
 */
#include "documents/posting.h"
#include "stockdocs/stockin.h"
#include "support/stockbook.h"
#include "support/testdatabase.h"
#include "support/enginefaults.h"
#include "support/joinedrows.h"

#include <gtest/gtest.h>

using namespace stockbook;

namespace {

class StockInPostingTest : public testing::Test {
protected:
    // value(0) gives the first row, or an empty list when no goods has the code.
    QVariantList goods(const QString& code, const QString& columns) {
        return t.db().rows(QString("select %1 from ASPKM where Spbm = :c").arg(columns), {{"c", code}}).value(0);
    }
    // Two snapshots compare equal only when none of these tables, System included, gained, lost or
    // changed a row.
    QList<QVariantList> book() {
        QList<QVariantList> all;
        for (const char* table : {"ASPKM", "ASPMXZM", "AGYS", "AGYMXZ", "ASPRKD", "asprkdd", "System"})
            all += tableRows(t.db(), table);
        return all;
    }
    // Every test posts as the same operator, the name that ends up in RYJZ; the number defaults to
    // the first document.
    posting::Result post(const QString& number = "000000001") {
        return posting::post(t.db(), stockin::kind(), number, "李会计");
    }
    TestDatabase t;
};

TEST_F(StockInPostingTest, WorkedExampleMovesStockCostSupplierAndLedgers) {
    addGoods(t.db(), {.code = "G", .kcsl = 100, .kcje = 500, .kcjg = 5, .sizes = {60, 40}});
    addParty(t.db(), "AGYS", {.code = "S1", .byjf = 1000, .bnjf = 5000, .jyje = 2000});
    // The line is 5 packages of 12 at 6 per base unit, its sizes 24 and 36 adding up to the 60
    // base units received.
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000001", "S1",
                {{.code = "G", .bzlx = 12, .sl = 5, .dj = 6, .sizes = {24, 36}, .ggdw = "箱(12x)"}});

    ASSERT_TRUE(post().posted());

    // Stock 100 + 5 × 12 = 160, value 500 + 60 × 6 = 860, cost price 860 / 160 = 5.375, sizes 60 +
    // 24 = 84 and 40 + 36 = 76; lastprice is the line's 6 and both receiving totals are 60.
    const QVariantList g = goods("G", "Kcsl, kcje, kcjg, kcslA, kcslB, lastprice, Byrksl, Bnrksl, lastrkrq");
    EXPECT_DOUBLE_EQ(g[0].toDouble(), 160);
    EXPECT_DOUBLE_EQ(g[1].toDouble(), 860);
    EXPECT_DOUBLE_EQ(g[2].toDouble(), 5.375);
    EXPECT_DOUBLE_EQ(g[3].toDouble(), 84);
    EXPECT_DOUBLE_EQ(g[4].toDouble(), 76);
    EXPECT_DOUBLE_EQ(g[5].toDouble(), 6);
    EXPECT_DOUBLE_EQ(g[6].toDouble(), 60);
    EXPECT_DOUBLE_EQ(g[7].toDouble(), 60);
    EXPECT_EQ(g[8].toDate(), QDate(2004, 3, 15));

    const QVariantList ledger =
        t.db().rows("select Djhm, Rksl, Rkje, Kcsl, Kcje, Kcjg, Cksl, GGDW, Zyxx, slA, slB from ASPMXZM").value(0);
    // The goods ledger number is the document number with R in front.
    EXPECT_EQ(ledger[0].toString(), "R000000001");
    EXPECT_EQ(QList<double>({ledger[1].toDouble(), ledger[2].toDouble(), ledger[3].toDouble(), ledger[4].toDouble(),
                             ledger[5].toDouble()}),
              QList<double>({60, 360, 160, 860, 5.375}));
    EXPECT_TRUE(ledger[6].isNull()) << "nothing goes out";
    EXPECT_EQ(ledger[7].toString(), "箱(12x)");
    EXPECT_EQ(ledger[8].toString(), "从华南鞋业进货");
    EXPECT_EQ(ledger[9].toDouble() + ledger[10].toDouble(), 60);

    EXPECT_EQ(t.db().rows("select BZW, RYJZ, Je, RYZD from ASPRKD").value(0),
              QVariantList({"3", "李会计", 360.0, "张三"}));
    EXPECT_EQ(joinedRows(t.db(), "select BZW from asprkdd"), "3");
    // Each of the supplier's three totals grows by 360, and its ledger row records Jfje 360 with
    // the new balance 2360.
    EXPECT_EQ(t.db().rows("select byjf, bnjf, jyje from AGYS").value(0), QVariantList({1360.0, 5360.0, 2360.0}));
    EXPECT_EQ(t.db().rows("select Dwbh, Djhm, Jfje, Dfje, Jyje from AGYMXZ"),
              QList<QVariantList>({{"S1", "000000001", 360.0, 0.0, 2360.0}}));
}

TEST_F(StockInPostingTest, TwoLinesOfOneGoodsRaiseItTwiceAndTheSecondLedgerRowShowsBoth) {
    addGoods(t.db(), {.code = "G", .kcsl = 10, .kcje = 50, .kcjg = 5});
    addParty(t.db(), "AGYS", {.code = "S1"});
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000001", "S1",
                {{.code = "G", .sl = 10, .dj = 6, .sizes = {10}}, {.code = "G", .sl = 20, .dj = 7, .sizes = {20}}});
    ASSERT_TRUE(post().posted());
    // 10 at 6 gives 20 and 110, then 20 at 7 gives 40 and 250; each ledger row holds the running
    // result after its line, and Je is 60 + 140.
    EXPECT_EQ(goods("G", "Kcsl, kcje"), QVariantList({40.0, 250.0}));
    EXPECT_EQ(t.db().rows("select Kcsl, Kcje from ASPMXZM order by Idno"),
              QList<QVariantList>({{20.0, 110.0}, {40.0, 250.0}}));
    EXPECT_DOUBLE_EQ(t.db().scalar("select Je from ASPRKD").toDouble(), 200);
}

TEST_F(StockInPostingTest, NegativeStockReceivingLeavesNoStockAndNoCost) {
    addGoods(t.db(), {.code = "G", .kcsl = -10, .kcje = -50, .kcjg = 5});
    addParty(t.db(), "AGYS", {.code = "S1"});
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000001", "S1", {{.code = "G", .sl = 10, .dj = 7}});
    ASSERT_TRUE(post().posted());
    // -10 + 10 leaves no stock while the value -50 + 70 = 20 stays, and the cost price comes out 0
    // instead of 20 over zero units.
    EXPECT_EQ(goods("G", "Kcsl, kcje, kcjg"), QVariantList({0.0, 20.0, 0.0}));
}

TEST_F(StockInPostingTest, LinesPostedBeforeAreSkippedButCountInTheTotal) {
    // A book written by an older version, whose posting stopped after line 1.
    addGoods(t.db(), {.code = "G", .kcsl = 0});
    addParty(t.db(), "AGYS", {.code = "S1"});
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000001", "S1",
                {{.code = "G", .sl = 1, .dj = 10, .status = "3"}, {.code = "G", .sl = 2, .dj = 10}});
    ASSERT_TRUE(post().posted());
    EXPECT_DOUBLE_EQ(goods("G", "Kcsl").value(0).toDouble(), 2);
    EXPECT_EQ(t.db().scalar("select count(*) from ASPMXZM").toInt(), 1);
    EXPECT_DOUBLE_EQ(t.db().scalar("select Je from ASPRKD").toDouble(), 30);
    EXPECT_DOUBLE_EQ(t.db().scalar("select jyje from AGYS").toDouble(), 30);
}

TEST_F(StockInPostingTest, RefusalsChangeNothing) {
    addGoods(t.db(), {.code = "G"});
    addParty(t.db(), "AGYS", {.code = "S1"});
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000001", "S1", {{.code = "G", .sl = 1, .dj = 1}});
    t.db().exec("update ASPRKD set BZW = '3'");
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000002", "S1", {});
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000003", "S9", {{.code = "G", .sl = 1, .dj = 1}});
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000004", "S1",
                {{.code = "G", .sl = 1, .dj = 1}, {.code = "X1", .sl = 1, .dj = 1}, {.code = "X2", .sl = 1, .dj = 1}});
    struct Case {
        const char* number;
        posting::Outcome outcome;
        QString message;
    };
    const Case cases[] = {
        {"000000001", posting::Outcome::AlreadyPosted, "单据已经记帐!"},
        {"000000002", posting::Outcome::NoLines, "无效的单据,不能记帐！"},
        {"000000003", posting::Outcome::MissingCodes, "单据中的编码已不存在，不能记帐：供应商 S9"},
        {"000000004", posting::Outcome::MissingCodes, "单据中的编码已不存在，不能记帐：商品 X1、X2"},
        {"000000099", posting::Outcome::MissingDocument, "单据 000000099 不存在!"},
    };
    // A refusal is reported through the outcome and message only; the snapshot taken before all
    // five must still match afterwards.
    const auto before = book();
    for (const Case& c : cases) {
        const posting::Result r = post(c.number);
        EXPECT_EQ(r.outcome, c.outcome) << c.number;
        EXPECT_EQ(r.message, c.message) << c.number;
    }
    EXPECT_EQ(book(), before);
}

TEST_F(StockInPostingTest, AFailurePartWayLeavesTheBookAsItWas) {
    addGoods(t.db(), {.code = "G", .kcsl = 5, .kcje = 25, .kcjg = 5});
    addParty(t.db(), "AGYS", {.code = "S1", .jyje = 100});
    addDocument(t.db(), "ASPRKD", "asprkdd", "000000001", "S1",
                {{.code = "G", .sl = 1, .dj = 6}, {.code = "G", .sl = 2, .dj = 6}});
    // The supplier ledger refuses its row: stock and the goods ledger were written by then.
    enginefaults::failOn(t.db(), "insert", "AGYMXZ", "disk full", "after");
    const auto before = book();
    // The fault surfaces as a thrown DbError rather than an outcome, and the stock and goods
    // ledger already written are gone again.
    EXPECT_THROW(post(), DbError);
    EXPECT_EQ(book(), before);
    enginefaults::heal(t.db(), "insert", "AGYMXZ");
    EXPECT_TRUE(post().posted()) << "the document can be posted once the fault is gone";
    // 5 + 1 + 2 = 8: the retried posting moves both lines exactly once.
    EXPECT_DOUBLE_EQ(goods("G", "Kcsl").value(0).toDouble(), 8);
}

}  // namespace
