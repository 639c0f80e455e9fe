// The synthetic book the benchmark runs on: consistent as built, whatever
// its sizes, and a book the program's own posting carries on from without
// the audit finding anything.
#include "audit/audit.h"
#include "documents/posting.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"
#include "support/testdatabase.h"
#include "tools/syntheticbook.h"

#include <gtest/gtest.h>

namespace {

int count(Database& db, const char* table) { return db.scalar(QString("select count(*) from %1").arg(table)).toInt(); }

TEST(SyntheticBook, AuditsCleanAsBuiltAndAfterTheServicePostsOnIt) {
    // Month totals filling the goods ledger up to its size, and a ledger
    // already fuller than asked (no totals at all).
    for (const BenchSizes& sizes : {BenchSizes{.goods = 60, .customers = 7, .suppliers = 5, .lines = 400, .ledgerRows = 900},
                                    BenchSizes{.goods = 13, .customers = 3, .suppliers = 2, .lines = 200, .ledgerRows = 10}}) {
        SCOPED_TRACE(sizes.goods);
        TestDatabase test;
        Database& db = test.db();
        syntheticbook::build(db, sizes);
        const int documents = syntheticbook::stockDocuments(sizes);
        EXPECT_EQ(count(db, "ASPKM"), sizes.goods);
        EXPECT_EQ(count(db, "ABMK"), sizes.customers + 1) << "besides the walk-in customer every new book has";
        EXPECT_EQ(count(db, "ASPRKD"), documents);
        EXPECT_EQ(count(db, "ASPCKDD"), documents * syntheticbook::kLinesPerDocument);
        EXPECT_EQ(count(db, "ASPMXZM"), std::max(sizes.ledgerRows, 2 * documents * syntheticbook::kLinesPerDocument));
        audit::Report report = audit::run(db);
        EXPECT_TRUE(report.clean()) << report.lines().join('\n').toStdString();

        for (const DocumentKind* kind : {&stockin::kind(), &stockout::kind()}) {
            syntheticbook::addUnposted(db, *kind, documents + 1, 1, sizes.goods);
            const posting::Result posted = posting::post(db, *kind, documentNumber(documents), "测试");
            EXPECT_TRUE(posted.posted()) << posted.message.toStdString();
        }
        report = audit::run(db);
        EXPECT_TRUE(report.clean()) << report.lines().join('\n').toStdString();
    }
}

}  // namespace
