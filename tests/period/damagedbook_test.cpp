/*
 * Checks that a book whose file has been damaged makes every writing period routine throw a
 * refusal before it touches the file. The test fills a book and sets the work state so month-start
 * would otherwise be allowed. It then damages the book, reopens it and takes a digest of the file.
 * Each routine is run in turn, and the unchanged digest, the unchanged work state and the missing
 * month-end backup together show that nothing was written.
 */
#include "database/bookhealth.h"
#include "period/datainit.h"
#include "period/ledgergeneration.h"
#include "period/monthstart.h"
#include "period/periodbook.h"
#include "period/routine.h"
#include "period/monthend.h"
#include "period/tidyup.h"
#include "support/damagedbook.h"
#include "support/testdatabase.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every period routine that writes refuses a book with a damaged page before
// it writes anything, saying what to do, whoever calls it.
TEST(DamagedBookTest, PeriodRoutinesRefuseItAndWriteNothing) {
    TestDatabase t;
    Database& db = t.db();
    periodbook::fill(db, 3, 3, 3);
    period::setWorkState(db, "2");  // month-end done: month-start would run
    damagedbook::damage(db);
    // The book is reopened on the damaged file before the digest is taken, so every routine starts
    // from the same damaged bytes.
    db.open(t.databaseFile());
    const QByteArray before = damagedbook::digest(t.databaseFile());
    const QList<QPair<const char*, std::function<void()>>> routines = {
        {"month-start", [&] { period::MonthStart(db, QDate(2004, 3, 31)).run(true); }},
        {"ledgers", [&] {
             period::LedgerGeneration::run(db, QDate(2004, 4, 1), {period::LedgerGeneration::Goods,
                                                                    period::LedgerGeneration::Customers,
                                                                    period::LedgerGeneration::Suppliers});
         }},
        {"tidy", [&] { period::DataTidyUp::run(db); }},
        {"month-end", [&] { period::MonthEnd(db, t.workingDirectory(), QDate(2004, 3, 31)).run(true); }},
        {"data initialisation", [&] { period::DataInitialisation::run(db, {0, 1, 2, 9}); }},
    };
    for (const auto& [name, run] : routines) {
        try {
            run();
            // Reaching this line means the routine returned normally, which fails the test. The
            // expected path is a thrown period::Stopped; any other exception type is not caught
            // here.
            ADD_FAILURE() << name << " ran on a damaged book";
        } catch (const period::Stopped& s) {
            EXPECT_EQ(s.kind, period::Stopped::Kind::Refused) << name;
            EXPECT_EQ(s.lines.value(0), bookhealth::kDamaged) << name;
        }
        // The digest is compared after every routine, whether or not it was refused, so a routine
        // that wrote and then threw is caught by its name.
        EXPECT_EQ(damagedbook::digest(t.databaseFile()), before) << name << " wrote into the file";
    }
    EXPECT_EQ(period::workState(db), "2");
    EXPECT_FALSE(QFileInfo::exists(period::MonthEnd(db, t.workingDirectory(), QDate(2004, 3, 31)).backupPath()))
        << "a damaged book is never the month's copy";
}

}  // namespace
