// Converting a book of 1 KB pages: it opens as it is, is rewritten once into
// 4 KB pages with every row and the audit's findings as they were, and
// whatever goes wrong, or whoever else has it open, leaves the old file the
// book, untouched.
#include "admin/bookconversion.h"
#include "audit/audit.h"
#include "documents/posting.h"
#include "period/periodbook.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"
#include "support/damagedbook.h"
#include "support/embeddedengine.h"
#include "support/stockbook.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using bookconversion::Conversion;
using bookconversion::Outcome;

namespace {

// A posted book (a stock-in and a sale on account) written out with the
// settings books were made with before, in place of the fixture's book.
class OlderBookTest : public testing::Test {
protected:
    void SetUp() override {
        Database& db = t.db();
        using namespace stockbook;
        db.exec("update System set SLY = 2, Ykrkdh = 1, ykckdh = 1");
        addGoods(db, {.code = "G1", .kcsl = 10, .kcje = 50, .kcjg = 5, .sizes = {6, 4}});
        addParty(db, "AGYS", {.code = "S1"});
        addParty(db, "ABMK", {.code = "K1", .name = "东方商场"});
        addDocument(db, "ASPRKD", "asprkdd", "000000001", "S1", {{.code = "G1", .bzlx = 1, .sl = 20, .dj = 6, .sizes = {10, 10}}});
        addSale(db, "000000001", "K1", "东方商场", "记帐", {{.code = "G1", .sl = 5, .dj = 9, .sizes = {2, 3}}});
        ASSERT_TRUE(posting::post(db, stockin::kind(), "000000001", "李会计").posted());
        ASSERT_TRUE(posting::post(db, stockout::kind(), "000000001", "李会计").posted());
        // A row numbered and taken back: the next number is above every row's.
        db.exec("insert into AGYMXZ (Dwbh) values ('S1')");
        taken = db.lastInsertId();
        db.exec("delete from AGYMXZ where Idno = :id", {{"id", taken}});
        picture = periodbook::picture(db);
        const QString older = t.workingDirectory() + "/older.mdb";
        embeddedengine::writeAsOlderBook(db, older);
        db.close();
        ASSERT_TRUE(QFile::remove(file()));
        ASSERT_TRUE(QFile::rename(older, file()));
    }
    QString file() const { return t.databaseFile(); }
    QStringList dataFiles() const { return QDir(t.workingDirectory() + "/DATA").entryList(QDir::Files); }

    TestDatabase t;
    QList<QList<QVariantList>> picture;
    qint64 taken = 0;
};

TEST_F(OlderBookTest, OpensAsItIsAndIsConvertedOnceWithEveryRowAndTheAuditClean) {
    {
        // Until converted it works as before, and so do its monthly copies in history mode.
        Database book;
        book.openGuarded(file(), {});
        EXPECT_TRUE(book.olderLayout());
        EXPECT_EQ(embeddedengine::pageSize(book), 1024);
        EXPECT_EQ(periodbook::picture(book), picture);
    }
    int waits = 0;
    EXPECT_EQ(Conversion(file()).run([&] { ++waits; }).outcome, Outcome::Converted);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(dataFiles(), QStringList{"DbVexa.mdb"}) << "nothing left beside the book";

    Database book;
    book.open(file());
    EXPECT_FALSE(book.olderLayout());
    EXPECT_EQ(embeddedengine::pageSize(book), embeddedengine::kPageSize);
    EXPECT_EQ(book.check(false), "ok");
    EXPECT_EQ(periodbook::picture(book), picture);
    EXPECT_TRUE(audit::run(book).clean()) << audit::run(book).lines().join('\n').toStdString();
    // Its counters came along: a number once taken is not given again.
    book.exec("insert into AGYMXZ (Dwbh) values ('S1')");
    EXPECT_EQ(book.lastInsertId(), taken + 1);
    book.close();

    EXPECT_EQ(Conversion(file()).run([&] { ++waits; }).outcome, Outcome::Unchanged);
    EXPECT_EQ(waits, 1) << "a book of 4 KB pages is left as it is";
}

// What the audit found in the old book it finds in the new one: a book
// with a finding is converted too, not refused at every opening.
TEST_F(OlderBookTest, ABookWithAnAuditFindingKeepsItsFinding) {
    QStringList findings;
    {
        Database book;
        book.open(file());
        book.exec("update ASPKM set Kcsl = 99 where Spbm = 'G1'");
        findings = audit::run(book).lines();
        ASSERT_GT(findings.size(), 1);
    }
    EXPECT_EQ(Conversion(file()).run().outcome, Outcome::Converted);
    Database book;
    book.open(file());
    EXPECT_FALSE(book.olderLayout());
    EXPECT_EQ(audit::run(book).lines(), findings);
}

// A failure at any step leaves the old file the book, byte for byte, and
// nothing beside it.
TEST_F(OlderBookTest, AFailureLeavesTheOldBookUntouched) {
    const QByteArray before = damagedbook::digest(file());
    struct Case {
        const char* what;
        std::function<void(Conversion&)> plant;
    };
    const QList<Case> cases = {
        {"the rewritten file cannot be put in place",
         [](Conversion& c) { c.placeFile = [](const QString&, const QString&) { return QString("磁盘已满"); }; }},
        {"the rewritten file cannot be made",
         [this](Conversion&) { QDir().mkpath(durable::temporaryBeside(file()) + "/x"); }},
    };
    for (const Case& c : cases) {
        Conversion conversion(file());
        c.plant(conversion);
        const bookconversion::Result result = conversion.run();
        EXPECT_EQ(result.outcome, Outcome::Failed) << c.what;
        EXPECT_FALSE(result.detail.isEmpty()) << c.what;
        EXPECT_EQ(damagedbook::digest(file()), before) << c.what;
        EXPECT_EQ(dataFiles(), QStringList{"DbVexa.mdb"}) << c.what;
        QDir(durable::temporaryBeside(file())).removeRecursively();
    }
    Database book;
    book.open(file());
    EXPECT_TRUE(book.olderLayout());
    EXPECT_EQ(periodbook::picture(book), picture);
}

// While another program, or another opening in this one, has the book open
// it is not converted (that program would go on writing into the old file):
// it is put off to a later opening.
TEST_F(OlderBookTest, ABookOpenElsewhereIsLeftForALaterOpening) {
    const QByteArray before = damagedbook::digest(file());
    {
        Database other;
        other.open(file());
        EXPECT_EQ(Conversion(file()).run().outcome, Outcome::InUse) << "open in this program";
    }
    // Another program's claim on the book's folder, as every opening holds one.
    QProcess other;
    other.start("flock", {"--shared", QFileInfo(file()).path(), "-c", "echo held; read line"});
    ASSERT_TRUE(other.waitForReadyRead(10000)) << "the flock command is needed for this test";
    EXPECT_EQ(Conversion(file()).run().outcome, Outcome::InUse) << "open in another program";
    other.closeWriteChannel();  // the other program ends
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(damagedbook::digest(file()), before);
    EXPECT_EQ(Conversion(file()).run().outcome, Outcome::Converted) << "once nobody else has it open";
}

TEST(NewBook, IsMadeWithPagesOfTheEnginesPresentSize) {
    TestDatabase t;
    EXPECT_EQ(embeddedengine::pageSize(t.db()), embeddedengine::kPageSize);
    EXPECT_FALSE(t.db().olderLayout());
}

}  // namespace
