/*
 * Exercises RowSet, a cursor over a table, a parameterised query, or rows handed to it, against a
 * test database that the fixture seeds afresh for each test. Each test builds its own RowSet on
 * the fixture's database, configures it with setTable, setQuery or setRows, and adds hooks,
 * lookups or filters before calling open. It then drives the Browse, Edit and Insert states
 * through edit, append, insert, setValue, post, cancel and remove, and checks both the cursor and
 * the stored rows. A second Database opened on the same file stands in for another workstation
 * writing under the cursor. Hooks with the ScriptedPrompter refuse or confirm steps and record the
 * messages shown.
 */
#include "database/numbercheck.h"
#include "database/rowset.h"
#include "support/scriptedprompter.h"
#include "support/testdatabase.h"
#include "support/unknownfieldreports.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database and prompter, so rows written or deleted by one test never reach
// another.
class RowSetTest : public testing::Test {
protected:
    void SetUp() override {
        Database& db = t.db();
        // Only categories '01' and '02' exist, so goods C3 with category '09' has nothing to look
        // up.
        db.exec("insert into ASPLB (Bm, Mc) values ('01', '运动鞋'), ('02', '服装')");
        // The codes mix letter case on purpose. Byte order would give B2, C3, a1, so any order
        // starting with a1 shows a comparison that ignores case. Kcsl and kcjg give B2 a product
        // of 10 and a1 a product of 10 as well, which the query and calculated-field tests rely
        // on.
        db.exec("insert into ASPKM (Spbm, Spmc, Splb, Kcsl, kcjg) values "
                "('B2', 'beta', '01', 5, 2), ('a1', 'Alpha', '02', 1, 10), ('C3', 'gamma', '09', 0, 0)");
    }
    // Collects every row's spbm in the cursor's current order, reading by position through rowAt,
    // so a test can compare the whole order at once.
    QStringList codes(const RowSet& r) {
        QStringList out;
        for (int p = 0; p < r.recordCount(); ++p) out.append(r.rowAt(p).value("spbm").toString());
        return out;
    }
    // Supplies db(), databaseFile(), workingDirectory() and reopen() to the tests.
    TestDatabase t;
    // Holds the scripted answers to questions and records every message, in order, for the hook
    // tests.
    ScriptedPrompter prompter;
};

TEST_F(RowSetTest, OpensInTheGivenOrderWithoutRegardToCase) {
    RowSet r(t.db());
    // Table and order field are given in lower case and still resolve, so names are matched
    // without regard to case.
    r.setTable("aspkm", "spbm");
    r.open();
    EXPECT_EQ(codes(r), (QStringList{"a1", "B2", "C3"}));
    EXPECT_EQ(r.state(), RowSet::State::Browse);
    EXPECT_EQ(r.position(), 0);
    // The position text is one-based over the record count: position 0 of 3 rows reads "1/3".
    EXPECT_EQ(r.positionText(), "1/3");
    EXPECT_TRUE(r.field(r.fieldIndex("IDNO")).readOnly);
    // This width of 16 is why a 17-character Spbm is refused as TooLong in the database-refusal
    // test.
    EXPECT_EQ(r.field(r.fieldIndex("Spbm")).width, 16);
}

TEST_F(RowSetTest, EditPostWritesAtOnceAndCancelRestores) {
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.open();
    // In Browse the row takes no values; edit has to come first.
    EXPECT_FALSE(r.setValue("Spmc", "x")) << "browse state takes no values";
    ASSERT_TRUE(r.edit());
    EXPECT_EQ(r.state(), RowSet::State::Edit);
    ASSERT_TRUE(r.setValue("Spmc", "阿尔法"));
    EXPECT_EQ(r.value("spmc").toString(), "阿尔法");
    // Cancel puts back the values the row held when edit began, not the ones typed since.
    r.cancel();
    EXPECT_EQ(r.value("Spmc").toString(), "Alpha");

    r.edit();
    r.setValue("Kcsl", "12");
    ASSERT_TRUE(r.post());
    EXPECT_EQ(r.state(), RowSet::State::Browse);
    EXPECT_EQ(t.db().scalar("select Kcsl from ASPKM where Spbm = 'a1'").toDouble(), 12);
    // The value was given as the text "12" but comes back as a Double, so a stored value takes the
    // field's type, not the type of what was passed in.
    EXPECT_EQ(r.value("Kcsl").typeId(), QMetaType::Double);
}

TEST_F(RowSetTest, ValuesThatDoNotFitTheFieldTypeAreRefused) {
    RowSet r(t.db());
    // No order field is given here; these checks depend only on field types.
    r.setTable("ASPKM");
    r.open();
    r.edit();
    EXPECT_FALSE(r.setValue("Kcsl", "12abc"));
    // A fractional text is refused for Scale even though "1.5" is a valid number.
    EXPECT_FALSE(r.setValue("Scale", "1.5"));
    EXPECT_FALSE(r.setValue("lastrkrq", "yesterday"));
    // An empty text is taken and stored as Null, not refused.
    EXPECT_TRUE(r.setValue("Kcsl", ""));
    EXPECT_TRUE(r.value("Kcsl").isNull());
    EXPECT_TRUE(r.setValue("lastrkrq", QDate(2003, 7, 1)));
    // A date alone given to this datetime field is kept as that day at midnight.
    EXPECT_EQ(r.value("lastrkrq").toDateTime(), QDateTime(QDate(2003, 7, 1), QTime(0, 0)));
}

// A number typed or read from a file must be one the book keeps to the cent:
// finite and below a trillion in magnitude. The row takes it or refuses it,
// and the text that tells why is the one the boxes, grids and import show.
TEST_F(RowSetTest, TypedNumbersTheBookCannotKeepToTheCentAreRefused) {
    // The suffix shared by every refusal for magnitude.
    const QString tooLarge = "超出数值的范围，绝对值必须小于 1000000000000";
    const struct {
        const char* text;
        std::optional<double> taken;
        QString refusal;
    } cases[] = {
        {"NaN", std::nullopt, "'NaN' 不是有效的数值"},
        {"nan", std::nullopt, "'nan' 不是有效的数值"},
        {"inf", std::nullopt, "'inf' 不是有效的数值"},
        {"-Infinity", std::nullopt, "'-Infinity' 不是有效的数值"},
        {"1e308", std::nullopt, "'1e308' " + tooLarge},
        {"1e400", std::nullopt, "'1e400' 不是有效的数值"},
        {"1000000000000", std::nullopt, "'1000000000000' " + tooLarge},
        {"1000000000000.01", std::nullopt, "'1000000000000.01' " + tooLarge},
        {"-1e12", std::nullopt, "'-1e12' " + tooLarge},
        {"999999999999.99", 999999999999.99, {}},
        {" -999999999999.99 ", -999999999999.99, {}},
        {"12.5", 12.5, {}},
    };
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.open();
    r.edit();
    // Tracks what the field should hold: it starts at 7 and changes only when a case is taken.
    double held = 7;
    ASSERT_TRUE(r.setValue("Xsdj", held));
    for (const auto& c : cases) {
        EXPECT_EQ(numbercheck::parse(c.text), c.taken) << c.text;
        EXPECT_EQ(numbercheck::refusal(c.text), c.refusal) << c.text;
        // setValue refuses exactly the texts that parse refuses, so the boxes and the row apply
        // one rule.
        EXPECT_EQ(r.setValue("Xsdj", c.text), c.taken.has_value()) << c.text;
        held = c.taken.value_or(held);
        EXPECT_EQ(r.value("Xsdj").toDouble(), held) << c.text << ": a refused text leaves the value as it was";
        // The import's conversion message must match the refusal text word for word.
        if (!c.taken) EXPECT_EQ(unconvertibleText(FieldType::Double, c.text), c.refusal) << c.text;
    }
    // What the program computes is its own, and kept as computed.
    EXPECT_TRUE(r.setValue("kcje", 1e13));
    r.setValue("kcje", 0);
    ASSERT_TRUE(r.post());
    // After the loop the last accepted text was "12.5", and that value is what the post writes.
    EXPECT_EQ(t.db().scalar("select Xsdj from ASPKM where Spbm = 'a1'").toDouble(), 12.5);
}

TEST_F(RowSetTest, AppendTakesDefaultsAndAutoNumberFromTheDatabase) {
    RowSet r(t.db());
    r.setTable("asprkdd", "FLBH");
    // The hook runs after the new row is counted, so in the empty table recordCount is 1 and FLBH
    // becomes 1.
    r.hooks.afterInsert = [&] { r.setValue("FLBH", r.recordCount()); };
    r.open();
    ASSERT_TRUE(r.append());
    EXPECT_EQ(r.state(), RowSet::State::Insert);
    EXPECT_EQ(r.value("FLBH").toInt(), 1) << "new-row defaults from the hook";
    r.setValue("DJHM", "000000001");
    ASSERT_TRUE(r.post());
    // BZW was never set. The "1" comes from the column's default, read back from the database
    // after the insert.
    EXPECT_EQ(r.value("BZW").toString(), "1") << "the column default is read back";

    RowSet s(t.db());
    s.setTable("AGYS");
    s.open();
    s.append();
    s.setValue("Bm", "G1");
    s.post();
    // IDNO is numbered by the database on insert, and the first row of the empty AGYS gets 1.
    EXPECT_EQ(s.value("IDNO").toInt(), 1);
}

TEST_F(RowSetTest, CancelledInsertLeavesNoRow) {
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.open();
    // In the case-insensitive Spbm order, position 1 is B2.
    r.moveTo(1);
    // Insert places the new row at the cursor's position, shifting B2 down, unlike append.
    ASSERT_TRUE(r.insert());
    EXPECT_EQ(r.recordCount(), 4);
    EXPECT_EQ(r.position(), 1);
    r.cancel();
    EXPECT_EQ(r.recordCount(), 3);
    // Cancelling drops the unsaved row, and the cursor returns to B2 at the same position.
    EXPECT_EQ(r.value("Spbm").toString(), "B2");
    EXPECT_EQ(t.db().scalar("select count(*) from ASPKM").toInt(), 3);
}

TEST_F(RowSetTest, HooksThatRefuseLeaveTheRowAsItWasOrInEditing) {
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.hooks.beforeEdit = [&] {
        prompter.message("不能修改");
        return false;
    };
    // The delete question's answer decides the delete: true lets it go ahead, false stops it.
    r.hooks.beforeDelete = [&] { return prompter.question("是否删除?"); };
    r.open();
    EXPECT_FALSE(r.edit());
    EXPECT_EQ(r.state(), RowSet::State::Browse);

    // The scripted prompter answers the next question "No", so remove must leave all three rows.
    prompter.expectQuestion("是否删除?", false);
    EXPECT_FALSE(r.remove());
    EXPECT_EQ(r.recordCount(), 3);

    r.hooks.beforePost = [&] {
        if (r.value("Kcsl").toDouble() >= 0) return true;
        prompter.message("库存不能为负");
        return false;
    };
    r.hooks.beforeEdit = {};
    r.edit();
    r.setValue("Kcsl", -1);
    EXPECT_FALSE(r.post());
    EXPECT_EQ(r.state(), RowSet::State::Edit);
    EXPECT_EQ(r.value("Kcsl").toDouble(), -1) << "the typed value stays";
    // Moving first tries to post the edited row. The hook refuses again and shows its message a
    // second time, which is why the expected list holds that message twice.
    EXPECT_FALSE(r.moveTo(2)) << "a refused post keeps the cursor on the row";
    EXPECT_EQ(prompter.messages, (QStringList{"不能修改", "库存不能为负", "库存不能为负"}));

    prompter.expectQuestion("是否删除?", true);
    // Cancel restores Kcsl to 1, and the delete answered "Yes" then removes a1, the current row.
    r.cancel();
    EXPECT_TRUE(r.remove());
    EXPECT_EQ(codes(r), (QStringList{"B2", "C3"}));
    EXPECT_EQ(t.db().scalar("select count(*) from ASPKM").toInt(), 2);
}

TEST_F(RowSetTest, DatabaseRefusalKeepsTheRowInEditingWithWhatWasTyped) {
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    QList<DbError::Kind> errors;
    // With a handler set, a refused write is reported to it and post returns false instead of
    // throwing.
    r.hooks.onWriteError = [&](const DbError& e) { errors.append(e.kind()); };
    r.open();
    r.append();
    // The key is unique regardless of case, so "A1" collides with the existing "a1".
    r.setValue("Spbm", "A1");  // a1 exists in another letter case
    EXPECT_FALSE(r.post());
    // 17 characters exceed Spbm's width of 16, so the engine refuses the value as TooLong.
    r.setValue("Spbm", QString(17, 'x'));
    EXPECT_FALSE(r.post());
    EXPECT_EQ(errors, (QList<DbError::Kind>{DbError::Kind::DuplicateKey, DbError::Kind::TooLong}));
    EXPECT_EQ(r.state(), RowSet::State::Insert);
    EXPECT_EQ(r.value("Spbm").toString(), QString(17, 'x'));
    r.setValue("Spbm", "D4");
    // After two refusals the same insert still goes through once the value is acceptable.
    EXPECT_TRUE(r.post());

    r.hooks.onWriteError = {};
    r.edit();
    r.setValue("Spbm", "b2");
    // Changing a1's key to "b2" collides with B2. With no handler the DbError reaches the caller,
    // and the row stays in Edit.
    EXPECT_THROW(r.post(), DbError) << "without a handler the caller sees the error";
    EXPECT_EQ(r.state(), RowSet::State::Edit);
}

// Leaving a row saves what was typed into it; a row nothing was typed into
// (new-row defaults do not count) is dropped, never saved as blanks.
TEST_F(RowSetTest, LeavingANewRowNothingWasTypedIntoDropsIt) {
    RowSet r(t.db());
    r.setTable("ASPLB", "Bm");
    // The hook fills Mc on every new row, and the test shows this alone does not make the row
    // modified.
    r.hooks.afterInsert = [&r] { r.setValue("Mc", "默认"); };
    r.open();
    struct Leave {
        const char* how;
        std::function<bool(RowSet&)> leave;
    };
    const Leave cases[] = {
        {"move", [](RowSet& rs) { return rs.first(); }},
        {"append again", [](RowSet& rs) { return rs.append() && rs.endEditing(); }},
        {"refresh", [](RowSet& rs) { rs.refresh(); return true; }},
        {"sort", [](RowSet& rs) { return rs.setSort("Mc  DESC"); }},
        {"end editing", [](RowSet& rs) { return rs.endEditing(); }},
    };
    for (const Leave& c : cases) {
        ASSERT_TRUE(r.append()) << c.how;
        EXPECT_FALSE(r.isModified()) << c.how;
        EXPECT_TRUE(c.leave(r)) << c.how;
        EXPECT_EQ(r.state(), RowSet::State::Browse) << c.how;
        // Two rows, the seeded categories, means no blank row survived, in the cursor or in the
        // table.
        EXPECT_EQ(r.recordCount(), 2) << c.how;
        EXPECT_EQ(t.db().scalar("select count(*) from ASPLB").toInt(), 2) << c.how;
    }
    // Once something is typed, leaving saves it (an edit likewise).
    r.append();
    r.setValue("Bm", "03");
    // Typing Bm makes the row modified, so moving away saves it, together with the hook's Mc
    // value.
    EXPECT_TRUE(r.first());
    EXPECT_EQ(t.db().scalar("select Mc from ASPLB where Bm = '03'").toString(), "默认");
    r.edit();
    // Ending an edit in which nothing changed succeeds and returns to Browse.
    EXPECT_TRUE(r.endEditing());
    EXPECT_EQ(r.state(), RowSet::State::Browse);
}

// A delete answered No keeps the row and what was typed into it.
TEST_F(RowSetTest, ADeleteRefusedByItsQuestionKeepsTheTypedValues) {
    RowSet r(t.db());
    r.setTable("ASPLB", "Bm");
    r.hooks.beforeDelete = [] { return false; };
    r.open();
    r.edit();
    r.setValue("Mc", "正在输入");
    // A refused delete keeps the row in Edit with the typed Mc still in it, rather than cancelling
    // the edit.
    EXPECT_FALSE(r.remove());
    EXPECT_EQ(r.state(), RowSet::State::Edit);
    EXPECT_EQ(r.value("Mc").toString(), "正在输入");
    r.hooks.beforeDelete = [] { return true; };
    // Removing while in Edit deletes the current row (01), leaving one of the two categories.
    EXPECT_TRUE(r.remove());
    EXPECT_EQ(t.db().scalar("select count(*) from ASPLB").toInt(), 1);
}

// Two workstations on one book: a save or delete of a row the other one
// changed, deleted or replaced (by a row of another key) is refused
// with the message, touches nothing, and the row stays in editing.
TEST_F(RowSetTest, RowsAreWrittenByKeyNeverOverAnotherWorkstationsChange) {
    // A second connection to the same file plays the other workstation.
    Database other;
    other.open(t.databaseFile());
    struct Case {
        const char* what;
        const char* otherDoes;
        bool deleting;
    };
    const Case cases[] = {
        {"save over a change", "update ASPLB set Mc = '鞋类' where Bm = '02'", false},
        {"save of a deleted row", "delete from ASPLB where Bm = '02'", false},
        {"save of a replaced row", "delete from ASPLB where Bm = '02'; insert into ASPLB (Bm, Mc) values ('05', '帽子')",
         false},
        {"delete of a replaced row", "delete from ASPLB where Bm = '02'; insert into ASPLB (Bm, Mc) values ('05', '帽子')",
         true},
        {"delete of a deleted row", "delete from ASPLB where Bm = '02'", true},
    };
    for (const Case& c : cases) {
        // Each case restores the two seeded categories so the cases do not affect one another.
        t.db().exec("delete from ASPLB");
        t.db().exec("insert into ASPLB (Bm, Mc) values ('01', '运动鞋'), ('02', '服装')");
        RowSet r(t.db());
        r.setTable("ASPLB", "Bm");
        QStringList told;
        r.hooks.onWriteError = [&told](const DbError& e) { told.append(e.message()); };
        r.open();
        // The cursor is placed on 02 before the other connection acts, so it holds 02's old
        // values.
        r.locate("Bm", "02");
        // A case's statements are separated by "; " and run one by one on the other connection.
        for (const QString& statement : QString(c.otherDoes).split("; ")) other.exec(statement);
        const auto before = t.db().rows("select Bm, Mc from ASPLB order by Bm");
        int going = 0;
        // Counts removal notices, which must not fire when the delete was refused.
        QObject::connect(&r, &RowSet::rowAboutToBeRemoved, [&going] { ++going; });
        if (c.deleting) {
            EXPECT_FALSE(r.remove()) << c.what;
            EXPECT_EQ(going, 0) << "a row the delete did not remove is not told as going";
        } else {
            r.edit();
            r.setValue("Mc", "童装");
            EXPECT_FALSE(r.post()) << c.what;
            EXPECT_EQ(r.state(), RowSet::State::Edit) << c.what;
            EXPECT_EQ(r.value("Mc").toString(), "童装") << c.what;
        }
        EXPECT_EQ(told, QStringList{"记录已被其他操作员修改或删除,请刷新后重试!"}) << c.what;
        // Comparing the whole table before and after shows the refused write changed no row,
        // including the replacement 05.
        EXPECT_EQ(t.db().rows("select Bm, Mc from ASPLB order by Bm"), before) << c.what;
    }
    // Unchanged by anyone else, both go through.
    RowSet r(t.db());
    r.setTable("ASPLB", "Bm");
    r.open();
    r.edit();
    r.setValue("Mc", "运动");
    // When no other connection touched row 01, the edit is saved and the delete then removes it.
    EXPECT_TRUE(r.post());
    EXPECT_TRUE(r.remove());
    // Read through the other connection, so the delete is written to the file and not only held in
    // the cursor.
    EXPECT_EQ(other.scalar("select count(*) from ASPLB where Bm = '01'").toInt(), 0);
}

// A date is matched as the moment it stands for, whatever text holds it: a
// date stored without its time (as a statement typed in the SQL console
// stores it) is the row set's midnight, and changing it is no conflict.
TEST_F(RowSetTest, ADateStoredWithoutItsTimeStillNamesItsRow) {
    // The same day stored as three different texts: a bare date, a datetime with a space, and one
    // with T.
    for (const char* stored : {"2004-03-15", "2004-03-15 00:00:00", "2004-03-15T00:00:00"}) {
        t.db().exec("delete from ASPRKD");
        t.db().exec("insert into ASPRKD (DJHM, RQ, NOTE) values ('000000001', :rq, 'n')", {{"rq", QString(stored)}});
        RowSet r(t.db());
        r.setTable("ASPRKD", "DJHM");
        QStringList told;
        r.hooks.onWriteError = [&told](const DbError& e) { told.append(e.message()); };
        r.open();
        ASSERT_EQ(r.value("RQ").toDateTime(), QDateTime(QDate(2004, 3, 15), QTime(0, 0))) << stored;
        r.edit();
        r.setValue("RQ", QDateTime(QDate(2004, 3, 16), QTime(0, 0)));
        // The post must find the row by its stored date even though the stored text differs from
        // the cursor's own form. A mismatch would be reported as a conflict, and told would not be
        // empty.
        EXPECT_TRUE(r.post()) << stored;
        EXPECT_EQ(told, QStringList()) << stored;
        EXPECT_EQ(t.db().scalar("select RQ from ASPRKD").toDateTime(), QDateTime(QDate(2004, 3, 16), QTime(0, 0)))
            << stored;
    }
}

// A title click orders names as Chinese readers look them up, by pinyin,
// Latin names after them without regard to case (the Chinese collation's
// order), numbers by value, and empty values first.
TEST_F(RowSetTest, TextSortsInPinyinOrderNumbersByValue) {
    // Starts from an empty ASPKM so only the nine goods below decide the order.
    t.db().exec("delete from ASPKM");
    const struct {
        const char* code;
        const char* name;
        double price;
    } goods[] = {{"G1", "足球", 9},    {"G2", "帆布鞋", 100}, {"G3", "板鞋", 20},  {"G4", "儿童鞋", 5.5},
                 {"G5", "阿迪跑鞋", 10}, {"G6", "跑步鞋", 1000}, {"G7", "nike", 3}, {"G8", "Adidas", 4}};
    for (const auto& g : goods)
        t.db().exec("insert into ASPKM (Spbm, Spmc, Xsdj) values (:c, :n, :p)", {{"c", g.code}, {"n", g.name}, {"p", g.price}});
    // G9 has no Spmc and no Xsdj, so it is the empty value in both sorts.
    t.db().exec("insert into ASPKM (Spbm) values ('G9')");
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.open();
    auto column = [&r](const char* field) {
        QStringList out;
        for (int p = 0; p < r.recordCount(); ++p) out.append(r.rowAt(p).value(field).toString());
        return out;
    };
    ASSERT_TRUE(r.setSort("Spmc  ASC"));
    // The null name of G9 reads as an empty string and comes first. The Chinese names follow in
    // pinyin order, then Adidas and nike, whose order ignores case.
    EXPECT_EQ(column("Spmc"), (QStringList{"", "阿迪跑鞋", "板鞋", "儿童鞋", "帆布鞋", "跑步鞋", "足球", "Adidas", "nike"}));
    ASSERT_TRUE(r.setSort("Xsdj  DESC"));
    // Prices compare as numbers: 1000, 100, 20, 10, 9, 5.5, 4, 3. As text, "9" would come before
    // "20". G9's null is last because empty values sort first ascending and therefore last
    // descending.
    EXPECT_EQ(column("Spbm"), (QStringList{"G6", "G2", "G3", "G5", "G1", "G4", "G8", "G7", "G9"}));
}

TEST_F(RowSetTest, SortTextAlternatesAndKeepsTheCurrentRow) {
    RowSet r(t.db());
    // Ordered by IDNO the rows come in the order they were inserted: B2, a1, C3.
    r.setTable("ASPKM", "IDNO");
    r.open();
    r.moveTo(1);  // a1
    // Setting a sort re-orders the rows but keeps the cursor on the same row, a1, rather than the
    // same position.
    ASSERT_TRUE(r.setSort("Spmc  ASC"));
    EXPECT_EQ(r.sort(), "Spmc  ASC");
    EXPECT_EQ(codes(r), (QStringList{"a1", "B2", "C3"})) << "text sorts without regard to case";
    EXPECT_EQ(r.value("Spbm").toString(), "a1");
    ASSERT_TRUE(r.setSort("Kcsl  DESC"));
    // Kcsl descending is 5, 1, 0, which puts B2, a1 and C3 in that order.
    EXPECT_EQ(codes(r), (QStringList{"B2", "a1", "C3"}));
    EXPECT_FALSE(r.setSort("nosuch  ASC"));
    EXPECT_EQ(r.sort(), "Kcsl  DESC") << "a refused sort changes nothing";
    r.addCalculatedField("kcje2", [](const RowView& v) { return v.value("Kcsl").toDouble() * 2; });
    // A calculated field cannot be sorted on, so this sort is refused like an unknown name.
    EXPECT_FALSE(r.setSort("kcje2  ASC")) << "only data fields sort";
    ASSERT_TRUE(r.setSort(""));
    // An empty sort falls back to the order given to setTable, IDNO.
    EXPECT_EQ(codes(r), (QStringList{"B2", "a1", "C3"}));
}

TEST_F(RowSetTest, LocateExactPrefixAndCaseInsensitive) {
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.open();
    struct Case {
        QString value;
        RowSet::LocateOptions options;
        // As the cases show, the first option makes matching ignore case and the second matches by
        // prefix.
        QString found;  // empty: not found, the cursor stays
    };
    const Case cases[] = {
        {"B2", {}, "B2"},
        {"b2", {}, ""},
        {"b2", {true, false}, "B2"},
        {"c", {true, true}, "C3"},
        {"C", {false, true}, "C3"},
        {"A", {false, true}, ""},
        {"", {false, true}, "a1"},
    };
    for (const Case& c : cases) {
        r.first();
        // Each case starts on B2, so a failed locate can be seen leaving the cursor there.
        r.moveTo(1);
        const QString before = r.value("Spbm").toString();
        const bool found = r.locate("Spbm", c.value, c.options);
        EXPECT_EQ(found, !c.found.isEmpty()) << c.value.toStdString();
        EXPECT_EQ(r.value("Spbm").toString(), found ? c.found : before);
    }
    // Several fields are located together, each value matched against its own field: category 01
    // with Kcsl 5 is B2.
    EXPECT_TRUE(r.locate(QStringList{"Splb", "Kcsl"}, QVariantList{"01", 5}));
    EXPECT_EQ(r.value("Spbm").toString(), "B2");
}

TEST_F(RowSetTest, FilterTextMatchesNamesWithApostrophesExactly) {
    t.db().exec("insert into Agzrz (logname, name, operation) values "
                "('a', 'O''Neil', '1'), ('b', 'ONeil', '2'), ('c', 'o''neil', '3'), ('d', 'X', '4')");
    RowSet log(t.db());
    log.setTable("Agzrz");
    log.open();
    // The apostrophe is doubled inside the quotes, so the name is matched exactly and cannot end
    // the literal.
    EXPECT_EQ(RowSet::filterText("name", "O'Neil"), "name='O''Neil'");
    ASSERT_TRUE(log.setFilterText(RowSet::filterText("name", "O'Neil")));
    // Both apostrophe names match, differing only in case, while ONeil does not.
    EXPECT_EQ(log.recordCount(), 2) << "Jet compares text without regard to case";
    ASSERT_TRUE(log.setFilterText("name='X' and operation='4'"));
    EXPECT_EQ(log.recordCount(), 1);
    // Text that does not parse, or that names an unknown field, is refused.
    EXPECT_FALSE(log.setFilterText("name='unterminated"));
    EXPECT_FALSE(log.setFilterText("nosuch='x'"));
    log.clearFilter();
    EXPECT_EQ(log.recordCount(), 4);
    // A predicate filter works on the read rows: only logname c and d sort after "b", which gives
    // 2.
    log.setFilter([](const RowView& v) { return v.value("logname").toString() > "b"; });
    EXPECT_EQ(log.recordCount(), 2);
}

// Stock-in headers and their lines, the lines following the header.
struct HeaderAndLines {
    explicit HeaderAndLines(Database& db) : dbm(db), dbd(db) {
        // Headers are ordered by the field ASPRKD#PX, as it stands.
        dbm.setTable("ASPRKD", "ASPRKD#PX");
        // The third argument filters lines by DJHM through the :DJHM parameter, which setMaster
        // binds to the master's DJHM.
        dbd.setTable("asprkdd", "FLBH", "DJHM = :DJHM");
        dbd.setMaster(&dbm, {"DJHM"});
        // The master opens first, so the detail has a current header to read its parameter from.
        dbm.open();
        dbd.open();
    }
    RowSet dbm, dbd;
};

TEST_F(RowSetTest, DetailFollowsTheMasterRow) {
    t.db().exec("insert into ASPRKD (DJHM) values ('000000001'), ('000000002'), ('000000003')");
    t.db().exec("insert into asprkdd (DJHM, FLBH) values ('000000001', 1), ('000000001', 2), ('000000002', 1)");
    HeaderAndLines document(t.db());
    RowSet& dbm = document.dbm;
    RowSet& dbd = document.dbd;
    // Header 000000001 has two lines, 000000002 one, and 000000003 none.
    EXPECT_EQ(dbd.recordCount(), 2);
    dbm.next();
    EXPECT_EQ(dbd.recordCount(), 1);
    dbm.next();
    EXPECT_EQ(dbd.recordCount(), 0);
    dbm.append();
    EXPECT_EQ(dbd.recordCount(), 0) << "a new header has no lines";
    // Cancelling the new header returns to the third header, which still has no lines.
    dbm.cancel();
    EXPECT_EQ(dbd.recordCount(), 0);
    dbm.first();
    EXPECT_EQ(dbd.recordCount(), 2);
}

TEST_F(RowSetTest, ALineBeingTypedIsSavedWhenTheMasterMoves) {
    t.db().exec("insert into ASPRKD (DJHM) values ('000000001'), ('000000002')");
    HeaderAndLines document(t.db());
    RowSet& dbm = document.dbm;
    RowSet& dbd = document.dbd;
    // A line is typed under the first header but not posted.
    dbd.append();
    dbd.setValue("DJHM", "000000001");
    dbd.setValue("FLBH", 1);
    // Moving the master saves the line being typed before the detail re-reads for the next header.
    dbm.next();
    EXPECT_EQ(t.db().scalar("select count(*) from asprkdd").toInt(), 1) << "saved, not lost";
    dbd.append();
    dbd.setValue("DJHM", "000000002");
    // A refresh of the detail likewise saves the line typed there before re-reading.
    dbd.refresh();
    EXPECT_EQ(t.db().scalar("select count(*) from asprkdd").toInt(), 2);
    dbm.first();
    // Back on header 000000001, only the line saved under it is shown.
    EXPECT_EQ(dbd.recordCount(), 1);
}

TEST_F(RowSetTest, CalculatedLookupAndChangeHooks) {
    RowSet categories(t.db());
    categories.setTable("ASPLB", "Bm");
    categories.open();
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    // lbmc shows the categories' Mc for the row whose Bm equals this row's Splb.
    r.addLookupField("lbmc", "Splb", &categories, "Bm", "Mc");
    r.addCalculatedField("kcje2", [](const RowView& v) { return v.value("Kcsl").toDouble() * v.value("kcjg").toDouble(); });
    r.open();
    // The handler is registered as "kcsl" and still fires for "Kcsl", and it keeps kcje equal to
    // Kcsl times kcjg.
    r.onFieldChange("kcsl", [&] { r.setValue("kcje", r.value("Kcsl").toDouble() * r.value("kcjg").toDouble()); });
    EXPECT_EQ(r.value("lbmc").toString(), "服装");
    // a1 has Kcsl 1 and kcjg 10, so kcje2 is 1 × 10 = 10.
    EXPECT_DOUBLE_EQ(r.value("kcje2").toDouble(), 10);
    r.locate("Spbm", "C3");
    EXPECT_TRUE(r.value("lbmc").isNull()) << "an unknown category shows nothing";

    r.first();
    r.edit();
    r.setValue("Kcsl", 3);
    // The handler set kcje to 3 × 10 = 30 during the setValue.
    EXPECT_DOUBLE_EQ(r.value("kcje").toDouble(), 30);
    EXPECT_DOUBLE_EQ(r.value("kcje2").toDouble(), 30) << "calculated fields see the row being edited";
    r.setValue("Splb", "01");
    EXPECT_EQ(r.value("lbmc").toString(), "运动鞋");
    r.post();

    categories.first();
    categories.edit();
    categories.setValue("Mc", "鞋类");
    categories.post();
    // The lookup reads the categories row set's current values, so the change shows without
    // re-reading r.
    EXPECT_EQ(r.value("lbmc").toString(), "鞋类") << "a changed category shows at once";
}

// A name the row set does not know is the window's mistake: told once, as
// soon as the fields are read, whether it was given before or after; the row
// set goes on as if the field were always Null.
TEST_F(RowSetTest, UnknownFieldNamesAreReportedOnce) {
    RowSet categories(t.db());
    categories.setTable("ASPLB", "Bm");
    categories.open();
    struct Case {
        const char* what;
        std::function<void(RowSet&)> beforeOpen, afterOpen;
        QStringList reported;
    };
    // The report names the row set's table and the unknown field.
    const QString goods = R"(row set ASPKM: no field "nosuch")";
    const Case cases[] = {
        {"known names only", [&](RowSet& r) { r.addLookupField("lbmc", "Splb", &categories, "Bm", "Mc"); },
         [](RowSet& r) {
             r.value("Spbm");
             r.rowAt(0).value("lbmc");
             r.edit();
             r.setValue("Spmc", "x");
             r.locate("Spbm", "C3");
         },
         {}},
        {"a value asked for twice", [](RowSet&) {},
         [](RowSet& r) {
             // Asked twice, and the second time in another letter case, yet reported once.
             EXPECT_TRUE(r.value("nosuch").isNull());
             r.value("NoSuch");
         },
         {goods}},
        {"a row's value", [](RowSet&) {}, [](RowSet& r) { EXPECT_TRUE(r.rowAt(0).value("nosuch").isNull()); }, {goods}},
        {"a value set", [](RowSet&) {},
         [](RowSet& r) {
             r.edit();
             EXPECT_FALSE(r.setValue("nosuch", 1));
         },
         {goods}},
        {"a caption given", [](RowSet&) {}, [](RowSet& r) { r.field("nosuch").caption = "无"; }, {goods}},
        {"a lookup's key field, given before the fields were read",
         [&](RowSet& r) { r.addLookupField("lbmc", "nosuch", &categories, "Bm", "Mc"); },
         [](RowSet& r) { EXPECT_TRUE(r.value("lbmc").isNull()); }, {goods}},
        {"a lookup's result in the looked-up rows", [](RowSet&) {},
         [&](RowSet& r) {
             // The unknown name is a field of the looked-up categories, so the report names ASPLB,
             // not ASPKM.
             r.addLookupField("lbmc", "Splb", &categories, "Bm", "nosuch");
             EXPECT_TRUE(r.value("lbmc").isNull());
         },
         {R"(row set ASPLB: no field "nosuch")"}},
        {"a change handler, given before the fields were read",
         [](RowSet& r) { r.onFieldChange("nosuch", [] {}); }, [](RowSet&) {}, {goods}},
    };
    for (const Case& c : cases) {
        // Collects reports only while it exists, so each case sees just its own.
        UnknownFieldReports told;
        RowSet r(t.db());
        r.setTable("ASPKM", "Spbm");
        // Some names are given before open, when the fields are not yet known; they must be
        // reported once open reads the fields.
        c.beforeOpen(r);
        r.open();
        c.afterOpen(r);
        EXPECT_EQ(told.reports, c.reported) << c.what;
    }
}

TEST_F(RowSetTest, RefreshRereadsAndStaysOnTheSameRow) {
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.open();
    r.locate("Spbm", "C3");
    // '0A' sorts first, so a re-read that kept the position instead of the row would land
    // elsewhere.
    t.db().exec("insert into ASPKM (Spbm, Spmc) values ('0A', 'new')");
    t.db().exec("update ASPKM set Spmc = 'changed' where Spbm = 'C3'");
    r.refresh();
    EXPECT_EQ(r.recordCount(), 4);
    // The cursor follows the row C3 across the re-read, not its old position.
    EXPECT_EQ(r.value("Spbm").toString(), "C3");
    EXPECT_EQ(r.value("Spmc").toString(), "changed");
}

// A window re-reads on every activation: that costs nothing while nothing
// was written, and shows every write as soon as there was one, whoever made it.
TEST_F(RowSetTest, RefreshRereadsOnlyWhenTheBookChanged) {
    // The copy is taken after a1 was renamed 'history', so the copy holds that name.
    const QString copy = t.workingDirectory() + "/history.db";
    t.db().exec("update ASPKM set Spmc = 'history' where Spbm = 'a1'");
    ASSERT_TRUE(QFile::copy(t.databaseFile(), copy));
    Database other;
    other.open(t.databaseFile());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool rereads;
        const char* shownName;  // the name of goods a1 shown afterwards
    };
    const Case cases[] = {
        {"nothing written", [] {}, false, "Alpha"},
        {"this connection wrote a row", [&] { t.db().exec("update ASPKM set Spmc = 'own' where Spbm = 'a1'"); },
         true, "own"},
        {"another connection wrote a row",
         [&] { other.exec("update ASPKM set Spmc = 'other' where Spbm = 'a1'"); }, true, "other"},
        // Everything the engine counts is as it was here; only the file is another.
        {"the connection now points at another file, as the history mode does, with as much written there",
         [&] {
             t.db().reopen(copy);
             t.db().exec("update ASPKM set Spmc = 'history' where Spbm = 'a1'");
         },
         true, "history"},
        {"this connection changed the table's columns",
         [&] { t.db().exec("alter table ASPKM add column Bz Text(8)"); }, true, "Alpha"},
    };
    for (const Case& c : cases) {
        // Each case starts on the main file with a1 named 'Alpha', before the row set reads.
        t.db().reopen(t.databaseFile());
        t.db().exec("update ASPKM set Spmc = 'Alpha' where Spbm = 'a1'");
        RowSet r(t.db());
        r.setTable("ASPKM", "Spbm");
        r.open();
        r.locate("Spbm", "B2");
        int resets = 0;
        // Connected after open, so only a re-read caused by refresh is counted.
        QObject::connect(&r, &RowSet::reset, [&resets] { ++resets; });
        c.change();
        r.refresh();
        EXPECT_EQ(resets, c.rereads ? 1 : 0) << c.what;
        EXPECT_EQ(r.value("Spbm").toString(), "B2") << c.what;
        // rowAt(0) is a1 in this Spbm order, so its name shows whether the refresh re-read.
        EXPECT_EQ(r.rowAt(0).value("Spmc").toString(), c.shownName) << c.what;
    }

    // Rows read inside a transaction that is then rolled back are read again.
    {
        // Held by pointer so the transaction can be ended at a chosen point.
        auto transaction = std::make_unique<Database::Transaction>(t.db());
        t.db().exec("update ASPKM set Spmc = 'undone' where Spbm = 'a1'");
        RowSet r(t.db());
        r.setTable("ASPKM", "Spbm");
        r.open();
        EXPECT_EQ(r.rowAt(0).value("Spmc").toString(), "undone");
        // Destroying the transaction object ends it without a commit, so the update to 'undone' is
        // gone and refresh must read again.
        transaction.reset();
        r.refresh();
        EXPECT_EQ(r.rowAt(0).value("Spmc").toString(), "Alpha");
    }

    // The same rows under other parameters are another read, written or not.
    RowSet q(t.db());
    q.setQuery("select spbm from aspkm where splb = :lb");
    q.setParam("lb", "01");
    q.open();
    q.setParam("lb", "02");
    // Only the parameter changed, yet refresh reads again: category 02 gives a1.
    q.refresh();
    EXPECT_EQ(q.value("spbm").toString(), "a1");
}

// Windows that read the same rows hold them once (the goods list of a
// document window, its picker, the stock query); a change one of them makes
// stays its own until the others re-read.
TEST_F(RowSetTest, CursorsReadingTheSameRowsChangeThemApart) {
    struct Case {
        const char* what;
        std::function<bool(RowSet&)> change;  // made in the first cursor, on its first row (a1)
        QStringList codesAfter;
        const char* nameAfter;  // of a1, in every cursor after the others re-read
    };
    const Case cases[] = {
        {"a row changed", [](RowSet& r) { return r.edit() && r.setValue("Spmc", "changed") && r.post(); },
         {"a1", "B2", "C3"}, "changed"},
        {"a row deleted", [](RowSet& r) { return r.remove(); }, {"B2", "C3"}, ""},
        {"a row added",
         [](RowSet& r) { return r.append() && r.setValue("Spbm", "D4") && r.setValue("Spmc", "delta") && r.post(); },
         {"a1", "B2", "C3", "D4"}, "Alpha"},
    };
    for (const Case& c : cases) {
        // Each case restores a1 and removes any D4 so every case starts from the three seeded
        // rows.
        t.db().exec("delete from ASPKM where Spbm in ('a1', 'D4')");
        t.db().exec("insert into ASPKM (Spbm, Spmc, Splb, Kcsl, kcjg) values ('a1', 'Alpha', '02', 1, 10)");
        RowSet first(t.db()), second(t.db());
        for (RowSet* r : {&first, &second}) {
            r->setTable("ASPKM", "Spbm");
            r->open();
        }
        ASSERT_TRUE(c.change(first)) << c.what;
        // The second cursor, opened before the change, still shows the old rows until it is
        // refreshed.
        EXPECT_EQ(codes(second), (QStringList{"a1", "B2", "C3"})) << c.what << ": not re-read yet";
        EXPECT_EQ(second.rowAt(0).value("Spmc").toString(), "Alpha") << c.what;

        // A cursor opened after the change reads the changed rows at once.
        RowSet later(t.db());
        later.setTable("ASPKM", "Spbm");
        later.open();
        second.refresh();
        for (RowSet* r : {&first, &second, &later}) {
            EXPECT_EQ(codes(*r), c.codesAfter) << c.what;
            // In the delete case a1 is gone and there is no name to check.
            if (*c.nameAfter) {
                r->locate("Spbm", "a1");
                EXPECT_EQ(r->value("Spmc").toString(), c.nameAfter) << c.what;
            }
        }
    }
}

// A table without a key names a row by every value it was read with; where
// two rows hold the same values, a write would meet both, so it writes
// neither and is refused as any row written over is.
TEST_F(RowSetTest, TwinRowsOfATableWithoutAKeyAreNeverWrittenTogether) {
    // The first two rows are identical in every column, and the third is unique.
    t.db().exec("insert into Agzrz (logname, name, optime, operation) values "
                "('a', '甲', '2026-11-01 10:00:00', '登录'), ('a', '甲', '2026-11-01 10:00:00', '登录'), "
                "('b', '乙', '2026-11-01 10:00:00', '登录')");
    RowSet r(t.db());
    r.setTable("Agzrz");
    QStringList told;
    r.hooks.onWriteError = [&told](const DbError& e) { told.append(e.message()); };
    r.open();
    // Lands on the first of the twin rows.
    ASSERT_TRUE(r.locate("logname", "a"));
    EXPECT_FALSE(r.remove());
    ASSERT_TRUE(r.edit());
    r.setValue("operation", "退出");
    EXPECT_FALSE(r.post());
    // Both the delete and the post are refused with the same message given for another
    // workstation's change, once each.
    EXPECT_EQ(told, QStringList(2, "记录已被其他操作员修改或删除,请刷新后重试!"));
    // Both twins still hold their original operation, so neither write touched either row.
    EXPECT_EQ(t.db().scalar("select count(*) from Agzrz where logname = 'a' and operation = '登录'").toInt(), 2);
    // A row of its own is written as any other.
    r.cancel();
    ASSERT_TRUE(r.locate("logname", "b"));
    ASSERT_TRUE(r.remove());
    // The unique row is deleted, and the two twins remain.
    EXPECT_EQ(t.db().scalar("select count(*) from Agzrz where logname in ('a', 'b')").toInt(), 2);
}

// Rows are kept compact, not as the engine's values: every declared type
// with every kind of value the embedded engine may hold in it, whatever the
// column's type (a file from an older installation, the SQL console), must
// come back as a statement reads it.
TEST_F(RowSetTest, RowsGiveBackEveryValueAsTheEmbeddedEngineHoldsIt) {
    Database& db = t.db();
    // One column of each declared type plus one, u, with no type, so each stores what it is given.
    db.exec("create table Mixed (t TEXT, n INTEGER, d REAL, b BOOLEAN, w DATETIME, u, m NUMERIC)");
    db.exec("insert into Mixed values ('双', 5, 2.5, 1, '2026-11-01 10:20:30', 7, 5)");
    // Text is stored even in the numeric, boolean and datetime columns.
    db.exec("insert into Mixed values ('', 'abc', 'x', 'yes', '2026-11-01', 'text', 2.5)");
    db.exec("insert into Mixed values (null, 2.75, 3, 0, 20261101, 1.5, 'abc')");
    // Blobs in every column, and a datetime column holding non-date text.
    db.exec("insert into Mixed values (x'00ff', x'01', x'02', x'03', 'not a date', x'04', x'05')");
    db.exec("insert into Mixed values ('双', null, null, null, null, null, null)");
    // More different texts in a column than are remembered for sharing, each repeated.
    db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
            "insert into Mixed (t, u) select 'T' & (i Mod 300), '商品' & (i Mod 7) from n");
    // The engine's own reading is the reference for every cell.
    const QList<QVariantList> engine = db.rows("select * from Mixed");
    RowSet r(db);
    r.setQuery("select * from Mixed");
    r.open();
    ASSERT_EQ(r.recordCount(), engine.size());
    for (int p = 0; p < r.recordCount(); ++p)
        for (int f = 0; f < r.fieldCount(); ++f) {
            const QVariant kept = r.valueAt(p, f), read = engine[p][f];
            // Type, value and nullness must each agree, so a Null is not turned into an empty
            // string or zero.
            EXPECT_EQ(kept.typeId(), read.typeId()) << "row " << p << " field " << f;
            EXPECT_EQ(kept, read) << "row " << p << " field " << f;
            EXPECT_EQ(kept.isNull(), read.isNull()) << "row " << p << " field " << f;
        }
}

// Equal texts read from many rows are kept once: a change to one row's
// text is that row's alone, and the values written stay as they were given.
TEST_F(RowSetTest, ARowsChangeStaysInThatRow) {
    // Every row gets the same Jldw and lastrkrq, so equal texts are shared across rows.
    t.db().exec("update ASPKM set Jldw = '双', lastrkrq = '2026-11-01 00:00:00'");
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    r.open();
    r.locate("Spbm", "B2");
    r.edit();
    // Changing B2's shared text must leave the other rows' copies alone.
    r.setValue("Jldw", "件");
    r.setValue("lastrkrq", QDate(2026, 12, 5));
    r.setValue("Kcsl", "7");
    ASSERT_TRUE(r.post());
    EXPECT_EQ(r.value("Jldw").toString(), "件");
    EXPECT_EQ(r.value("lastrkrq").toDateTime(), QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
    // "7" given as text is stored as a Double, the field's type.
    EXPECT_EQ(r.value("Kcsl").typeId(), QMetaType::Double);
    for (const QString code : {"a1", "C3"}) {
        r.locate("Spbm", code);
        EXPECT_EQ(r.value("Jldw").toString(), "双") << code.toStdString();
        EXPECT_EQ(r.value("lastrkrq").toDateTime(), QDateTime(QDate(2026, 11, 1), QTime(0, 0)));
    }
}

TEST_F(RowSetTest, QueriesAreReadOnlyAndTakeParameters) {
    RowSet q(t.db());
    q.setQuery("select spbm, kcsl * kcjg as je from aspkm where splb = :lb order by spbm");
    q.setParam("lb", "01");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    // Only B2 is in category 01, and 5 × 2 = 10.
    EXPECT_DOUBLE_EQ(q.value("je").toDouble(), 10);
    // A query has no table to write to, so edit, append and remove are refused.
    EXPECT_FALSE(q.edit());
    EXPECT_FALSE(q.append());
    EXPECT_FALSE(q.remove());
}

// A table looked at only (a history browser's): every change is refused and
// nothing is written, while moving and reading again still work.
TEST_F(RowSetTest, ATableSetReadOnlyRefusesEveryChange) {
    RowSet r(t.db());
    r.setTable("ASPKM", "Spbm");
    // Set before open; every change is then refused while reading still works.
    r.setReadOnly(true);
    r.open();
    EXPECT_FALSE(r.edit());
    EXPECT_FALSE(r.setValue("Spmc", "x"));
    EXPECT_FALSE(r.append());
    EXPECT_FALSE(r.insert());
    EXPECT_FALSE(r.remove());
    EXPECT_EQ(r.state(), RowSet::State::Browse);
    EXPECT_EQ(codes(r), (QStringList{"a1", "B2", "C3"}));
    // Moving still works on a read-only table.
    EXPECT_TRUE(r.last());
    t.db().exec("update ASPKM set Spmc = 'gamma2' where Spbm = 'C3'");
    r.refresh();
    EXPECT_EQ(r.value("Spmc").toString(), "gamma2");
    EXPECT_EQ(t.db().scalar("select count(*) from ASPKM").toInt(), 3);
}

// Rows a rule made (a check's findings): shown, sorted and filtered like
// read ones, never written, kept by a re-read, replaced when given again.
TEST_F(RowSetTest, GivenRowsAreReadOnlyAndStayUntilReplaced) {
    RowSet r(t.db());
    // Given rows: the column names, then the values row by row.
    r.setRows({"类别", "内容"}, {{"商品库存", "商品 G2"}, {"单据", "入库单 1"}});
    r.open();
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.value("内容").toString(), "商品 G2");
    EXPECT_TRUE(r.setSort("类别  ASC"));
    EXPECT_EQ(r.rowAt(0).value("类别").toString(), "单据") << "by pinyin: dan before shang";
    EXPECT_FALSE(r.edit());
    EXPECT_FALSE(r.append());
    EXPECT_FALSE(r.remove());
    t.db().exec("delete from ASPKM");
    // A refresh keeps given rows; they do not depend on the database.
    r.refresh();
    EXPECT_EQ(r.recordCount(), 2);

    int resets = 0;
    QObject::connect(&r, &RowSet::reset, [&resets] { ++resets; });
    r.setRows({"类别", "内容"}, {{"帐簿", "R000000001"}});
    // Replacing the rows emits reset once and puts the cursor on the first row.
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.position(), 0);
    EXPECT_EQ(r.value("内容").toString(), "R000000001");
    r.setQuery("select spbm from aspkm");
    r.refresh();
    // ASPKM was emptied above, so the query reads no rows.
    EXPECT_EQ(r.recordCount(), 0) << "a query given afterwards is read from the book";
}

// Made rows: only the values shown are asked for; sorting, sums and the
// read-only rules work on them as on rows given in full; given rows later
// replace them.
TEST_F(RowSetTest, MadeRowsAreAskedForOnlyAsTheyAreRead) {
    RowSet r(t.db());
    // Starts from an empty row set so the made rows replace given ones.
    r.setRows({}, {});
    r.open();
    int asked = 0;
    // The generator is called per cell with row and column; column 0 gives the row number padded
    // to six digits.
    r.setRows({"编号", "数量"}, 100000, [&asked](int row, int column) -> QVariant {
        ++asked;
        return column == 0 ? QVariant(QString("N%1").arg(row, 6, 10, QChar('0'))) : QVariant(double(row % 7));
    });
    ASSERT_EQ(r.recordCount(), 100000);
    EXPECT_EQ(asked, 0) << "nothing made before it is read";
    r.moveTo(99999);
    // Reading row 99999 calls the generator once, for the one value asked for.
    EXPECT_EQ(r.value("编号").toString(), "N099999");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(r.edit());
    EXPECT_FALSE(r.append());

    r.setRows({"编号", "数量"}, 3, [](int row, int column) -> QVariant {
        return column == 0 ? QVariant(QString("N%1").arg(row)) : QVariant(double(10 - row));
    });
    // Rows 0 to 2 give 10, 9 and 8, so the sum is 27.
    EXPECT_EQ(r.sum("数量"), 10 + 9 + 8);
    EXPECT_TRUE(r.setSort("数量  ASC"));
    // Ascending by 数量, the smallest value, 8, belongs to row 2.
    EXPECT_EQ(r.rowAt(0).value("编号").toString(), "N2");
    EXPECT_FALSE(r.rowAt(3).value("编号").isValid()) << "no row past the last";

    // The sort is cleared before given rows replace the made ones.
    r.setSort({});
    r.setRows({"编号"}, {{"G1"}});
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value("编号").toString(), "G1");
}

}  // namespace
