#include "shell/prompter.h"
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The box is on screen exactly while its guard lives, whichever way the
// work ends; a later stage replaces it rather than piling up.
TEST(WaitBoxGuard, ShownWhileTheWorkRunsAndGoneAfterEveryEnd) {
    ScriptedPrompter prompter;
    {
        WaitBox wait(prompter, "正在进行月末数据处理，请等待....");
        EXPECT_EQ(prompter.waitBoxesShown, 1);
        wait.say("正在进行数据库备份,请等待....");
        EXPECT_EQ(prompter.waitBoxesShown, 1);
    }
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    EXPECT_EQ(prompter.waitTexts, (QStringList{"正在进行月末数据处理，请等待....", "正在进行数据库备份,请等待...."}));

    try {
        WaitBox wait(prompter, "正在进行汇总处理,请等待....");
        throw std::runtime_error("the query failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(prompter.waitBoxesShown, 0);

    {
        WaitBox wait(prompter, "正在执行处理，请等待....");
        wait.hide();  // before a message
        EXPECT_EQ(prompter.waitBoxesShown, 0);
        wait.hide();
    }
    EXPECT_EQ(prompter.waitBoxesShown, 0) << "hidden once only";
}

TEST(WaitBoxGuard, NestedBoxesGoInTheReverseOrder) {
    ScriptedPrompter prompter;
    {
        WaitBox outer(prompter, "正在打开单据,请等待....");
        {
            WaitBox inner(prompter, "正在进行单据记账，请等待....");
            EXPECT_EQ(prompter.waitBoxesShown, 2);
        }
        EXPECT_EQ(prompter.waitBoxesShown, 1);
    }
    EXPECT_EQ(prompter.waitBoxesShown, 0);
}

}  // namespace
