// Several programs on one book at once: postings that wait for each other's
// write lock instead of failing, and audits that read one state of the book
// while others post.
#include "audit/audit.h"
#include "documents/posting.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"
#include "support/stockbook.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace stockbook;

namespace {

// Three posting threads plus one auditing thread, each writer taking its own slice of document
// numbers, kEach / 2 per kind.
constexpr int kWriters = 3;
constexpr int kEach = 20;  // documents each writer posts: half stock-ins, half sales on account

// Pads to nine digits with leading zeros, so 7 becomes 000000007; the same string is used to
// create a document and later to post it.
QString number(int n) { return QString::number(n).rightJustified(9, '0'); }

TEST(SeveralWriters, PostingsOnTheSameGoodsAllLandAndEveryAuditIsClean) {
    TestDatabase t;
    Database& db = t.db();
    // Sets two System counters to 30, the number of documents of each kind created below, before
    // any thread starts posting.
    db.exec("update System set SLY = 2, Ykrkdh = :n, ykckdh = :n", {{"n", kWriters * kEach / 2}});
    addGoods(db, {.code = "G1", .kcsl = 1000, .kcje = 5000, .kcjg = 5, .sizes = {500, 500}});
    addGoods(db, {.code = "G2", .kcsl = 1000, .kcje = 3000, .kcjg = 3, .sizes = {1000}});
    addParty(db, "AGYS", {.code = "S1"});
    addParty(db, "ABMK", {.code = "K1", .name = "东方商场"});
    // Creates thirty stock-ins of 4 G1 (2 + 2 across its two sizes) and 2 G2, and thirty sales on
    // account to K1 of 3 G1 and 1 G2, all unposted; each sale comes to 3 × 9 + 1 × 7 = 34.
    for (int n = 1; n <= kWriters * kEach / 2; ++n) {
        addDocument(db, "ASPRKD", "asprkdd", number(n), "S1",
                    {{.code = "G1", .sl = 4, .dj = 6, .sizes = {2, 2}}, {.code = "G2", .sl = 2, .dj = 3.5, .sizes = {2}}});
        addSale(db, number(n), "K1", "东方商场", "记帐",
                {{.code = "G1", .sl = 3, .dj = 9, .sizes = {1, 2}}, {.code = "G2", .sl = 1, .dj = 7, .sizes = {1}}});
    }

    // Counts writers still running; the auditor repeats while it is above zero, and its do-while
    // runs at least one audit even if every writer finishes first.
    std::atomic<int> writing = kWriters;
    std::atomic<int> audits = 0;
    // Each thread appends only to its own list, so no lock is needed around them; index kWriters
    // belongs to the auditor.
    std::vector<QStringList> perThread(kWriters + 1);  // what went wrong, each thread in its own list
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            // Each thread opens its own connection on the same file, so the writers contend for
            // the database's write lock as separate programs would.
            Database own;
            own.open(t.databaseFile());
            for (int i = 1; i <= kEach / 2; ++i) {
                // Writer w posts numbers w × 10 + 1 to w × 10 + 10; writer 2, for example, gets
                // 000000021 to 000000030, so no two writers post the same document.
                const QString n = number(w * kEach / 2 + i);
                // The stock-in of a number is posted before the sale of the same number; a refused
                // posting or a DbError is recorded and the loop goes on.
                for (const DocumentKind* kind : {&stockin::kind(), &stockout::kind()}) {
                    try {
                        const posting::Result result = posting::post(own, *kind, n, "李会计");
                        if (!result.posted()) perThread[w].append(kind->code + n + ": " + result.message);
                    } catch (const DbError& e) {
                        perThread[w].append(kind->code + n + ": " + e.message());
                    }
                }
            }
            --writing;
        });
    }
    threads.emplace_back([&] {
        Database own;
        own.open(t.databaseFile());
        do {
            try {
                // Audits run while the postings are under way; an unclean report or a database
                // error counts as a failure.
                const audit::Report report = audit::run(own);
                if (!report.clean()) perThread[kWriters].append(report.lines().join('\n'));
            } catch (const DbError& e) {
                perThread[kWriters].append(e.message());
            }
            ++audits;
        } while (writing > 0);
    });
    for (std::thread& thread : threads) thread.join();
    QStringList failures;
    for (const QStringList& lines : perThread) failures += lines;

    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_GT(audits, 0);
    const int documents = kWriters * kEach / 2;
    // Every one of the 30 documents of each kind must end with BZW '3', the mark a posting leaves.
    EXPECT_EQ(db.scalar("select count(*) from ASPRKD where BZW = '3'").toInt(), documents);
    EXPECT_EQ(db.scalar("select count(*) from ASPCKD where BZW = '3'").toInt(), documents);
    // G1 gains 4 per stock-in and loses 3 per sale, so 1000 + 30 × (4 − 3) = 1030; the first size
    // gains 2 − 1 per pair to reach 530, and the second gains 2 − 2 and stays at 500.
    EXPECT_EQ(db.rows("select Kcsl, kcslA, kcslB from ASPKM where Spbm = 'G1'"),
              (QList<QVariantList>{{1000.0 + documents, 500.0 + documents, 500.0}}));
    // Each sale on account adds 34 to the customer's jyje, so 30 × 34 = 1020.
    EXPECT_DOUBLE_EQ(db.scalar("select jyje from ABMK where Bm = 'K1'").toDouble(), documents * 34.0);
    EXPECT_TRUE(audit::run(db).clean()) << audit::run(db).lines().join('\n').toStdString();
}

// A writer that finds the book locked for longer than it waits gives up with
// the program's message before it has written anything.
TEST(SeveralWriters, APostingThatCannotGetTheLockFailsWithNothingWritten) {
    TestDatabase t;
    Database& db = t.db();
    addGoods(db, {.code = "G1"});
    addParty(db, "AGYS", {.code = "S1"});
    addDocument(db, "ASPRKD", "asprkdd", number(1), "S1", {{.code = "G1", .sl = 4, .dj = 6, .sizes = {4}}});
    Database other;
    other.open(t.databaseFile());
    // The open transaction on the second connection holds the book for the rest of the test, so
    // the posting on db waits and then gives up.
    Database::Transaction holding(other);
    try {
        posting::post(db, stockin::kind(), number(1), "李会计");
        ADD_FAILURE() << "posted through another writer's lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Locked);
        EXPECT_TRUE(e.message().startsWith("数据库正被其他程序使用(已锁定)，请稍后再试。")) << e.message().toStdString();
    }
    // After the failure no transaction is left open on db, the document is still BZW '1'
    // (unposted) and no stock was added.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar("select BZW from ASPRKD").toString(), "1");
    EXPECT_EQ(db.scalar("select Kcsl from ASPKM").toDouble(), 0);
}

}  // namespace
