/*
 * Tests the routines that follow a month-end: MonthStart, which clears the month's totals (the
 * year's too when the date falls in January) and optionally deletes finished documents, and
 * StartOfWork, which moves the work state on to "1". Each test builds a small book with
 * periodbook::fill and sets the work state that the routine under test expects. Month-start runs
 * only from state "2" and leaves "0"; start of work normally comes from "0". A refusal or a forced
 * failure must leave every table as it was, which the tests check by comparing periodbook::picture
 * taken before and after.
 */
#include "period/monthstart.h"
#include "period/periodbook.h"
#include "period/routine.h"
#include "support/testdatabase.h"
#include "support/joinedrows.h"

#include <gtest/gtest.h>

namespace {

using period::MonthStart;
using period::StartOfWork;
using period::Stopped;

// Shared book: two goods items, one inserted customer (the walk-in customer counts as the second),
// one supplier.
class MonthStartTest : public testing::Test {
protected:
    MonthStartTest() {
        periodbook::fill(db(), 2, 2, 1);
        // State "2" is the one month-end leaves, so month-start may run; the two counters are set
        // so the clearing test can show they survive.
        db().exec("update System set Sys2 = '2', Ykrkdh = 41, ykskdh = 17");
    }
    Database& db() { return t.db(); }
    TestDatabase t;
};

// What month-start leaves in the goods, customer and supplier rows.
struct Totals {
    QList<QVariantList> goods, customer, supplier;
};
// G002 is the second goods item (stock 2), C001 the only inserted customer, S001 the only
// supplier.
Totals totals(Database& db) {
    return {db.rows("select byrksl, bycksl, byxsje, bnrksl, bncksl, bnxsje, ncsl, kcsl from aspkm where spbm = 'G002'"),
            db.rows("select byjf, bydf, bnjf, bndf, ncye, jyje from abmk where bm = 'C001'"),
            db.rows("select byjf, bydf, bnjf, bndf, ncye, jyje from agys where bm = 'S001'")};
}

TEST_F(MonthStartTest, MarchClearsTheMonthJanuaryTheYearToo) {
    struct Case {
        QDate date;
        Totals expected;
    };
    // Traced from fill's values: in March the month fields (3, 2, 200 for goods; 50, 30 for
    // parties) become 0 and the year fields 30, 20, 2000 stay; in January the year fields go to 0
    // as well, and the opening figures take the current ones (ncsl 1 becomes kcsl 2, ncye 5
    // becomes jyje 205, supplier 7 becomes 307).
    const QList<Case> cases = {
        {{2004, 3, 1},
         {{{0.0, 0.0, 0.0, 30.0, 20.0, 2000.0, 1.0, 2.0}},
          {{0.0, 0.0, 500.0, 300.0, 5.0, 205.0}},
          {{0.0, 0.0, 700.0, 400.0, 7.0, 307.0}}}},
        {{2004, 1, 2},
         {{{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 2.0, 2.0}},
          {{0.0, 0.0, 0.0, 0.0, 205.0, 205.0}},
          {{0.0, 0.0, 0.0, 0.0, 307.0, 307.0}}}},
    };
    for (const Case& c : cases) {
        // A fresh book for each case, because a run changes both the totals and the work state.
        TestDatabase fresh;
        periodbook::fill(fresh.db(), 2, 2, 1);
        period::setWorkState(fresh.db(), "2");
        MonthStart start(fresh.db(), c.date);
        EXPECT_EQ(start.startsYear(), c.date.month() == 1);
        start.run(false);
        const Totals after = totals(fresh.db());
        EXPECT_EQ(after.goods, c.expected.goods) << c.date.toString().toStdString();
        EXPECT_EQ(after.customer, c.expected.customer) << c.date.toString().toStdString();
        EXPECT_EQ(after.supplier, c.expected.supplier) << c.date.toString().toStdString();
        EXPECT_EQ(period::workState(fresh.db()), "0");
    }
}

// Status "3" and "4" mark the documents that clearing removes, "1" and "2" those it keeps; headers
// and lines share the number so both tables can be checked.
TEST_F(MonthStartTest, ClearingDeletesPostedAndVoidedDocumentsOnlyAndKeepsTheCounters) {
    periodbook::document(db(), "ASPRKD", "000000001", "3", "asprkdd");
    periodbook::document(db(), "ASPRKD", "000000002", "1", "asprkdd");
    periodbook::document(db(), "ASPCKD", "000000001", "4", "ASPCKDD");
    periodbook::document(db(), "ASPCKD", "000000002", "2", "ASPCKDD");
    periodbook::document(db(), "ASKD", "000000017", "3");
    periodbook::document(db(), "AFKD", "000000001", "1");
    // The numbers in each stock document table, and how many receipts and payments.
    auto documents = [this] {
        QStringList out;
        for (const char* table : {"asprkd", "asprkdd", "aspckd", "aspckdd"})
            out.append(joinedRows(db(), QString("select djhm from %1").arg(table)));
        for (const char* table : {"askd", "afkd"})
            out.append(db().scalar(QString("select count(*) from %1").arg(table)).toString());
        return out;
    };
    const auto all = documents();

    // Declining the clearing still moves the state to "0", so it is put back to "2" before the
    // second run.
    MonthStart(db(), {2004, 3, 1}).run(false);
    EXPECT_EQ(documents(), all) << "No to clearing keeps every document";
    EXPECT_EQ(period::workState(db()), "0");

    period::setWorkState(db(), "2");
    MonthStart(db(), {2004, 3, 1}).run(true);
    // Only the status "1" and "2" documents, numbered 000000002, remain in the four stock tables;
    // the posted receipt is gone and the status "1" payment stays.
    EXPECT_EQ(documents(), (QStringList{"000000002", "000000002", "000000002", "000000002", "0", "1"}));
    EXPECT_EQ(db().rows("select Ykrkdh, ykskdh from System"), (QList<QVariantList>{{41LL, 17LL}}))
        << "the next receipt follows the last of the closed month";
}

// From state "1" month-start refuses with a single message, and run throws without touching any
// table.
TEST_F(MonthStartTest, RefusedOutsideStateTwoAndUndoneByAFailure) {
    period::setWorkState(db(), "1");
    auto before = periodbook::picture(db());
    EXPECT_EQ(MonthStart(db(), {2004, 3, 1}).refusal(), MonthStart::kNoMonthEnd);
    EXPECT_THROW(MonthStart(db(), {2004, 3, 1}).run(true), Stopped);
    EXPECT_EQ(periodbook::picture(db()), before);

    period::setWorkState(db(), "2");
    periodbook::document(db(), "ASKD", "000000001", "3");
    before = periodbook::picture(db());
    // The suppliers come after the goods and customers are cleared.
    periodbook::failOn(db(), "update", "AGYS");
    try {
        MonthStart(db(), {2004, 1, 2}).run(true);
        ADD_FAILURE() << "finished";
    } catch (const Stopped& s) {
        EXPECT_EQ(s.text(), MonthStart::kNotCompleted);
    }
    EXPECT_EQ(periodbook::picture(db()), before);
    EXPECT_EQ(period::workState(db()), "2") << "month-start may be run again";
}

// The "2" state appears twice: without the flag start of work refuses with the skipped-month-start
// warning, with it work starts; from "1" it refuses even with the flag.
TEST_F(MonthStartTest, StartOfWorkFromEachState) {
    struct Case {
        const char* from;
        bool evenFromMonthEnd;
        QStringList refusal;  // empty: starts
    };
    const QList<Case> cases = {
        {"0", false, {}},
        {"2", false, StartOfWork::monthStartSkippedWarning()},
        {"2", true, {}},
        {"1", true, {StartOfWork::kAlreadyWorking}},
    };
    for (const Case& c : cases) {
        period::setWorkState(db(), c.from);
        StartOfWork start(db());
        // Only state "2" means month-start was skipped.
        EXPECT_EQ(start.skipsMonthStart(), QString(c.from) == "2");
        try {
            start.run(c.evenFromMonthEnd);
            EXPECT_TRUE(c.refusal.isEmpty()) << c.from;
            EXPECT_EQ(period::workState(db()), "1");
        } catch (const Stopped& s) {
            EXPECT_EQ(s.lines, c.refusal) << c.from;
            EXPECT_EQ(period::workState(db()), c.from);
        }
    }
}

}  // namespace
