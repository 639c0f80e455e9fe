// The stock summaries the program runs, which total each goods item once,
// hold every row and column the statements as first written give — in the
// same order, money to the cent — on a random book whose awkward corners
// (codes in small letters, goods of no category or of a category without
// its row, lines of goods no longer on file, documents and lines posted
// apart, returns and fractions) are each drawn many times.
#include "documents/documentkind.h"
#include "stockdocs/stocksummary.h"
#include "support/stockbook.h"
#include "support/testdatabase.h"
#include "tools/writtensummaries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace stocksummary;

namespace {

class SummaryEqualityTest : public testing::Test {
protected:
    SummaryEqualityTest() : rng(20030715u) {
        db.exec("insert into ASPLB (Bm, Mc) values ('01', '运动鞋'), ('02', '皮鞋'), ('a3', '童鞋'), ('B4', '凉鞋'), "
                "('05', '无货类别')");
        const QStringList categories{"01", "02", "a3", "B4", "99", {}};  // 99 has no row; the last is none at all
        for (int i = 1; i <= 40; ++i) {
            const QString code = QString(i % 3 ? "SP%1" : "sp%1").arg(i, 2, 10, QChar('0'));
            goods.append(code);
            stockbook::addGoods(db, {.code = code, .kcjg = uniform(0, 50000) / 800.0, .name = QString("鞋%1").arg(i),
                                     .xsdj = uniform(100, 9000) / 100.0, .pfdj = uniform(100, 9000) / 100.0});
            const QString category = categories[uniform(0, int(categories.size()) - 1)];
            db.exec("update ASPKM set Splb = :lb, ArtNo = :artno where Spbm = :code",
                    {{"lb", category.isEmpty() ? QVariant() : category},
                     {"artno", i % 7 ? QVariant(QString("A-%1").arg(i % 5)) : QVariant()},
                     {"code", code}});
        }
        goods.append("GONE");  // a code some lines carry that is no longer on file
        for (const auto& [header, lines] : {std::pair{"ASPRKD", "asprkdd"}, std::pair{"ASPCKD", "ASPCKDD"}})
            for (int d = 1; d <= 60; ++d) addDocument(header, lines, d);
    }

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    // Mostly posted as a whole; now and then the header or some lines alone.
    void addDocument(const QString& header, const QString& lineTable, int d) {
        QList<stockbook::Line> lines;
        for (int j = uniform(1, 6); j > 0; --j)
            lines.append({.code = goods[uniform(0, int(goods.size()) - 1)], .sl = uniform(-30, 300) / 10.0,
                          .dj = uniform(1, 99999) / 100.0, .status = uniform(1, 10) <= 8 ? "3" : "1"});
        const QString number = documentNumber(d - 1);
        stockbook::addDocument(db, header, lineTable, number, "G01", lines,
                               QDate(2003, 6, 25).addDays(uniform(0, 45)));
        const QStringList posters{"张三", "李四", "O'Neil"};
        if (uniform(1, 10) <= 8)
            db.exec(QString("update %1 set BZW = '3', RYJZ = :p where DJHM = :n").arg(header),
                    {{"p", posters[uniform(0, 2)]}, {"n", number}});
    }

    // The summary with each query's statement as first written.
    static Kind asWritten(const Kind& kind) {
        Kind written = kind;
        for (Query& query : written.queries) query.lines = writtensummaries::lines(query);
        return written;
    }

    // Every row and column alike; figures to the cent.
    static void expectSameRows(RowSet& program, RowSet& written) {
        ASSERT_EQ(program.fieldCount(), written.fieldCount());
        for (int f = 0; f < program.fieldCount(); ++f)
            ASSERT_EQ(program.field(f).name.toLower(), written.field(f).name.toLower()) << f;
        ASSERT_EQ(program.recordCount(), written.recordCount());
        for (int row = 0; row < program.recordCount(); ++row)
            for (int f = 0; f < program.fieldCount(); ++f) {
                const QVariant ours = program.valueAt(row, f), theirs = written.valueAt(row, f);
                SCOPED_TRACE(QString("row %1, %2: %3 / %4")
                                 .arg(row).arg(program.field(f).name, ours.toString(), theirs.toString()).toStdString());
                ASSERT_EQ(ours.isNull(), theirs.isNull());
                if (ours.typeId() == QMetaType::QString || theirs.typeId() == QMetaType::QString)
                    EXPECT_EQ(ours.toString(), theirs.toString());
                else
                    EXPECT_LT(std::abs(ours.toDouble() - theirs.toDouble()), 0.005);
            }
    }

    TestDatabase t;
    Database& db = t.db();
    std::mt19937 rng;
    QStringList goods;
};

TEST_F(SummaryEqualityTest, EveryQueryGivesTheRowsOfItsStatementAsFirstWritten) {
    Criteria july{.from = QDate(2003, 7, 1), .to = QDate(2003, 7, 31)};
    Criteria allDates{.from = QDate(2003, 1, 1), .to = QDate(2003, 12, 31)};
    Criteria numbers{.by = Criteria::By::Number, .numberFrom = "7", .numberTo = "41"};
    Criteria nothing{.from = QDate(2001, 1, 1), .to = QDate(2001, 1, 31)};  // no documents: the total row alone
    QList<Criteria> runs;
    for (const Criteria& range : {july, allDates, numbers, nothing})
        for (const QString& poster : {QString(), QString("李四"), QString("O'Neil")}) {
            Criteria c = range;
            c.poster = poster;
            runs.append(c);
        }

    for (const Kind* kind : {&stockIn(), &stockOut()}) {
        const Kind written = asWritten(*kind);
        SummaryRun program(db, *kind), asFirstWritten(db, written);
        for (const Criteria& c : runs) {
            program.run(c);
            asFirstWritten.run(c);
            for (int q = 0; q < program.queryCount(); ++q) {
                SCOPED_TRACE((kind->queries[q].name + " " + c.from.toString("yyyy-MM-dd") + c.numberFrom + " " + c.poster)
                                 .toStdString());
                for (const bool detail : {true, false}) {
                    if (!detail && !kind->queries[q].detailSwitch) continue;
                    program.showDetail(q, detail);
                    asFirstWritten.showDetail(q, detail);
                    expectSameRows(program.rows(q), asFirstWritten.rows(q));
                }
            }
        }
    }
}

TEST_F(SummaryEqualityTest, TheBookHoldsTheCornersItIsMeantTo) {
    // The draw is fixed; should it ever change, the book must still show what the comparison relies on.
    SummaryRun run(db, stockIn());
    run.run({.from = QDate(2003, 1, 1), .to = QDate(2003, 12, 31)});
    RowSet& q1 = run.rows(0);
    int smallLetters = 0, subtotals = 0, noCategory = 0;
    for (int i = 0; i < q1.recordCount(); ++i) {
        const RowView row = q1.rowAt(i);
        if (row.value("spbm").toString().startsWith("sp")) ++smallLetters;
        if (row.value("lbxh").toInt() == 9 && row.value("hzxh").toInt() == 0) ++subtotals;
        if (row.value("lbxh").toInt() == 0 && (row.value("splb").isNull() || row.value("splb") == "99")) ++noCategory;
    }
    EXPECT_GT(smallLetters, 3);
    EXPECT_EQ(subtotals, 4) << "every category with a row and goods, the one without goods not";
    EXPECT_GT(noCategory, 2);
    EXPECT_GT(db.scalar("select count(*) from asprkdd where Spbm = 'GONE' and BZW = '3'").toInt(), 0);
    EXPECT_GT(db.scalar("select count(*) from asprkdd as a, asprkd as b where a.djhm = b.djhm and a.bzw <> b.bzw").toInt(), 0);
}

}  // namespace
