/*
 * Exercises the Database wrapper against the encrypted file TestDatabase provides. It covers
 * opening with the wrong key or no key, refusal of missing, junk and empty files, and the Chinese
 * error kinds for range, lock, length and duplicate failures. It also covers waiting on a short
 * lock, guarded opening of a history copy, copying the committed book while the write lock is
 * held, type round-trips, named parameters and Transaction rollback. Most tests use the connection
 * from t.db(). Several close it, copy or compare the file on disk, then reopen it. Failures are
 * checked through DbError::kind() and the message text, not by the exception type alone.
 */
#include "database/database.h"
#include "support/embeddedengine.h"
#include "support/testdatabase.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace {

TEST(Database, FileIsEncryptedAndOpensOnlyWithTheKey) {
    TestDatabase t;
    const QString file = t.databaseFile();
    // Closed first so the raw read sees the header as it lies on disk.
    t.db().close();

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with this header text, so its absence shows the pages are
    // encrypted.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3")) << "the file must not be plain SQLite";
    raw.close();

    // A null key and a wrong key must each fail with NotADatabase and leave the connection closed.
    for (const QByteArray& key : {QByteArray(), QByteArray("736")}) {
        Database other;
        try {
            other.open(file, key);
            FAIL() << "opened with key '" << key.toStdString() << "'";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::NotADatabase) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_FALSE(other.isOpen());
    }
    Database keyed;
    // The one-argument open succeeds where both keys above failed, and reads the single System row
    // of the book.
    keyed.open(file);
    EXPECT_EQ(keyed.scalar("select count(*) from System").toInt(), 1);
}

TEST(Database, MissingOrDamagedFileIsRefusedWithTheEnginesMessage) {
    TestDatabase t;
    Database db;
    // A path that does not exist must throw, not open as a new book.
    EXPECT_THROW(db.open(t.workingDirectory() + "/DATA/none.mdb"), DbError);
    QFile junk(t.workingDirectory() + "/DATA/junk.mdb");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no valid header, so the engine cannot read the file.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(db.open(junk.fileName()), DbError);
    EXPECT_FALSE(db.isOpen());
}

TEST(Database, AnEmptyFileIsADamagedBookNotANewOne) {
    TestDatabase t;
    QFile empty(t.workingDirectory() + "/DATA/empty.mdb");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    Database db;
    try {
        db.open(empty.fileName());
        FAIL() << "a zero-byte file opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotADatabase);
        EXPECT_TRUE(e.message().startsWith("数据库文件已损坏")) << e.message().toStdString();
    }
    // A failed open must not turn the empty file into a new book.
    EXPECT_EQ(QFileInfo(empty.fileName()).size(), 0) << "nothing written into it";
}

// The engine's common failures read in Chinese, its own text kept after them.
TEST(Database, EngineFailuresAreToldInChineseWithTheEnginesText) {
    TestDatabase t;
    try {
        // Scale is a Short column and 99999999999 lies outside its range; the message names the
        // column as ASPLB-style table.column, here ASPKM.Scale.
        t.db().exec("insert into ASPKM (Spbm, Scale) values ('X', 99999999999)");
        FAIL() << "a Short column took 99999999999";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OutOfRange);
        EXPECT_TRUE(e.message().contains("ASPKM.Scale")) << e.message().toStdString();
    }

    // A second workstation holds the file for the whole wait: the write gives
    // up as locked, in Chinese.
    Database other;
    other.open(t.databaseFile());
    // The exclusive lock lasts until the rollback at the end of the test, so the insert on t.db()
    // runs out its wait and throws Locked.
    other.exec("begin exclusive");
    try {
        t.db().exec("insert into ASPLB (Bm, Mc) values ('09', '袜子')");
        FAIL() << "wrote through another workstation's lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Locked);
        EXPECT_TRUE(e.message().startsWith("数据库正被其他程序使用")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("locked")) << "the engine's text follows";
    }
    other.exec("rollback");
}

TEST(Database, AWriteWaitsForAShortLockInsteadOfFailing) {
    TestDatabase t;
    Database other;
    other.open(t.databaseFile());
    other.exec("begin exclusive");
    // The holder commits after 300 ms, inside the write's wait, so the insert blocks and then
    // succeeds.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("commit");
    });
    EXPECT_NO_THROW(t.db().exec("insert into ASPLB (Bm, Mc) values ('09', '袜子')"));
    release.join();
    // Read through the other connection, which shows the insert reached the shared file.
    EXPECT_EQ(other.scalar("select Mc from ASPLB where Bm = '09'").toString(), "袜子");
}

TEST(Database, CreateRefusesAnExistingFile) {
    TestDatabase t;
    Database db;
    // The fixture's file already exists, so create must throw instead of overwriting it.
    EXPECT_THROW(db.create(t.databaseFile()), DbError);
}

TEST(Database, ReopenPointsTheConnectionAtAnotherFileWithTheSameKey) {
    TestDatabase t;
    t.db().exec("insert into ASPLB (Bm, Mc) values ('01', '鞋')");
    const QString copy = t.workingDirectory() + "/DATA/DB200403.MDB";
    // Closed before copying, so DB200403.MDB holds the committed row '01'.
    t.db().close();
    ASSERT_TRUE(QFile::copy(t.databaseFile(), copy));
    t.db().open(t.databaseFile());
    // Emptying the original shows that the read below comes from the copy.
    t.db().exec("delete from ASPLB");
    // No key is passed here; reopen uses the key of the current connection.
    t.db().reopen(copy);
    // Lower-case asplb and bm resolve as well.
    EXPECT_EQ(t.db().scalar("select Mc from asplb where bm = '01'").toString(), "鞋");
}

// A month's history copy opened for looking at: nothing changes the file
// but the work-log rows and the operators' logged-in state.
TEST(Database, AGuardedFileTakesOnlyTheWritesAllowedIt) {
    TestDatabase t;
    t.db().exec("insert into ASPLB (Bm, Mc) values ('01', '鞋')");
    t.db().exec("insert into Agzrz (logname, name, operation) values ('admin', '管理员', '登录')");
    const QString file = t.databaseFile();
    // Closed so that bytes() reads the file as committed, both before and after the refused
    // statements.
    t.db().close();
    // Reads the whole file; comparing the two snapshots shows whether any refused statement
    // touched it.
    auto bytes = [&file] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray before = bytes();
    Database& db = t.db();
    const QString logRow = "insert into Agzrz (logname, name, operation) values (:logname, '管理员', '正常退出本系统')";
    const QString loggedOut = "update Aczqx set opstate = False where logname = 'admin'";
    // Writes are allowed only as these exact statements. The same tables written with other text
    // are refused in the list below.
    db.openGuarded(file, {logRow, loggedOut});
    EXPECT_TRUE(db.isGuarded());

    const QStringList refused = QStringList{"insert into ASPLB (Bm, Mc) values ('02', '帽')", "update ASPLB set Mc = 'x'",
                                            "delete from ASPLB", "delete from Agzrz", "update Agzrz set operation = 'x'",
                                            "update Aczqx set pwd = 'x'", "update Aczqx set opstate = True, name = 'x'",
                                            "create table T (a)", "drop table ASPLB", "alter table ASPLB add column c Text(2)",
                                            "create index I on ASPLB (Mc)", "create temp table T (a)",
                                            // The same tables as the allowed writes, in other words.
                                            "insert into Agzrz (logname, name, operation) values ('admin', '管理员', 'x')",
                                            "update Aczqx set opstate = False"} +
                                embeddedengine::kRewrites + embeddedengine::kSettingsAndFiles;
    // Every statement must be refused with kind Refused and the history message: ordinary DML and
    // DDL, temp tables, and the embeddedengine lists alike.
    for (const QString& sql : refused) {
        try {
            db.exec(sql);
            ADD_FAILURE() << "not refused: " << sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("历史数据只能查询，不能修改。")) << sql.toStdString() << ": " << e.message().toStdString();
            EXPECT_EQ(e.kind(), DbError::Kind::Refused) << sql.toStdString();
        }
    }
    EXPECT_EQ(bytes(), before) << "every refusal came before anything was written";

    // Reading goes on as usual, the allowed writes go through.
    EXPECT_EQ(db.scalar("select Mc from ASPLB where Bm = '01'").toString(), "鞋");
    // Schema reads still work under the guard: ASPLB reports its 2 columns.
    EXPECT_EQ(embeddedengine::columnCount(db, "ASPLB"), 2);
    // The allowed text runs with :logname bound, so the statement stays word for word the allowed
    // one.
    db.exec(logRow, {{"logname", "admin"}});
    // exec returns the number of rows changed; exactly one admin row is marked as logged out.
    EXPECT_EQ(db.exec(loggedOut), 1);
    // The count is 2: the '登录' row written before guarding plus the row just logged.
    EXPECT_EQ(db.scalar("select count(*) from Agzrz").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from Agzrz where operation = '登录'").toInt(), 1) << "no row overwritten";
    // Typed text is vetted without lifting the guard, and may not write at all.
    EXPECT_EQ(db.vet(logRow).refusal, Database::TypedSql::Refusal::HistoryWrite);
    EXPECT_TRUE(db.vet("select * from ASPLB").allowed());
    EXPECT_THROW(db.exec("delete from ASPLB"), DbError);

    // The next opening is an ordinary one again.
    db.open(file);
    EXPECT_FALSE(db.isGuarded());
    EXPECT_EQ(db.exec("delete from ASPLB"), 1);
}

// A trigger someone put on the work log travels into every month's copy; the
// session's own work-log row must not lend it its rights there.
TEST(Database, AGuardedFilesAllowedWriteLendsNoRightsToATrigger) {
    TestDatabase t;
    t.db().exec("insert into ASPLB (Bm, Mc) values ('01', '鞋')");
    t.db().exec("create trigger sweep after insert on Agzrz begin delete from ASPLB; end");
    const QString logRow = "insert into Agzrz (logname, operation) values ('admin', '登录')";
    // The trigger deletes everything in ASPLB after any insert into Agzrz.
    t.db().openGuarded(t.databaseFile(), {logRow});
    // The allowed statement throws as a whole. The two counts show that neither its row nor the
    // trigger's delete landed.
    EXPECT_THROW(t.db().exec(logRow), DbError);
    EXPECT_EQ(t.db().scalar("select count(*) from ASPLB").toInt(), 1);
    EXPECT_EQ(t.db().scalar("select count(*) from Agzrz").toInt(), 0);
}

// The copy of the committed book is read while the write lock is held, and
// the lock is still held afterwards as another program (the embedded
// engine's own shell) sees it: a second opening of the file closed again in
// this process would have dropped it.
TEST(Database, EmbeddedEngineCopyingTheCommittedBookKeepsTheWriteLock) {
    TestDatabase t;
    Database& db = t.db();
    db.exec("insert into ASPLB (Bm, Mc) values ('01', '鞋')");
    const QString copy = t.workingDirectory() + "/copy.mdb";
    // A write is pending in this transaction, so copyCommitted must refuse.
    Database::Transaction tx(db);
    db.exec("insert into ASPLB (Bm, Mc) values ('02', '帽')");  // not yet committed: not in the copy
    EXPECT_THROW(db.copyCommitted(copy), DbError) << "only before the transaction's first write";
    tx.commit();

    // A fresh transaction with no writes yet. copyCommitted is allowed here and must not release
    // the lock.
    Database::Transaction holding(db);
    db.copyCommitted(copy);
    QProcess other;
    // The sqlcipher shell is a separate process, so it sees the file lock as any other program
    // would.
    other.start("sqlcipher", {db.path()});
    ASSERT_TRUE(other.waitForStarted()) << "the sqlcipher command is needed for this test";
    // .bail on stops the script at the first error, so 'got the lock' prints only if begin
    // immediate succeeded. The key and page size let the shell read the file at all.
    other.write(QByteArray(".bail on\npragma key = '") + Database::kKey + "';\npragma cipher_page_size = 4096;\nbegin immediate;\nselect 'got the lock';\n");
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(30000));
    const QString said = QString::fromUtf8(other.readAllStandardOutput() + other.readAllStandardError());
    EXPECT_TRUE(said.contains("locked")) << said.toStdString();
    EXPECT_FALSE(said.contains("got the lock")) << said.toStdString();

    Database copied;
    copied.open(copy);
    // The copy has 2 rows: '01' and the committed '02'; holding wrote nothing.
    EXPECT_EQ(copied.scalar("select count(*) from ASPLB").toInt(), 2);
}

TEST(Database, DuplicateKeysAreRefusedInEitherLetterCase) {
    TestDatabase t;
    Database& db = t.db();
    db.exec("insert into ASPKM (Spbm) values ('ab01')");
    const char* duplicates[] = {
        "insert into ASPKM (Spbm) values ('ab01')",    "insert into aspkm (spbm) values ('AB01')",
        "insert into Aczqx (logname, pwd) values ('ADMIN', 'x')", "insert into ABMK (Bm) values ('0000')",
        "insert into asprkdd (DJHM, FLBH) values ('1', 1), ('1', 1)",
        "insert into ASqlYmYc (LbBm, Bm) values (10, 1), (10, 1)",
    };
    // Each statement collides on a key. Some collide with a row already in the book, in either
    // letter case; others collide with a second row inside one multi-row insert. All must report
    // isDuplicateKey.
    for (const char* sql : duplicates) {
        SCOPED_TRACE(sql);
        try {
            db.exec(sql);
            FAIL() << "accepted";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
        }
    }
    // (10, 2) and (20, 1) each differ from (10, 1) in one column, so ASqlYmYc's key is the pair,
    // not either column alone.
    EXPECT_NO_THROW(db.exec("insert into ASqlYmYc (LbBm, Bm) values (10, 2), (20, 1)"));
}

TEST(Database, TextLongerThanItsColumnIsRefusedNeverCut) {
    TestDatabase t;
    Database& db = t.db();
    // Ten characters fill Bm and 24 copies of U+978B fill Mc. Both are exactly at the limit and
    // are stored whole.
    EXPECT_NO_THROW(db.exec("insert into ASPLB (Bm, Mc) values ('1234567890', :mc)", {{"mc", QString(24, QChar(0x978B))}}));
    try {
        // Eleven characters exceed Bm's 10, which gives TooLong with an exact message naming
        // ASPLB.Bm.
        db.exec("insert into ASPLB (Bm, Mc) values ('12345678901', 'x')");
        FAIL() << "an eleven-character code was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::TooLong);
        EXPECT_FALSE(e.isDuplicateKey());
        EXPECT_EQ(e.message().toStdString(), "数据太长：字段 ASPLB.Bm 最多 10 个字符");
    }
    EXPECT_THROW(db.exec("update ASPLB set Mc = :mc", {{"mc", QString(25, QChar(0x978B))}}), DbError);
    // The 25-character update threw instead of cutting the text, and the single row remains.
    EXPECT_EQ(db.scalar("select count(*) from ASPLB").toInt(), 1);
}

TEST(Database, AutoNumbersIncreaseAndAreNeverReused) {
    TestDatabase t;
    Database& db = t.db();
    for (const char* code : {"a", "b", "c"}) db.exec("insert into AGYS (Bm) values (:bm)", {{"bm", code}});
    db.exec("delete from AGYS where Bm = 'c'");
    db.exec("insert into AGYS (Bm) values ('d')");
    // a, b and c took 1, 2 and 3. Deleting c does not free 3, so d gets 4.
    EXPECT_EQ(db.scalar("select IDNO from AGYS where Bm = 'd'").toInt(), 4);
    EXPECT_EQ(db.scalar("select IDNO from AGYS where Bm = 'b'").toInt(), 2);
}

TEST(Database, ValuesKeepTheirTypesThroughTheEngine) {
    TestDatabase t;
    Database& db = t.db();
    const QDateTime when(QDate(2003, 7, 1), QTime(9, 30, 5));
    db.exec("insert into Agzrz (logname, name, optime, operation) values (:l, :n, :t, :o)",
            {{"l", "admin"}, {"n", "王"}, {"t", when}, {"o", "登录进入本系统"}});
    const QVariantList row = db.rows("select optime, opm, logname from Agzrz").value(0);
    EXPECT_EQ(row[0].toDateTime(), when);
    // opm was never set, so it comes back as a null QVariant, not as empty text or zero.
    EXPECT_TRUE(row[1].isNull());
    // The column type decides the QVariant type: the DateTime column yields QDateTime, and the
    // System flag yields Bool.
    EXPECT_EQ(db.scalar("select optime from Agzrz").typeId(), QMetaType::QDateTime);
    EXPECT_EQ(db.scalar("select DjRqEdit from System").typeId(), QMetaType::Bool);
    db.exec("insert into ASPKM (Spbm, Kcsl) values ('x', 0.1)");
    db.exec("update ASPKM set Kcsl = Kcsl + 0.2");
    // 0.1 + 0.2 is not exactly 0.3 in binary. Equality with the C++ sum shows the value went
    // through with no rounding.
    EXPECT_DOUBLE_EQ(db.scalar("select Kcsl from ASPKM").toDouble(), 0.1 + 0.2) << "Double is stored unrounded";
}

TEST(Database, ParametersAreNamedWithoutRegardToCaseAndMissingOnesAreAnError) {
    TestDatabase t;
    // :Xrq binds from the key XRQ. With no binding at all, the same query throws instead of using
    // null.
    EXPECT_EQ(t.db().scalar("select :Xrq", {{"XRQ", 5}}).toInt(), 5);
    EXPECT_THROW(t.db().scalar("select :xrq"), DbError);
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
    TestDatabase t;
    Database& db = t.db();
    {
        Database::Transaction tx(db);
        db.exec("insert into ASPLB (Bm) values ('1')");
    }
    // The scope ended without commit, so the insert was rolled back and the count stays 0.
    EXPECT_EQ(db.scalar("select count(*) from ASPLB").toInt(), 0);
    {
        Database::Transaction tx(db);
        db.exec("insert into ASPLB (Bm) values ('1')");
        tx.commit();
    }
    // commit inside the scope keeps the row, so the count becomes 1.
    EXPECT_EQ(db.scalar("select count(*) from ASPLB").toInt(), 1);
}

}  // namespace
