/*
 * Posts stock-out documents through posting::post with stockout::kind() and checks goods, the
 * goods ledger, the sales and customer line ledgers, the customer, its detail ledger and the
 * document. book_ holds the TestDatabase behind a pointer so freshBook can replace it between
 * table-driven cases; db() reads whichever database is current, so seeding must come after
 * freshBook. Sales are seeded with addSale, giving the customer code, the name typed on the
 * document and the way of payment. Refusals and injected faults are checked against a snapshot of
 * every written table, and the last test shows a failed posting leaves nothing behind for the next
 * one.
 */
#include "documents/posting.h"
#include "stockdocs/stockout.h"
#include "support/stockbook.h"
#include "support/testdatabase.h"
#include "support/enginefaults.h"
#include "support/joinedrows.h"

#include <gtest/gtest.h>

using namespace stockbook;

namespace {

class StockOutPostingTest : public testing::Test {
protected:
    // value(0) gives the first row of any query, or an empty list when it has none.
    QVariantList row(const QString& sql) { return db().rows(sql).value(0); }
    QVariantList goods(const QString& code, const QString& columns) {
        return db().rows(QString("select %1 from ASPKM where Spbm = :c").arg(columns), {{"c", code}}).value(0);
    }
    int count(const QString& table) { return db().scalar("select count(*) from " + table).toInt(); }
    QList<QVariantList> book() {
        QList<QVariantList> all;
        // Two snapshots compare equal only when none of these tables, System included, changed.
        for (const char* table : {"ASPKM", "ASPMXZM", "AXSLSZ", "ABMLSZ", "ABMK", "ABMMXZ", "ASPCKD", "ASPCKDD", "System"})
            all += tableRows(db(), table);
        return all;
    }
    posting::Result post(const QString& number = "000000001") {
        return posting::post(db(), stockout::kind(), number, "李会计");
    }
    Database& db() { return book_->db(); }
    // Replacing the pointer destroys the previous database, so nothing of an earlier case
    // survives.
    void freshBook() { book_ = std::make_unique<TestDatabase>(); }
    std::unique_ptr<TestDatabase> book_ = std::make_unique<TestDatabase>();
};

// The worked example, as a cash sale and as a sale on account: stock, cost and
// ledgers are the same; only the customer's side of the account differs.
TEST_F(StockOutPostingTest, WorkedExampleCashAndOnAccount) {
    struct Case {
        const char* wayOfSale;
        QVariantList customer;  // byjf, bnjf, bydf, bndf, jyje
        double dfje;
    };
    // For cash and retail the sale is charged and paid at once, so byjf and bnjf grow by 95 and so
    // do bydf and bndf, leaving jyje at 300; on account only the charge side grows and jyje
    // becomes 395.
    const Case cases[] = {
        {"现金", {195.0, 595.0, 95.0, 95.0, 300.0}, 95},
        {"零售", {195.0, 595.0, 95.0, 95.0, 300.0}, 95},
        {"记帐", {195.0, 595.0, 0.0, 0.0, 395.0}, 0},
    };
    for (const Case& c : cases) {
        freshBook();
        addGoods(db(), {.code = "G", .kcsl = 160, .kcje = 860, .kcjg = 5.375, .sizes = {84, 76}});
        addParty(db(), "ABMK", {.code = "K", .name = "阳光体育", .byjf = 100, .bnjf = 500, .jyje = 300});
        addSale(db(), "000000001", "K", "阳光体育", c.wayOfSale,
                {{.code = "G", .sl = 10, .dj = 9.5, .sizes = {4, 6}, .remark = "加急"}});
        ASSERT_TRUE(post().posted()) << c.wayOfSale;

        // 160 - 10 = 150, value 860 - 10 × 5.375 = 806.25 with the cost price unchanged, sizes 84
        // - 4 = 80 and 76 - 6 = 70, and the sales value 10 × 9.5 = 95.
        EXPECT_EQ(goods("G", "Kcsl, kcje, kcjg, kcslA, kcslB, Bycksl, Bncksl, byxsje, bnxsje"),
                  QVariantList({150.0, 806.25, 5.375, 80.0, 70.0, 10.0, 10.0, 95.0, 95.0}));
        EXPECT_EQ(goods("G", "lastckrq").value(0).toDate(), QDate(2004, 3, 15));
        EXPECT_EQ(row("select Djhm, Cksl, Ckje, Kcsl, Kcje, Kcjg, Zyxx, slA, slB from ASPMXZM"),
                  QVariantList({"C000000001", 10.0, 53.75, 150.0, 806.25, 5.375, "销售", 4.0, 6.0}))
            << "out at cost, not at the selling price";
        EXPECT_TRUE(row("select Rksl from ASPMXZM").value(0).isNull());
        // The sales ledger keeps the selling price, 10 × 9.5 = 95, and the line's remark in bzxx.
        EXPECT_EQ(row("select Djhm, Spbm, khmc, bzxx, sl, dj, je, slA, slB from AXSLSZ"),
                  QVariantList({"C000000001", "G", "阳光体育", "加急", 10.0, 9.5, 95.0, 4.0, 6.0}));
        EXPECT_EQ(row("select Dwbh, Djhm, jsfs, spmc, artno, color, jldw, sl, dj, je from ABMLSZ"),
                  QVariantList({"K", "000000001", c.wayOfSale, "跑步鞋", "R-1001", "白", "双", 10.0, 9.5, 95.0}));
        EXPECT_EQ(row("select BZW, RYJZ, Je from ASPCKD"), QVariantList({"3", "李会计", 95.0}));
        EXPECT_EQ(db().scalar("select BZW from ASPCKDD").toString(), "3");
        EXPECT_EQ(row("select byjf, bnjf, bydf, bndf, jyje from ABMK where Bm = 'K'"), c.customer) << c.wayOfSale;
        // The single detail row charges 95, records the paid part in Dfje and carries the
        // customer's new balance.
        EXPECT_EQ(db().rows("select Dwbh, Djhm, Jfje, Dfje, Jyje from ABMMXZ"),
                  QList<QVariantList>({{"K", "000000001", 95.0, c.dfje, c.customer[4]}}))
            << c.wayOfSale;
    }
}

TEST_F(StockOutPostingTest, StockMayGoBelowNothingAndNoCostGivesNoValue) {
    struct Case {
        double kcsl, kcjg;
        QVariantList after;  // Kcsl, kcje, kcslA
        double ckje;
    };
    // Case one: 4 - 10 = -6 units, value 20 - 10 × 5 = -30 and Ckje 50; with a cost price of 0
    // both value and Ckje stay 0 whatever the quantity.
    const Case cases[] = {
        {4, 5, {-6.0, -30.0, -6.0}, 50},  // more than in stock: the warnings only told
        {0, 0, {-10.0, 0.0, -10.0}, 0},   // never received: no cost
        {30, 0, {20.0, 0.0, 20.0}, 0},
    };
    for (const Case& c : cases) {
        freshBook();
        // All stock sits in the first size, so kcslA falls along with Kcsl.
        addGoods(db(), {.code = "G", .kcsl = c.kcsl, .kcje = c.kcsl * c.kcjg, .kcjg = c.kcjg, .sizes = {c.kcsl}});
        addParty(db(), "ABMK", {.code = "K"});
        addSale(db(), "000000001", "K", "某店", "记帐", {{.code = "G", .sl = 10, .dj = 20, .sizes = {10}}});
        ASSERT_TRUE(post().posted());
        EXPECT_EQ(goods("G", "Kcsl, kcje, kcslA"), c.after) << c.kcsl << " at " << c.kcjg;
        EXPECT_DOUBLE_EQ(db().scalar("select Ckje from ASPMXZM").toDouble(), c.ckje);
        // 10 × 20 = 200.
        EXPECT_DOUBLE_EQ(db().scalar("select je from AXSLSZ").toDouble(), 200) << "sold at its price all the same";
    }
}

// Three lines give three rows in each line ledger and one in the customer's
// detail ledger; names longer than the ledgers' columns are cut to fit.
TEST_F(StockOutPostingTest, ThreeLinesOneDetailRowAndLongNamesCutToTheirColumns) {
    // G1's unit and name are longer than the ledger columns they are copied into.
    addGoods(db(), {.code = "G1", .kcjg = 2, .baseUnit = "双双双双双双双双", .name = "超轻透气减震专业马拉松跑步鞋男款白蓝色大码"});
    addGoods(db(), {.code = "G2", .kcjg = 3});
    addGoods(db(), {.code = "G3", .kcjg = 4});
    // The walk-in customer is in every book; its name is typed on the document.
    addSale(db(), "000000001", stockout::kWalkIn, "东城区体育中心附属游泳馆零售部", "零售",
            {{.code = "G1", .sl = 1, .dj = 10}, {.code = "G2", .sl = 2, .dj = 10}, {.code = "G3", .sl = 3, .dj = 10}});
    ASSERT_TRUE(post().posted());
    for (const char* table : {"ASPMXZM", "AXSLSZ", "ABMLSZ"}) EXPECT_EQ(count(table), 3) << table;
    EXPECT_EQ(count("ABMMXZ"), 1);
    // Three lines at 10 each give 10 + 20 + 30 = 60 in one detail row, charged and paid in full,
    // so its balance is 0.
    EXPECT_EQ(row("select Jfje, Dfje, Jyje from ABMMXZ"), QVariantList({60.0, 60.0, 0.0}));
    EXPECT_EQ(row("select byjf, bydf, jyje from ABMK where Bm = '0000'"), QVariantList({60.0, 60.0, 0.0}))
        << "the walk-in customer collects its sales on both sides";

    EXPECT_EQ(joinedRows(db(), "select khmc from AXSLSZ", "|"),
              "东城区体育中心附属游泳馆|东城区体育中心附属游泳馆|东城区体育中心附属游泳馆")
        << "the typed walk-in name, cut to the sales ledger's 12 characters";
    // The expected values are the name's first 12 characters and the unit's first 4.
    EXPECT_EQ(row("select spmc, jldw from ABMLSZ where sl = 1"), QVariantList({"超轻透气减震专业马拉松跑", "双双双双"}));
}

TEST_F(StockOutPostingTest, ATwentyCharacterCustomerNameGoesIntoTheSalesLedgerCut) {
    const QString name = "北京市朝阳区阳光体育用品连锁有限公司总店";  // 20 characters
    ASSERT_EQ(name.size(), 20);
    addGoods(db(), {.code = "G"});
    addParty(db(), "ABMK", {.code = "K", .name = name});
    addSale(db(), "000000001", "K", name, "记帐", {{.code = "G", .sl = 1, .dj = 10}});
    ASSERT_TRUE(post().posted());
    // left(12) is the length the sales ledger keeps of khmc.
    EXPECT_EQ(db().scalar("select khmc from AXSLSZ").toString(), name.left(12));
}

TEST_F(StockOutPostingTest, RefusalsChangeNothing) {
    addGoods(db(), {.code = "G"});
    // K9 is never added to ABMK, so this sale names a missing customer.
    addSale(db(), "000000001", "K9", "无名", "记帐", {{.code = "G", .sl = 1, .dj = 1}});
    // Saved past the window's rule (by hand in the book): the walk-in customer never buys on account.
    addSale(db(), "000000002", stockout::kWalkIn, "路人", "记帐", {{.code = "G", .sl = 1, .dj = 1}});
    // A line in packages of 6 (by SQL or an import): its sizes add up to 2, posting would take 12.
    addParty(db(), "ABMK", {.code = "K"});
    addSale(db(), "000000003", "K", "某店", "记帐",
            {{.code = "G", .sl = 1, .dj = 1, .sizes = {1}}, {.code = "G", .bzlx = 6, .sl = 2, .dj = 1, .sizes = {2}}});
    const auto before = book();
    EXPECT_EQ(post("000000001").message, "单据中的编码已不存在，不能记帐：客户 K9");
    EXPECT_EQ(post("000000002").message, "散户不允许进行欠帐!");
    const posting::Result packaged = post("000000003");
    EXPECT_EQ(packaged.outcome, posting::Outcome::Refused);
    EXPECT_EQ(packaged.message, "出库单第 2 行(商品 G)的包装类型为 6，出库只能按基本单位(包装类型 1)，不能记帐！");
    // None of the three refusals wrote anything.
    EXPECT_EQ(book(), before);
}

TEST_F(StockOutPostingTest, AFailurePartWayLeavesTheBookAsItWas) {
    addGoods(db(), {.code = "G", .kcsl = 50, .kcje = 250, .kcjg = 5, .sizes = {50}});
    addParty(db(), "ABMK", {.code = "K", .jyje = 100});
    addSale(db(), "000000001", "K", "某店", "记帐",
            {{.code = "G", .sl = 1, .dj = 9, .sizes = {1}}, {.code = "G", .sl = 2, .dj = 9, .sizes = {2}}});
    // The customer's detail ledger refuses its row: stock, the three line
    // ledgers and the customer's balance were written by then.
    enginefaults::failOn(db(), "insert", "ABMMXZ", "disk full", "after");
    const auto before = book();
    EXPECT_THROW(post(), DbError);
    EXPECT_EQ(book(), before);
    enginefaults::heal(db(), "insert", "ABMMXZ");
    EXPECT_TRUE(post().posted()) << "the document can be posted once the fault is gone";
    // 50 - 1 - 2 = 47 in stock and in the first size, and jyje is 100 + 9 + 18 = 127.
    EXPECT_EQ(goods("G", "Kcsl, kcslA"), QVariantList({47.0, 47.0}));
    EXPECT_DOUBLE_EQ(db().scalar("select jyje from ABMK where Bm = 'K'").toDouble(), 127);
}

// What a posting keeps prepared goes back to the book's connection after a
// failure part-way and serves the next posting: nothing of the failed
// posting's values may reach the rows of the next one.
TEST_F(StockOutPostingTest, APostingAfterOneThatFailedPartWayWritesOnlyItsOwnValues) {
    addGoods(db(), {.code = "G", .kcsl = 50, .kcje = 250, .kcjg = 5, .sizes = {50}});
    // All of H sits in its second size, so selling 3 takes kcslB to 17 and leaves kcslA at 0.
    addGoods(db(), {.code = "H", .kcsl = 20, .kcje = 160, .kcjg = 8, .sizes = {0, 20}, .name = "篮球鞋", .artNo = "B-2",
                    .colour = "黑"});
    addParty(db(), "ABMK", {.code = "K", .jyje = 100});
    addParty(db(), "ABMK", {.code = "L", .name = "另一店"});
    addSale(db(), "000000001", "K", "某店", "记帐",
            {{.code = "G", .sl = 1, .dj = 9, .sizes = {1}, .remark = "第一行"},
             {.code = "G", .sl = 2, .dj = 9, .sizes = {2}, .remark = "第二行"}});
    addSale(db(), "000000002", "L", "另一店", "现金", {{.code = "H", .sl = 3, .dj = 12, .sizes = {0, 3}}});
    // The second line's sales row is refused: its stock, its goods ledger row
    // and the whole first line were written by then.
    enginefaults::failOn(db(), "insert", "AXSLSZ", "disk full", "before", "new.sl = 2");
    EXPECT_THROW(post("000000001"), DbError);
    // Document 2 posts on the same connection right after the failed one.
    ASSERT_TRUE(post("000000002").posted());

    // G is back as seeded: the failed posting's stock was undone.
    EXPECT_EQ(goods("G", "Kcsl, kcje, kcslA"), QVariantList({50.0, 250.0, 50.0}));
    // H: 20 - 3 = 17 units, 160 - 3 × 8 = 136 in value, 3 sold for 3 × 12 = 36.
    EXPECT_EQ(goods("H", "Kcsl, kcje, kcslA, kcslB, Bycksl, byxsje"), QVariantList({17.0, 136.0, 0.0, 17.0, 3.0, 36.0}));
    EXPECT_EQ(db().rows("select Djhm, Spbm, Zyxx, Cksl, Ckje, Kcsl, Kcje, Kcjg, slA, slB from ASPMXZM"),
              QList<QVariantList>({{"C000000002", "H", "销售", 3.0, 24.0, 17.0, 136.0, 8.0, 0.0, 3.0}}));
    // bzxx is empty: neither remark of document 1 reached document 2's row.
    EXPECT_EQ(db().rows("select Djhm, Spbm, khmc, bzxx, sl, dj, je, slA, slB from AXSLSZ"),
              QList<QVariantList>({{"C000000002", "H", "另一店", "", 3.0, 12.0, 36.0, 0.0, 3.0}}));
    EXPECT_EQ(db().rows("select Dwbh, Djhm, jsfs, spmc, artno, color, sl, dj, je, slA, slB from ABMLSZ"),
              QList<QVariantList>({{"L", "000000002", "现金", "篮球鞋", "B-2", "黑", 3.0, 12.0, 36.0, 0.0, 3.0}}));
    // A cash sale is charged and paid at 36, leaving a balance of 0.
    EXPECT_EQ(db().rows("select Dwbh, Djhm, Jfje, Dfje, Jyje from ABMMXZ"),
              QList<QVariantList>({{"L", "000000002", 36.0, 36.0, 0.0}}));

    enginefaults::heal(db(), "insert", "AXSLSZ");
    ASSERT_TRUE(post("000000001").posted()) << "the failed document posts in full once the fault is gone";
    // 250 - 3 × 5 = 235, and each line's sales row keeps its own remark and quantity in order.
    EXPECT_EQ(goods("G", "Kcsl, kcje, kcslA"), QVariantList({47.0, 235.0, 47.0}));
    EXPECT_EQ(db().rows("select bzxx, sl, slA from AXSLSZ where Spbm = 'G' order by Idno"),
              QList<QVariantList>({{"第一行", 1.0, 1.0}, {"第二行", 2.0, 2.0}}));
    EXPECT_DOUBLE_EQ(db().scalar("select jyje from ABMK where Bm = 'K'").toDouble(), 127);
}

}  // namespace
