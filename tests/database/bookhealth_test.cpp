/*
 * Checks that bookhealth::requireSound passes a sound book and, after damagedbook::damage, throws
 * NotADatabase with a Chinese restore instruction on its first line and the engine's finding on
 * the lines below.
 */
#include "database/bookhealth.h"
#include "support/damagedbook.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(BookHealthTest, ASoundBookPassesADamagedOneIsRefusedWithWhatToDo) {
    TestDatabase t;
    t.db().exec("insert into atxl (代码, 姓名) values ('01', '张三')");
    EXPECT_NO_THROW(bookhealth::requireSound(t.db()));
    damagedbook::damage(t.db());
    // Reopened so the damage is seen; ASPKM still counts zero, so ordinary reads survive and only
    // the check refuses.
    t.db().open(t.databaseFile());
    EXPECT_EQ(t.db().scalar("select count(*) from ASPKM").toInt(), 0) << "the rest of the book still reads";
    try {
        bookhealth::requireSound(t.db());
        ADD_FAILURE() << "a damaged book passed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotADatabase);
        EXPECT_EQ(e.message().section('\n', 0, 0), "数据库文件已损坏，不能再写入数据！请从最近的月末备份恢复。");
        EXPECT_FALSE(e.message().section('\n', 1).isEmpty()) << "the engine's finding follows";
    }
}

}  // namespace
