// The size analysis without its window, on the book of sizebook.h: the
// split, sell-through and cover
// arithmetic on worked examples; the figures read from the ledgers and the
// stock; the missing-size rule; the order made from a suggestion.
#include "database/rowset.h"
#include "moneydocs/orders.h"
#include "queries/sizeanalysis.h"
#include "queries/sizebook.h"
#include "support/scriptedprompter.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace queries;

TEST(SizeArithmetic, SplitsFollowTheCurveAndAddUpExactly) {
    struct Case {
        int total;
        QList<double> weights;
        QList<int> expected;
    };
    const Case cases[] = {
        {12, {1, 2, 4, 3, 2}, {1, 2, 4, 3, 2}},
        // 2.5, 5, 10, 7.5, 5: the two halves tie; the size that sells more takes the extra pair.
        {30, {1, 2, 4, 3, 2}, {2, 5, 10, 8, 5}},
        {13, {1, 2, 4, 3, 2}, {1, 2, 5, 3, 2}},
        {12, {1, 2, 4, 3, 2, 0}, {1, 2, 4, 3, 2, 0}},
        {4, {-1, 1, 1}, {0, 2, 2}},   // more returned than sold weighs nothing
        {5, {0, 0, 0}, {2, 2, 1}},    // nothing sold anywhere: evenly
        {0, {1, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QList<int> parts = sizes::splitByCurve(c.total, c.weights);
        EXPECT_EQ(parts, c.expected) << c.total;
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0), std::max(c.total, 0));
    }
}

TEST(SizeArithmetic, SellThroughShareAndCoverTreatNegativeStockAsNone) {
    EXPECT_EQ(sizes::percent(sizes::sellThrough(3, 1)), "75.0%");
    EXPECT_EQ(sizes::percent(sizes::sellThrough(3, -2)), "100.0%");  // oversold: the shelf is empty, not owed
    EXPECT_EQ(sizes::percent(sizes::sellThrough(0, 0)), "");
    EXPECT_EQ(sizes::percent(sizes::share(1, 12)), "8.3%");
    EXPECT_EQ(sizes::percent(sizes::share(1, 0)), "");
    // 31 days sold 1, 2, 4, 3 and 0; 62 days wanted, less the stock 3, 0, 5, -2 and 1.
    EXPECT_EQ(sizes::cover({1, 2, 4, 3, 0}, {3, 0, 5, -2, 1}, 31, 62), QList<int>({0, 4, 3, 6, 0}));
    EXPECT_EQ(sizes::cover({1, 2}, {0, 0}, 31, 0), QList<int>({0, 0}));
}

class SizeAnalysisTest : public testing::Test {
protected:
    SizeAnalysisTest() { sizebook::fill(db()); }
    Database& db() { return t.db(); }

    SizeAnalysis run(SizeCriteria c = {}) {
        if (!c.from.isValid()) c.from = QDate(2026, 3, 1);
        if (!c.to.isValid()) c.to = QDate(2026, 3, 31);
        c.asOf = QDate(2026, 3, 31);
        SizeAnalysis analysis(db());
        analysis.run(c);
        return analysis;
    }
    // What the order window gives the order rules: the book, its System row,
    // the clerk 张三 and the business date 2026-03-31.
    DocumentRules::Context orderContext() {
        config.setTable("System");
        config.open();
        return {db(), config, prompter, [] { return QString("张三"); }, [] { return QDate(2026, 3, 31); }};
    }
    static QList<double> list(std::span<const double> numbers) { return {numbers.begin(), numbers.end()}; }
    static QStringList codes(const SizeAnalysis& a) {
        QStringList out;
        for (const SizeItem& item : a.items()) out.append(item.code);
        return out;
    }

    TestDatabase t;
    RowSet config{t.db()};  // the System row the order rules read
    ScriptedPrompter prompter;
};

TEST_F(SizeAnalysisTest, SalesReceiptsAndStockAreReadPerSizeFromTheLedgersDocumentRows) {
    const SizeAnalysis a = run();
    EXPECT_EQ(a.labels(), QStringList({"36", "37", "38", "39", "40", "41"}));
    // Goods with neither movement nor stock are left out.
    EXPECT_EQ(codes(a), QStringList({"XZ001", "XZ002", "XZ003"}));
    const SizeItem& x = *a.item("xz001");
    EXPECT_EQ(list(x.figures.sold), QList<double>({1, 2, 4, 3, 2, 0}));
    EXPECT_EQ(list(x.figures.received), QList<double>({3, 2, 2, 2, 2, 0}));
    EXPECT_EQ(list(x.figures.stock), QList<double>({3, 0, 5, -2, 4, 0}));
    // A category's curve is of its own goods; the sub-category keeps its own.
    EXPECT_EQ(list(a.category("01").figures.sold), QList<double>({1, 2, 4, 3, 2, 0}));
    EXPECT_EQ(list(a.category("0101").figures.sold), QList<double>({0, 4, 8, 8, 4, 0}));

    const SizeTable table = a.salesTable();
    ASSERT_EQ(table.rowCount, 2 * 5 + 5 + 5 + 5);  // two items and 01's subtotal, one item and 0101's subtotal
    const int s37 = table.column("slB"), total = table.column("hj");
    EXPECT_EQ(table.titles[s37], "尺码|37");
    EXPECT_EQ(table.row(0).mid(0, 5), QVariantList({"XZ001", "XZ001", QString(), "运动鞋", "销售"}));
    EXPECT_EQ(table.value(0, total).toDouble(), 12);
    EXPECT_EQ(table.value(3, table.column("slD")).toString(), "100.0%");  // 39 sold 3 with stock -2
    EXPECT_EQ(table.value(4, s37).toString(), "16.7%");                    // 2 of 12
    EXPECT_EQ(table.value(10, table.column("Spmc")).toString(), "小计");
    EXPECT_EQ(table.value(12, total).toDouble(), 10 + 8);  // 01's stock: XZ001 10 and XZ002 8
}

TEST_F(SizeAnalysisTest, CriteriaNarrowTheGoodsButNotTheCategoryCurves) {
    struct Case {
        SizeCriteria criteria;
        QStringList expected;
    };
    const Case cases[] = {
        {{.category = "01"}, {"XZ001", "XZ002", "XZ003"}},  // with its sub-category
        {{.category = "0101"}, {"XZ003"}},
        {{.goods = "FZ001"}, {"FZ001"}},                    // chosen by code: listed without movement
        {{.supplier = "G1"}, {"XZ001"}},
        {{.supplier = "G2"}, {"XZ003"}},
        {{.category = "0101", .supplier = "G1"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(run(c.criteria)), c.expected) << c.criteria.category.toStdString();
    // One item chosen is still measured against its whole category.
    const SizeAnalysis one = run({.goods = "XZ002"});
    EXPECT_EQ(list(one.category("01").figures.sold), QList<double>({1, 2, 4, 3, 2, 0}));
}

// A category is read by its own goods' ledger rows, the whole book by the
// range's rows: both must find the same figures, a code the ledger spells in
// another case included, and list the goods in code order whatever order the
// goods list holds them in.
TEST_F(SizeAnalysisTest, ACategoryReadOnItsOwnAgreesWithTheWholeBook) {
    sizebook::goods(db(), "xz000", "01", {1, 0, 0, 0, 0, 0}, {});
    sizebook::movement(db(), "AXSLSZ", "xz003", "C000000005", "2026-03-15", {0, 1, 0, 0, 0, 0});
    sizebook::movement(db(), "ASPMXZM", "Xz003", "R000000006", "2026-03-15", {0, 0, 2, 0, 0, 0});
    const SizeAnalysis whole = run();
    EXPECT_EQ(codes(whole), QStringList({"xz000", "XZ001", "XZ002", "XZ003"}));
    for (const QString& scope : {QString("01"), QString("0101")}) {
        const SizeAnalysis part = run({.category = scope});
        ASSERT_FALSE(part.items().isEmpty()) << scope.toStdString();
        for (const SizeItem& item : part.items()) {
            const SizeItem* same = whole.item(item.code);
            ASSERT_NE(same, nullptr) << item.code.toStdString();
            EXPECT_EQ(list(item.figures.sold), list(same->figures.sold)) << item.code.toStdString();
            EXPECT_EQ(list(item.figures.received), list(same->figures.received)) << item.code.toStdString();
            EXPECT_EQ(list(item.figures.stock), list(same->figures.stock)) << item.code.toStdString();
        }
        EXPECT_EQ(list(part.category(scope).figures.sold), list(whole.category(scope).figures.sold));
    }
    EXPECT_EQ(list(whole.item("XZ003")->figures.sold), QList<double>({0, 5, 8, 8, 4, 0}));
    EXPECT_EQ(list(whole.item("XZ003")->figures.received), QList<double>({5, 9, 15, 13, 9, 5}));
}

// The window keeps showing a table while the next run reads the book: the
// table holds the figures it was made from.
TEST_F(SizeAnalysisTest, ATableOutlivesTheNextRun) {
    SizeAnalysis a = run();
    const SizeTable table = a.salesTable();
    const int total = table.column("hj");
    a.run({.from = QDate(2026, 3, 1), .to = QDate(2026, 3, 31), .goods = "FZ001"});
    EXPECT_EQ(a.salesTable().rowCount, 2 * 5);
    ASSERT_EQ(table.rowCount, 2 * 5 + 5 + 5 + 5);
    EXPECT_EQ(table.value(0, 0).toString(), "XZ001");
    EXPECT_EQ(table.value(0, total).toDouble(), 12);
    EXPECT_FALSE(table.value(table.rowCount, 0).isValid());
}

TEST_F(SizeAnalysisTest, MissingSizesAreThoseThatSellInTheCategoryAndHaveNoStock) {
    struct Case {
        double threshold;
        QStringList expected;  // code: missing sizes
    };
    const Case cases[] = {
        // XZ001: 37 (none in stock) and 39 (-2) sell; 41 has no stock but sells nowhere.
        // XZ002: 36 sells 1 of 12 in 01, under the threshold.
        {0.10, {"XZ001:37、39"}},
        {0.05, {"XZ001:37、39", "XZ002:36"}},
        {0.30, {}},
    };
    for (const Case& c : cases) {
        QStringList found;
        const SizeTable table = run().missingTable(c.threshold);
        for (int r = 0; r < table.rowCount; ++r)
            found.append(table.value(r, 0).toString() + ":" + table.value(r, table.column("qm")).toString());
        EXPECT_EQ(found, c.expected) << c.threshold;
    }
    const SizeAnalysis a = run();
    const QList<SizeAnalysis::Missing> missing = a.missing(0.10);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing[0].missingSold, 2 + 3);
    EXPECT_EQ(missing[0].daysSinceSale, 11);
    EXPECT_EQ(missing[0].restStock, 3 + 5 + 4 + 0);
}

TEST_F(SizeAnalysisTest, SuggestionsFollowTheItemOrFallBackToItsCategory) {
    const SizeAnalysis a = run();
    // XZ003 sold 24: its own curve.
    const auto own = a.split(*a.item("XZ003"), 12);
    EXPECT_EQ(own.basis, SizeAnalysis::Basis::Item);
    EXPECT_EQ(own.quantities, QList<int>({0, 2, 4, 4, 2, 0}));
    // XZ002 sold nothing: 01's curve 1/2/4/3/2.
    for (const auto& [total, expected] : {std::pair{12, QList<int>{1, 2, 4, 3, 2, 0}}, {30, {2, 5, 10, 8, 5, 0}}}) {
        const auto fallback = a.split(*a.item("XZ002"), total);
        EXPECT_EQ(fallback.basis, SizeAnalysis::Basis::Category);
        EXPECT_EQ(fallback.quantities, expected);
    }
    // Cover 62 days of March's sales, less the stock (the -2 of 39 counts as none).
    EXPECT_EQ(a.cover(*a.item("XZ001"), 62).quantities, QList<int>({0, 4, 3, 6, 0, 0}));
    const SizeTable table = a.suggestionTable({own});
    EXPECT_EQ(table.value(0, table.column("yj")).toString(), "本品销售");
    EXPECT_EQ(table.value(0, table.column("hj")).toInt(), 12);
}

TEST_F(SizeAnalysisTest, AnOrderFromASuggestionIsNumberedAndWrittenByTheOrderRules) {
    const DocumentRules::Context context = orderContext();
    const SizeAnalysis a = run();
    const auto s = a.split(*a.item("XZ002"), 30);

    // A supplier the book does not know: told, nothing written, the counter unmoved.
    EXPECT_EQ(orders::makeOrder(context, "G9", {{"XZ002", s.quantities}}), "");
    EXPECT_EQ(prompter.messages, QStringList({"不存在的供应商代码!\n请重新录入...."}));
    EXPECT_EQ(db().scalar("select count(*) from AOrders").toInt(), 0);
    EXPECT_EQ(db().scalar("select LastOrder from System").toInt(), 7);

    const QString number = orders::makeOrder(context, "G1", {{"XZ002", s.quantities}, {"XZ001", {0, 1, 0, 2, 0, 0}}});
    EXPECT_EQ(number, "000000008");
    EXPECT_EQ(db().scalar("select LastOrder from System").toInt(), 8);
    EXPECT_EQ(db().rows("select KHBM, DWMC, BZW, RYZD from AOrders").value(0),
              QVariantList({"G1", "示例体育用品商店", "1", "张三"}));
    EXPECT_EQ(db().scalar("select RQ from AOrders").toDate(), QDate(2026, 3, 31));
    EXPECT_EQ(db().rows("select FLBH, Spbm, BzLx, GGDW, SL, JBSL, A0, A1, A2, A3, A4, A5 from AOrdersD order by FLBH"),
              QList<QVariantList>({{1, "XZ002", 1, "双", 30.0, 30.0, 2, 5, 10, 8, 5, 0},
                                   {2, "XZ001", 1, "双", 3.0, 3.0, 0, 1, 0, 2, 0, 0}}));
}

TEST_F(SizeAnalysisTest, AnOrderAfterMonthEndIsRefusedWithNothingWritten) {
    db().exec("update System set Sys2 = '2'");
    const DocumentRules::Context context = orderContext();
    EXPECT_EQ(orders::makeOrder(context, "G1", {{"XZ002", {1, 1, 1, 1, 1, 1}}}), "");
    EXPECT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(db().scalar("select count(*) from AOrders").toInt(), 0);
    EXPECT_EQ(db().scalar("select LastOrder from System").toInt(), 7);
}

}  // namespace
