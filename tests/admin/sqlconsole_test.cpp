// The SQL console's rules on a fresh book: statements run, queries opened
// (editable where they read one table), failures told as one message, and
// the statements it will not pass on.
#include "admin/sqlconsole.h"
#include "database/rowset.h"
#include "support/embeddedengine.h"
#include "support/scriptedprompter.h"
#include "support/testdatabase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class SqlConsoleTest : public testing::Test {
protected:
    SqlConsoleTest() : console(t.db(), prompter) {
        t.db().exec("insert into atxl (姓名, 电话) values ('张三', '010-1'), ('李四', '13800000000')");
    }
    TestDatabase t;
    ScriptedPrompter prompter;
    SqlConsole console;
};

TEST_F(SqlConsoleTest, TimeTextIsRightAlignedInSixteenWithThreeDecimals) {
    EXPECT_EQ(SqlConsole::elapsedText(1.5), "执行时间:           1.500秒");
    EXPECT_EQ(SqlConsole::elapsedText(12345.0004), "执行时间:       12345.000秒");
}

TEST_F(SqlConsoleTest, ExecuteRunsAStatementAndShowsNoRowsOfAQuery) {
    ASSERT_TRUE(console.execute("update atxl\nset 传真 = '8' & '9'\nwhere 姓名 = '张三'"));
    EXPECT_EQ(t.db().scalar("select 传真 from atxl where 姓名 = '张三'").toString(), "89");
    EXPECT_TRUE(console.timeText().startsWith("执行时间:"));
    ASSERT_TRUE(console.execute("select * from atxl"));
    EXPECT_EQ(console.result(), nullptr) << "a query run with Execute shows no rows";
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// Any failure is told as "SQL 操作失败...." and leaves the time text as it was.
TEST_F(SqlConsoleTest, EmptyTextAndEngineErrorsFailWithOneMessage) {
    ASSERT_TRUE(console.execute("delete from atxl where 1 = 0"));
    const QString time = console.timeText();
    for (const char* text : {"", "  \n ", "select * from nosuchtable", "update atxl set nosuch = 1", "select :x"}) {
        SCOPED_TRACE(text);
        prompter.messages.clear();
        EXPECT_FALSE(console.execute(text));
        EXPECT_FALSE(console.open(text));
        EXPECT_EQ(prompter.messages, QStringList(2, SqlConsole::kFailed));
        EXPECT_EQ(console.timeText(), time);
        EXPECT_EQ(console.result(), nullptr);
    }
}

// Open on a statement that returns no rows fails without running it.
TEST_F(SqlConsoleTest, OpenRunsNothingThatIsNotAQuery) {
    EXPECT_FALSE(console.open("delete from atxl"));
    EXPECT_EQ(prompter.messages, QStringList{SqlConsole::kFailed});
    EXPECT_EQ(t.db().scalar("select count(*) from atxl").toInt(), 2);
}

TEST_F(SqlConsoleTest, OneRowIsPositionOneOfOne) {
    ASSERT_TRUE(console.open("select 姓名, 电话 from atxl where 电话 like '138%'"));
    ASSERT_NE(console.result(), nullptr);
    EXPECT_EQ(console.result()->positionText(), "1/1");
    EXPECT_EQ(console.resultColumns(), (QStringList{"姓名", "电话"}));
}

// Rows of one table are written back when edited; a join's are not.
TEST_F(SqlConsoleTest, OneTablesRowsCanBeEditedOtherResultsAreReadOnly) {
    ASSERT_TRUE(console.open("select * from atxl where 姓名 = \"李四\" order by IDNO desc"));
    ASSERT_TRUE(console.resultEditable());
    RowSet& rows = *console.result();
    EXPECT_EQ(rows.recordCount(), 1);
    ASSERT_TRUE(rows.edit());
    rows.setValue("邮编", "100000");
    ASSERT_TRUE(rows.post());
    EXPECT_EQ(t.db().scalar("select 邮编 from atxl where 姓名 = '李四'").toString(), "100000");

    // Too long for its column: the database's own message, the row stays in edit.
    rows.edit();
    rows.setValue("邮编", "1234567890");
    EXPECT_FALSE(rows.post());
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("记录不能保存！")) << prompter.messages[0].toStdString();
    rows.cancel();

    for (const char* query : {"select a.姓名, b.Mc from atxl a, ABMK b", "select count(*) as n from atxl",
                              "select 姓名 from atxl group by 姓名", "select 姓名 & 电话 as t from atxl"}) {
        SCOPED_TRACE(query);
        ASSERT_TRUE(console.open(query));
        EXPECT_FALSE(console.resultEditable());
        EXPECT_FALSE(console.result()->edit());
    }
}

TEST_F(SqlConsoleTest, ReadsTheTableOfASimpleQuery) {
    const auto q = SqlConsole::tableQuery("SELECT Spbm, [Spmc] FROM [ASPKM] WHERE kcsl > 0\nORDER BY Spbm desc");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->table, "ASPKM");
    EXPECT_EQ(q->where, "kcsl > 0");
    EXPECT_EQ(q->order, "Spbm desc");
    EXPECT_EQ(q->columns, (QStringList{"Spbm", "Spmc"}));
    EXPECT_FALSE(SqlConsole::tableQuery("select * from aspkm a where a.kcsl > 0"));
    EXPECT_FALSE(SqlConsole::tableQuery("select * from aspkm union select * from aspkm"));
}

struct RefusedCase {
    const char* text;
    const char* message;
};

class SqlConsoleRefusals : public SqlConsoleTest, public testing::WithParamInterface<RefusedCase> {};

// Re-keying or attaching would lock every operator out of the book; several
// statements are never run as just the first.
TEST_P(SqlConsoleRefusals, AreToldAndNothingRuns) {
    EXPECT_FALSE(console.execute(GetParam().text));
    EXPECT_FALSE(console.open(GetParam().text));
    EXPECT_EQ(prompter.messages, QStringList(2, GetParam().message));
    EXPECT_EQ(t.db().scalar("select count(*) from atxl").toInt(), 2);
    // The book still opens with its key.
    Database again;
    EXPECT_NO_THROW(again.open(t.databaseFile()));
}

constexpr const char* Locks = Database::TypedSql::kLocksOut;

// The embedded engine's own statements for its key, its settings and its
// extensions. It reads the name of a pragma however it is spelled: quoted,
// bracketed, back-quoted, behind a comment, with its schema, in any case.
INSTANTIATE_TEST_SUITE_P(
    EmbeddedEnginePragmaSpellings, SqlConsoleRefusals,
    testing::Values(RefusedCase{"pragma \"rekey\"='zz'", Locks}, RefusedCase{"pragma [rekey]='zz'", Locks},
                    RefusedCase{"pragma `rekey`='zz'", Locks}, RefusedCase{"pragma/**/rekey='zz'", Locks},
                    RefusedCase{"pragma main.rekey='zz'", Locks}, RefusedCase{"PRAGMA ReKeY='zz'", Locks},
                    RefusedCase{"pragma hexrekey='0011'", Locks}, RefusedCase{"pragma main.\"hexkey\"='00'", Locks},
                    RefusedCase{"pragma cipher_page_size = 4096", Locks}, RefusedCase{"pragma kdf_iter = 1", Locks},
                    RefusedCase{"PRAGMA \"rekey_cipher\"='aes-128-cbc'", Locks},
                    RefusedCase{"pragma journal_mode = wal", Database::TypedSql::kSettings},
                    RefusedCase{"pragma main.locking_mode=exclusive", Database::TypedSql::kSettings},
                    RefusedCase{"pragma writable_schema = 1", Database::TypedSql::kSettings},
                    RefusedCase{"select load_extension('x')", Database::TypedSql::kExtension},
                    RefusedCase{"savepoint a", Database::TypedSql::kTransaction}));

// Keying the embedded engine's file anew, attaching or detaching another file.
INSTANTIATE_TEST_SUITE_P(
    EmbeddedEngineKeyAndFiles, SqlConsoleRefusals,
    testing::Values(RefusedCase{"pragma rekey = 'abc'", Locks},
                    RefusedCase{"  PRAGMA main.key='x'", Locks},
                    RefusedCase{"/* new key */ pragma hexrekey = '00'", Locks},
                    RefusedCase{"attach database 'x.db' as x key ''", Locks},
                    RefusedCase{"detach x", Locks}));

INSTANTIATE_TEST_SUITE_P(
    Console, SqlConsoleRefusals,
    testing::Values(RefusedCase{"delete from atxl; delete from abmk", Database::TypedSql::kSeveral},
                    RefusedCase{"select 1;\nselect 2;", Database::TypedSql::kSeveral},
                    RefusedCase{"begin transaction", Database::TypedSql::kTransaction},
                    RefusedCase{"rollback", Database::TypedSql::kTransaction}));

TEST_F(SqlConsoleTest, ATrailingSemicolonIsOneStatement) {
    EXPECT_TRUE(console.execute("update atxl set 代码 = 'a;b';  -- done"));
    EXPECT_EQ(t.db().scalar("select count(*) from atxl where 代码 = 'a;b'").toInt(), 2);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// On a month's history file typed text only reads, whatever table it names
// and in whatever engine's words, and the result cannot be typed into: such
// a cell could never be saved.
TEST_F(SqlConsoleTest, OnAHistoryFileNothingTypedWrites) {
    t.db().exec("insert into Agzrz (logname, name, operation) values ('admin', '管理员', '登录')");
    const QString file = t.databaseFile();
    t.db().openGuarded(file, {});
    for (const QString& text : QStringList{"insert into Agzrz (logname, operation) values ('x', 'x')",
                                           "update Aczqx set opstate = False", "delete from atxl"} +
                                   embeddedengine::kRewrites) {
        SCOPED_TRACE(text.toStdString());
        prompter.messages.clear();
        EXPECT_FALSE(console.execute(text));
        EXPECT_EQ(prompter.messages, QStringList{Database::TypedSql::kHistoryWrite});
    }
    EXPECT_EQ(t.db().scalar("select operation from Agzrz").toString(), "登录");
    EXPECT_EQ(t.db().scalar("select count(*) from atxl").toInt(), 2);

    ASSERT_TRUE(console.open("select * from atxl"));
    EXPECT_FALSE(console.resultEditable());
    EXPECT_FALSE(console.result()->edit());
    EXPECT_FALSE(console.result()->append());
}


// Jet's operators and functions, each with what Jet gives, typed into the
// console as an administrator used to Jet types them. The same table runs
// through the tool's sql command (tests/tools/admin_tool_test.sh).
struct JetCase {
    QString query, expected;
    int line;
};

void PrintTo(const JetCase& c, std::ostream* os) { *os << "jet_table.tsv:" << c.line << ' ' << c.query.toStdString(); }

std::vector<JetCase> jetTable() {
    QFile file(QUORVEL_SOURCE_DIR "/tests/database/jet_table.tsv");
    if (!file.open(QIODevice::ReadOnly)) return {{"the table", "could not be read", 0}};
    std::vector<JetCase> cases;
    int line = 0;
    for (const QString& text : QString::fromUtf8(file.readAll()).split('\n')) {
        ++line;
        if (text.isEmpty() || text.startsWith('#')) continue;
        const QString query = text.section('\t', 0, 0), expected = text.section('\t', 1);
        cases.push_back({query.startsWith("select ") ? query : "select " + query + " as v", expected, line});
    }
    return cases;
}

class JetTable : public testing::TestWithParam<JetCase> {};

TEST_P(JetTable, TheConsoleGivesWhatJetGave) {
    TestDatabase t;
    ScriptedPrompter prompter;
    SqlConsole console(t.db(), prompter);
    ASSERT_TRUE(console.open(GetParam().query)) << prompter.messages.join('\n').toStdString();
    ASSERT_NE(console.result(), nullptr);
    const QVariant got = console.result()->valueAt(0, 0);
    EXPECT_EQ(got.isNull() ? QString("Null") : got.toString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Dialect, JetTable, testing::ValuesIn(jetTable()));

// Jet's run-time errors fail the statement rather than giving a wrong value.
TEST_F(SqlConsoleTest, JetsRunTimeErrorsFailTheStatement) {
    for (const char* text : {"select CInt(40000)", "select 1 \\ 0", "select 5 Mod 0", "select 'a' + 1",
                             "select Sqr(-1)", "select Year('no date')", "select Asc('')"}) {
        SCOPED_TRACE(text);
        prompter.messages.clear();
        EXPECT_FALSE(console.open(text));
        EXPECT_EQ(prompter.messages, QStringList{SqlConsole::kFailed});
    }
}

}  // namespace
