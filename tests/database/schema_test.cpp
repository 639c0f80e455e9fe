/*
 * Checks the table layout a new book is built with and how older files are brought up to it: the
 * seeded configuration row, administrator and walk-in customer, case-insensitive table and column
 * names, the default state of new lines, named list-order indexes, repeatable upgrades and
 * refusing to create over an existing book. Each test builds its own database through TestDatabase
 * or a temporary directory, so no state is shared between tests.
 */
#include "database/passwordhash.h"
#include "database/schema.h"
#include "support/testdatabase.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(Schema, NewDatabaseHoldsTheConfigurationAdministratorAndWalkInCustomer) {
    TestDatabase t;
    Database& db = t.db();
    // value(0) yields an empty list when System has no row; the count assertion below then stops
    // the test before system[0] is read. Columns 1 to 6 are the counters and slot count, all
    // expected to start at 0.
    const QVariantList system =
        db.rows("select Sys2, Ykrkdh, ykckdh, ykskdh, YKFKDH, LastOrder, SLY, DjRqEdit from System").value(0);
    ASSERT_EQ(db.scalar("select count(*) from System").toInt(), 1);
    EXPECT_EQ(system[0].toString(), "1");
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(system[i].toInt(), 0) << i;
    EXPECT_EQ(system[7].toBool(), false);

    const QVariantList admin = db.rows("select R1, R16, opstate, pwd from Aczqx where logname = 'ADMIN'").value(0);
    ASSERT_FALSE(admin.isEmpty());
    EXPECT_FALSE(admin[0].toBool());
    EXPECT_TRUE(admin[1].toBool());
    EXPECT_FALSE(admin[2].toBool());
    // The stored password must differ from the plain text yet still verify against it, so only its
    // hashed form is kept.
    EXPECT_NE(admin[3].toString(), TestDatabase::kAdminPassword) << "no plain-text passwords";
    EXPECT_TRUE(passwords::verify(TestDatabase::kAdminPassword, admin[3].toString()));

    EXPECT_EQ(db.scalar("select Mc from ABMK where Bm = '0000'").toString(), "散户");
}

TEST(Schema, EveryTableAndColumnIsReachableInAnyLetterCase) {
    TestDatabase t;
    for (const schema::Table& table : schema::tables()) {
        for (const schema::Column& c : table.columns) {
            // Lower-casing the column and upper-casing the table makes the query differ from the
            // schema's spelling for any mixed-case name, so passing shows names resolve whatever
            // their case.
            const QString sql = QString("select %1 from %2").arg(c.name.toLower(), table.name.toUpper());
            EXPECT_NO_THROW(t.db().rows(sql)) << sql.toStdString();
        }
    }
}

TEST(Schema, NewLinesArePendingUnlessPostingSaysOtherwise) {
    TestDatabase t;
    for (const char* table : {"asprkdd", "ASPCKDD", "AOrdersD"}) {
        // Only the number and line columns are given, so BZW must come from each line table's
        // default, which must be the pending state "1".
        t.db().exec(QString("insert into %1 (DJHM, FLBH) values ('000000001', 1)").arg(table));
        EXPECT_EQ(t.db().scalar(QString("select BZW from %1").arg(table)).toString(), "1") << table;
    }
}

TEST(Schema, NamedIndexesGiveTheListOrders) {
    EXPECT_EQ(schema::indexColumns("aczqx", "Aczqx#PX"), QStringList{"logname"});
    // The list-order index name is asked of four header tables, and each must give a one-column
    // order.
    for (const char* table : {"ASPRKD", "ASKD", "AFKD", "AOrders"})
        EXPECT_EQ(schema::indexColumns(table, "ASPRKD#PX").size(), 1) << table;
    EXPECT_TRUE(schema::indexColumns("ASPKM", "nothing").isEmpty());
}

// A file made before the size slots and the date switch existed.
TEST(Schema, UpgradeAddsTheMissingColumnsOnceAndLeavesAnUpToDateFileAlone) {
    // The temporary directory and the old file in it are removed when dir goes out of scope at the
    // test's end.
    QTemporaryDir dir;
    const QString file = dir.path() + "/old.mdb";
    {
        // The inner scope ends this first connection before the same file is opened again for the
        // upgrade.
        Database db;
        db.create(file);
        db.exec("create table System (Sys2 Text(1), Ykrkdh Long)");
        db.exec("insert into System (Sys2, Ykrkdh) values ('1', 41)");
    }
    Database db;
    db.open(file);
    schema::upgrade(db);
    EXPECT_EQ(db.scalar("select SLY from system").toInt(), 0);
    EXPECT_EQ(db.scalar("select DjRqEdit from system").toBool(), false);
    // A null also reads as false through toBool(), so the separate not-null check shows the added
    // column gave the existing row a real default.
    EXPECT_FALSE(db.scalar("select DjRqEdit from system").isNull());

    db.exec("update System set SLY = 8, DjRqEdit = True");
    // Two further upgrades must neither reset the values just written nor add the columns again;
    // the row below keeps the original 41 beside the new 8 and true.
    schema::upgrade(db);
    schema::upgrade(db);
    EXPECT_EQ(db.rows("select Sys2, Ykrkdh, SLY, DjRqEdit from System"),
              (QList<QVariantList>{{"1", 41LL, 8LL, true}}));
}

// A book made before the size analysis's indexes: the ledgers get their date
// indexes, the goods' category index the code; the rows stay as they were.
TEST(Schema, UpgradeGivesAnOlderBookTheIndexesTheSizeAnalysisReadsBy) {
    TestDatabase t;
    Database& db = t.db();
    db.exec("insert into ASPKM (Spbm, Splb) values ('G1', '01')");
    for (const char* name : {"ASPMXZM$Rq", "AXSLSZ$Rq", "ASPMXZM$SpbmRq", "AXSLSZ$SpbmRq", "ASPKM$Splb"})
        db.exec(QString("DROP INDEX [%1]").arg(name));
    db.exec("CREATE INDEX [ASPKM$Splb] ON [ASPKM] ([Splb])");
    const auto columns = [&db](const QString& index) {
        QStringList out;
        for (const QVariantList& row : db.rows(QString("pragma index_info('%1')").arg(index))) out.append(row.value(2).toString());
        return out;
    };
    for (int times = 0; times < 2; ++times) {
        schema::upgrade(db);
        EXPECT_EQ(columns("ASPKM$Splb"), QStringList({"Splb", "Spbm"}));
        EXPECT_EQ(columns("ASPMXZM$SpbmRq"), QStringList({"Spbm", "Rq"}));
        EXPECT_EQ(columns("AXSLSZ$SpbmRq"), QStringList({"Spbm", "Rq"}));
        EXPECT_EQ(columns("AXSLSZ$Rq"), QStringList({"Rq"}));
    }
    EXPECT_EQ(db.scalar("select Splb from ASPKM where Spbm = 'G1'").toString(), "01");
}

TEST(Schema, CreatingOverAnExistingDatabaseIsRefusedAndLeavesItIntact) {
    TestDatabase t;
    t.db().exec("insert into ASPLB (Bm) values ('keep')");
    // createDatabase must throw DbError on a file already holding a book, and the one ASPLB row
    // written first must still be there.
    EXPECT_THROW(schema::createDatabase(t.databaseFile(), "x"), DbError);
    EXPECT_EQ(t.db().scalar("select count(*) from ASPLB").toInt(), 1);
}

}  // namespace
