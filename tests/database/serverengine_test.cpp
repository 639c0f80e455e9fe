// What the server engine does its own way: how statements reach it, and what
// several workstations on one book see of each other. The rest of the data
// layer's tests run on the server too (see tests/CMakeLists.txt).
#include "database/database.h"
#include "database/postgres/postgresdialect.h"
#include "support/testdatabase.h"

#include <QThread>

#include <atomic>
#include <gtest/gtest.h>

namespace {

// Server tests run only when this environment variable is set and non-empty; otherwise the fixture
// skips them.
bool onServer() { return !qEnvironmentVariableIsEmpty("QUORVEL_TEST_SERVER"); }

TEST(ServerEngine, NamedParametersBecomeNumberedOnesOutsideLiteralsNamesAndCasts) {
    struct Case {
        const char* sql;
        const char* expected;
        QStringList names;
    } cases[] = {
        {"select :a, :B, :a", "select $1, $2, $1", {"a", "b"}},
        {"select ':a', \":b\", x::text from t where y = :Y -- :c\n", "select ':a', \":b\", x::text from t where y = $1 -- :c\n", {"y"}},
        {"select 'it''s :a' || :b /* :c */", "select 'it''s :a' || $1 /* :c */", {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        QStringList names;
        // Each :name becomes $n, where n is the name's order of first appearance and names compare
        // without case, so ":a, :B, :a" gives "$1, $2, $1"; names receives each distinct name
        // once, lower-cased. Placeholders inside quotes, double-quoted identifiers and comments,
        // and the part after a :: cast, are left as they are.
        EXPECT_EQ(postgresengine::numberedParameters(c.sql, names).toStdString(), c.expected);
        EXPECT_EQ(names, c.names);
    }
}

TEST(ServerEngine, JetsWordsBecomeTheServersOwn) {
    const postgresengine::Dialect dialect;
    struct Case {
        const char* jet;
        const char* expected;
    } cases[] = {
        {"select [Spbm] from [ASPKM] where [Hjsf] = True", "select \"spbm\" from \"aspkm\" where \"hjsf\" = true"},
        {"select Int(2.5), jet_int(1), x.int(3)", "select jet_int(2.5), jet_int(1), x.int(3)"},
        {"select 1 from ASPKM k cross join AXSLSZ s on s.Spbm = k.Spbm cross join T",
         "select 1 from ASPKM k join AXSLSZ s on s.Spbm = k.Spbm cross join T"},
        // The server wants a name for each select in a FROM clause.
        {"select count(*) from (select n from (select 1 as n) where n > 0)",
         "select count(*) from (select n from (select 1 as n) as jet_from1 where n > 0) as jet_from2"},
        {"select * from (select 1 as n) t, (select 2 as m) as u where n in (select 1)",
         "select * from (select 1 as n) t, (select 2 as m) as u where n in (select 1)"},
        {"alter table system add DjRqEdit logical default False", "alter table system add DjRqEdit boolean default false"},
        {"CREATE TABLE [T] ([IDNO] Counter PRIMARY KEY AUTOINCREMENT, [Bm] Text(10) CONSTRAINT [T.Bm:10] "
         "CHECK (length([Bm]) <= 10), [Rq] DateTime, [Je] Double, [Ok] Yes/No)",
         "CREATE TABLE \"t\" (\"idno\" serial PRIMARY KEY , \"bm\" citext CONSTRAINT \"T.Bm:10\" "
         "CHECK (length(\"bm\") <= 10), \"rq\" timestamp(0), \"je\" double precision, \"ok\" boolean)"},
    };
    // translate lower-cases and double-quotes identifiers, maps Jet column types to server types
    // (Counter to serial, Text to citext, DateTime to timestamp(0), Yes/No to boolean), drops
    // AUTOINCREMENT, turns Int( into jet_int(, turns a cross join carrying an ON clause into a
    // plain join, and names each unnamed derived table jet_fromN, the innermost getting 1;
    // constraint names keep their case.
    for (const Case& c : cases) EXPECT_EQ(dialect.translate(c.jet).toStdString(), c.expected) << c.jet;
}

class ServerBook : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so t stays null and the test body is not run.
        if (!onServer()) GTEST_SKIP() << "no test server named (tests/support/pgserver.sh starts one)";
        t = std::make_unique<TestDatabase>();
        // other is a second connection to the same book file, standing for another workstation.
        other.open(t->databaseFile());
    }
    std::unique_ptr<TestDatabase> t;
    Database other;  // another workstation on the same book
};

TEST_F(ServerBook, AnotherWorkstationsCommitMovesTheChangeStampItsOpenWorkDoesNot) {
    Database& db = t->db();
    const Database::ChangeStamp before = db.changeStamp();
    EXPECT_EQ(db.changeStamp(), before) << "nothing was written";
    {
        Database::Transaction tx(other);
        other.exec("insert into ASPLB (Bm, Mc) values ('01', '鞋')");
        // The insert is not yet committed, so db still counts no rows; the stamp taken now must
        // change once other commits.
        const Database::ChangeStamp during = db.changeStamp();
        EXPECT_EQ(db.scalar("select count(*) from ASPLB").toInt(), 0);
        tx.commit();
        EXPECT_NE(db.changeStamp(), during) << "the commit must show";
    }
    EXPECT_EQ(db.scalar("select count(*) from ASPLB").toInt(), 1);
    const Database::ChangeStamp settled = db.changeStamp();
    // A write on db's own connection moves its own stamp as well, with no other workstation
    // involved.
    db.exec("update ASPLB set Mc = '靴'");
    EXPECT_NE(db.changeStamp(), settled) << "its own write";
}

TEST_F(ServerBook, WritersTakeTheBooksLockAsTheyBeginAndSeeTheWriterBefore) {
    // The first writer holds the lock while the second begins; the second
    // reads the stock only once the first has committed its change.
    t->db().exec("insert into ASPKM (Spbm, Kcsl) values ('g1', 10)");
    // Atomic because the second thread sets it while this thread reads it.
    std::atomic<bool> secondBegan = false;
    // The first transaction begins and issues its update before the second thread starts, so it
    // holds the book's lock while the second tries to begin.
    Database::Transaction first(t->db());
    t->db().exec("update ASPKM set Kcsl = Kcsl - 3 where Spbm = 'g1'");
    QThread* second = QThread::create([&] {
        Database db;
        db.open(t->databaseFile());
        Database::Transaction tx(db);
        secondBegan = true;
        const double stock = db.scalar("select Kcsl from ASPKM where Spbm = 'g1'").toDouble();
        db.exec("update ASPKM set Kcsl = :k where Spbm = 'g1'", {{"k", stock - 4}});
        tx.commit();
    });
    second->start();
    // 300 ms gives the second thread time to begin if nothing held it; secondBegan still false
    // shows its Transaction constructor is waiting on the lock.
    QThread::msleep(300);
    EXPECT_FALSE(secondBegan) << "the second writer began beside the first";
    first.commit();
    second->wait();
    delete second;
    // 10 less 3 from the first writer is 7, less 4 from the second is 3; had the second read the
    // stock before the first committed, it would have written 6.
    EXPECT_EQ(t->db().scalar("select Kcsl from ASPKM where Spbm = 'g1'").toDouble(), 3);
}

TEST_F(ServerBook, ANewBookIsRefusedOnADatabaseThatHoldsOne) {
    Database again;
    try {
        // create on a database already holding a book must throw DbError with a non-empty message;
        // FAIL() is reached only if it returns.
        again.create(t->databaseFile());
        FAIL() << "a second book was made over the first";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    // Read through the other connection, a single administrator row shows the first book
    // untouched.
    EXPECT_EQ(other.scalar("select count(*) from Aczqx").toInt(), 1);
}

TEST_F(ServerBook, AStatementThatFailsInATransactionUndoesTheWholeTransaction) {
    Database& db = t->db();
    {
        Database::Transaction tx(db);
        db.exec("insert into ASPLB (Bm) values ('1')");
        // The second insert repeats Bm '1' and fails; on the server the failed statement spoils
        // the whole transaction, so commit throws too and the first insert is lost with it.
        EXPECT_THROW(db.exec("insert into ASPLB (Bm) values ('1')"), DbError);
        EXPECT_THROW(tx.commit(), DbError);
    }
    EXPECT_EQ(db.scalar("select count(*) from ASPLB").toInt(), 0);
    // A new transaction on the same connection then works normally, and its committed row is
    // visible from the other workstation.
    Database::Transaction tx(db);
    db.exec("insert into ASPLB (Bm) values ('2')");
    tx.commit();
    EXPECT_EQ(other.scalar("select count(*) from ASPLB").toInt(), 1);
}

}  // namespace
