// The period commands from the main window: their guards, the dialogs'
// questions and messages in order, the wait boxes, and the keys that run them.
#include "app/commands.h"
#include "database/bookhealth.h"
#include "grid/forms/datagrid.h"
#include "period/forms/uSqlYmYc.h"
#include "period/forms/uXtYc.h"
#include "period/forms/uXtYm.h"
#include "period/forms/uYwSjzl.h"
#include "period/forms/uZbInit.h"
#include "period/forms/uxtinit.h"
#include "period/forms/uymyckg.h"
#include "period/ledgergeneration.h"
#include "period/periodbook.h"
#include "period/routine.h"
#include "shell/forms/childwindow.h"
#include "shell/forms/desktoparea.h"
#include "shell/forms/umain.h"
#include "support/damagedbook.h"
#include "support/keyboard.h"
#include "support/modal.h"
#include "support/openbook.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test gets an open book, through members inherited from OpenBook such as dbm, session,
// context, prompter and t. The book is filled by periodbook::fill with 3, 2, 1, and a shown main
// window has the period commands registered, so commands can be triggered as the menus would.
class PeriodCommandsTest : public testing::Test, protected OpenBook {
protected:
    PeriodCommandsTest() : main(context, registerCommands) {
        periodbook::fill(dbm.dbapp, 3, 2, 1);
        // The business date of 31 March 2004 is why the month-end backup checked later is named
        // DB200403.MDB.
        session.setBusinessDate({2004, 3, 31});
        main.show();
    }
    void setState(const char* state) { period::setWorkState(dbm.dbapp, state); }
    QString state() { return period::workState(dbm.dbapp); }
    // Daily business counts as shown exactly when the action of the "MenuYw" menu is visible.
    bool dailyBusinessShown() { return main.menu("MenuYw")->menuAction()->isVisible(); }
    // Presses the dialog's OK by its Alt letter once it is up.
    template <typename Dialog>
    void okByKeyboard() {
        // This is registered before the command is triggered. When a dialog of type Dialog comes
        // up, the lambda waits until that dialog is the active window, so the Alt+K keystroke
        // reaches it and not the main window.
        answerModal<Dialog>([](Dialog* d) {
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            altInDialog('K');
        });
    }
    // Counts agzrz rows whose operation equals the given text; the tests use it to see which
    // commands wrote a work log entry.
    int workLogRows(const QString& text) {
        return dbm.dbapp.scalar("select count(*) from agzrz where operation = :t", {{"t", text}}).toInt();
    }

    // Built after the base classes, so the context it is given already exists.
    Tfrmmain main;
};

// Each case sets the work state and may open another child window, then triggers one command. It
// expects exactly that one message and the state left as it was.
TEST_F(PeriodCommandsTest, CommandsRefuseInTheWrongWorkStateOrWithWindowsOpen) {
    struct Case {
        const char* command;
        const char* state;
        bool childOpen;
        const char* message;
    };
    const QList<Case> cases = {
        {"alXtYm", "1", true, "若要进行系统月末数据处理,请先结束其他操作!"},
        {"alXtYm", "2", false, "现在不是开工状态,不能进行月末数据处理!"},
        {"alXtYm", "0", false, "现在不是开工状态,不能进行月末数据处理!"},
        {"alXtYc", "2", true, "若要进行月初数据处理,请先结束其他操作!"},
        {"alXtYc", "1", false, "没有进行月末数据处理,,不能进行月初数据处理!"},
        {"alxtymyckg", "1", false, "现在已经是开工状态!"},
        {"alXtZbInit", "1", true, "若要进行系统帐簿初始化,请先结束其他操作!"},
        {"alxtInit", "1", true, "若要进行系统数据初始化,请先结束其他操作!"},
    };
    for (const Case& c : cases) {
        setState(c.state);
        if (c.childOpen) main.showChild("other", [] { return new ChildWindow; });
        // Messages are cleared per case so each comparison sees only the message of its own
        // command.
        prompter.messages.clear();
        main.command(c.command)->trigger();
        EXPECT_EQ(prompter.messages, QStringList{c.message}) << c.command;
        EXPECT_EQ(state(), c.state) << c.command;
        // Closing the child window here means the next case starts with no other window open
        // unless it opens one itself.
        if (c.childOpen) main.desktop()->closeAllSubWindows();
    }
    // The only alxtymyckg case is a refusal, so one log row shows that this command logs before it
    // refuses.
    EXPECT_EQ(workLogRows("进行系统月初开工"), 1) << "logged before the refusal";
}

TEST_F(PeriodCommandsTest, MonthEndByKeyboardTellsEachStepAndShutsDailyBusiness) {
    // The two questions are queued in the order they are expected to be asked, both answered yes;
    // OK in TfrmXtYm is pressed by keyboard.
    prompter.expectQuestion("是否确定要进行系统月末数据处理？", true);
    prompter.expectQuestion("是否确定要进行月末数据处理？", true);
    okByKeyboard<TfrmXtYm>();
    main.command("alXtYm")->trigger();
    EXPECT_EQ(prompter.messages, (QStringList{"进行系统月末处理必须进行当前系统数据库的备份!", "系统月末数据处理完毕！",
                                              "月末处理后必须进行开工，才能进行日常业务处理！"}));
    EXPECT_EQ(prompter.waitTexts, (QStringList{"正在进行系统数据检查，请等待....", "正在进行月末数据处理，请等待....",
                                               "正在进行数据库备份,请等待...."}));
    // Three wait texts were recorded, yet the count is zero once the command returns, so no wait
    // box is left counted.
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    EXPECT_EQ(state(), "2");
    EXPECT_FALSE(dailyBusinessShown());
    // The backup is named after the business month, here 2004-03, under the working directory's
    // DATA folder.
    EXPECT_TRUE(QFile::exists(t.workingDirectory() + "/DATA/DB200403.MDB"));
    EXPECT_EQ(dbm.dbapp.scalar("select count(*) from aspmxzm").toInt(), 6);
}

TEST_F(PeriodCommandsTest, MonthEndStopsAtUnpostedDocumentsAndKeepsAnOlderBackupOnNo) {
    // Outgoing document 000000001 is made with flag "4" and line table ASPCKDD; the refusal
    // message names this number.
    periodbook::document(dbm.dbapp, "ASPCKD", "000000001", "4", "ASPCKDD");
    prompter.expectQuestion("是否确定要进行月末数据处理？", true);
    {
        TfrmXtYm dialog(context);
        dialog.btnok->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "closed whatever came of it";
    }
    EXPECT_EQ(prompter.messages, QStringList{"还有未记帐的出库单,\n现在不能进行月末数据处理!\n请先记帐：出库单000000001"});
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    EXPECT_EQ(state(), "1");

    // With bzw set to '3' the document no longer blocks, so the second run gets through to the
    // backup step.
    dbm.dbapp.exec("update aspckd set bzw = '3'");
    // A backup for this month already exists with the content "older". Answering no to the
    // overwrite question must leave it intact while month-end still finishes and moves the state
    // to "2".
    QFile older(t.workingDirectory() + "/DATA/DB200403.MDB");
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    prompter.messages.clear();
    prompter.expectQuestion("是否确定要进行月末数据处理？", true);
    prompter.expectQuestion("本月数据备份文件已经存在,是否覆盖?", false);
    // A temporary dialog, built, clicked and destroyed in one statement.
    TfrmXtYm(context).btnok->click();
    EXPECT_EQ(prompter.messages, (QStringList{"进行系统月末处理必须进行当前系统数据库的备份!", "系统月末数据处理完毕！"}));
    EXPECT_EQ(state(), "2");
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older");
}

TEST_F(PeriodCommandsTest, JanuaryMonthStartAsksTwiceAndCopiesTheBalances) {
    setState("2");
    // A January business date adds the extra question asked between the command's question and the
    // dialog.
    session.setBusinessDate({2004, 1, 31});
    const QString january = "现在为1月份，进行月初数据处理同时还要进行年初数据处理.\n是否继续进行月末月初及年末年初的数据处理?";
    // No to the January question: nothing changes.
    prompter.expectQuestion("是否确定要进行月初数据处理？", true);
    // Answering no here stops everything: the state stays "2" and C001's ncye stays 5.
    prompter.expectQuestion(january, false);
    okByKeyboard<TfrmXtYc>();
    main.command("alXtYc")->trigger();
    EXPECT_EQ(state(), "2");
    EXPECT_EQ(dbm.dbapp.scalar("select ncye from abmk where bm = 'C001'").toDouble(), 5);

    prompter.messages.clear();
    prompter.expectQuestion("是否确定要进行月初数据处理？", true);
    prompter.expectQuestion(january, true);
    prompter.expectQuestion("是否确定要进行月(年)初数据处理？", true);
    // The three questions are answered yes and clearing this month's documents is answered no. The
    // state becomes "0", C001 ends with ncye 205 and bnjf 0, and G003's ncsl is 3.
    prompter.expectQuestion("是否要清空本月的单据？\n即使清空,仍然可以从历史数据中进行查询.", false);
    okByKeyboard<TfrmXtYc>();
    main.command("alXtYc")->trigger();
    EXPECT_EQ(prompter.messages, (QStringList{"进行月初（年初）数据处理要确认上次月末数据处理时数据备份成功！",
                                              "系统月初（年初）数据处理完毕!", "月初数据处理后还没有开工，不能进行日常业务处理！"}));
    EXPECT_EQ(prompter.waitTexts, QStringList{"正在进行月初(年初)数据处理，请等待...."});
    EXPECT_EQ(state(), "0");
    EXPECT_EQ(dbm.dbapp.rows("select ncye, bnjf from abmk where bm = 'C001'"), (QList<QVariantList>{{205.0, 0.0}}));
    EXPECT_EQ(dbm.dbapp.scalar("select ncsl from aspkm where spbm = 'G003'").toDouble(), 3);
}

TEST_F(PeriodCommandsTest, StartOfWorkAfterMonthEndWarnsAndAsks) {
    struct Case {
        const char* from;
        bool yes;
        QStringList messages;
        const char* after;
    };
    // Case "0" starts work with no question. Cases from "2" show the warning and then ask; no
    // keeps "2", yes moves to "1".
    const QString warning = "进行完月末数据处理后,还没有进行月初数据里.\n一旦开工则不能再进行月初数据里.";
    const QList<Case> cases = {
        {"0", true, {"开工成功!"}, "1"},
        {"2", false, {warning}, "2"},
        {"2", true, {warning, "开工成功!"}, "1"},
    };
    for (const Case& c : cases) {
        setState(c.from);
        // The main window is told to reread the state written straight into the database before
        // the command runs.
        main.refreshWorkState();
        prompter.messages.clear();
        // The question is queued only for the cases that start from "2".
        if (QString(c.from) == "2") prompter.expectQuestion("是否仍然要进行系统开工?", c.yes);
        okByKeyboard<Tfrmxtymyckg>();
        main.command("alxtymyckg")->trigger();
        EXPECT_EQ(prompter.messages, c.messages) << c.from;
        EXPECT_EQ(state(), c.after) << c.from;
        EXPECT_EQ(dailyBusinessShown(), QString(c.after) == "1") << c.from;
    }
    // One log row per case, including the case answered no, so the command logs whatever the
    // answer.
    EXPECT_EQ(workLogRows("进行系统月初开工"), 3);
}

TEST_F(PeriodCommandsTest, LedgerGenerationTicksByKeyboard) {
    // This customer ledger row is the check that a ledger left unticked is not rewritten.
    dbm.dbapp.exec("insert into abmmxz (dwbh, zyxx) values ('C001', '销售')");
    prompter.expectQuestion("是否确定要进行系统帐簿初始化处理？\n系统帐簿一旦初始化则不能被恢复！", true);
    // The same question is expected twice in a row, both answered yes.
    prompter.expectQuestion("是否确定要进行系统帐簿初始化处理？\n系统帐簿一旦初始化则不能被恢复！", true);
    answerModal<TfrmZbInit>([](TfrmZbInit* d) {
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_TRUE(d->checkedItems().isEmpty()) << "none ticked at first";
        d->CheckListBox1->setFocus();
        key(Qt::Key_Space);  // 0、商品保管帐
        // Two Downs move the focus from item 0 to item 2, so item 1 stays unticked.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Space);  // 2、单位往来帐(应付)
        EXPECT_EQ(d->checkedItems(), (QList<int>{0, 2}));
        altInDialog('K');
    });
    main.command("alXtZbInit")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{"系统帐簿初始化完毕!"});
    // Three goods opening rows and one supplier opening row are written, while the single customer
    // row inserted above stays.
    EXPECT_EQ(dbm.dbapp.scalar("select count(*) from aspmxzm where zyxx = '上期结转'").toInt(), 3);
    EXPECT_EQ(dbm.dbapp.scalar("select count(*) from agymxz where zyxx = '上期结转'").toInt(), 1);
    EXPECT_EQ(dbm.dbapp.scalar("select count(*) from abmmxz").toInt(), 1) << "not chosen, not touched";
}

TEST_F(PeriodCommandsTest, InitialisationLogsBeforeTheDialogAndClearsWhatIsTicked) {
    const QString question = "是否确定要进行系统数据清空处理？\n系统数据一旦清空则不能被恢复！";
    prompter.expectQuestion(question, true);
    // Cancel in the dialog: only the command's question is asked, yet the log row is written and
    // the stock sum stays 6.
    answerModal<Tfrmxtinit>([](Tfrmxtinit* d) { d->btncancel->click(); });
    main.command("alxtInit")->trigger();
    EXPECT_EQ(workLogRows("进行系统数据初始化"), 1) << "whatever the user then does";
    EXPECT_EQ(dbm.dbapp.scalar("select sum(kcsl) from aspkm").toDouble(), 6);

    prompter.expectQuestion(question, true);
    // The run that presses OK asks the same question a second time after the dialog.
    prompter.expectQuestion(question, true);
    answerModal<Tfrmxtinit>([](Tfrmxtinit* d) {
        d->btnAll->click();
        // All ticks 12 items and None clears them, so only item 9 is ticked when OK is pressed.
        EXPECT_EQ(d->checkedItems().size(), 12);
        d->btnNone->click();
        d->CheckListBox1->item(9)->setCheckState(Qt::Checked);  // 9、清空商品库存
        d->btnok->click();
    });
    main.command("alxtInit")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{"系统数据清空完毕!"});
    EXPECT_EQ(prompter.waitTexts, QStringList{"正在进行系统数据清空处理，请等待...."});
    EXPECT_EQ(dbm.dbapp.scalar("select sum(kcsl) from aspkm").toDouble(), 0);
    // Stock is emptied while C001's jyje of 205 is untouched.
    EXPECT_EQ(dbm.dbapp.scalar("select sum(jyje) from abmk").toDouble(), 205) << "balances not ticked";
}

TEST_F(PeriodCommandsTest, TidyUpThatFailsSaysSoAndRemovesNothing) {
    // A document with no line table given; tidy-up removes it once the failing delete is healed.
    periodbook::document(dbm.dbapp, "ASPRKD", "000000001", "1");
    dbm.dbapp.exec("insert into abmlsz (dwbh) values ('GONE')");
    // Making the delete on ABMLSZ fail turns the whole tidy-up into the not-completed message, and
    // the document deleted earlier is still present.
    periodbook::failOn(dbm.dbapp, "delete", "ABMLSZ");
    prompter.expectQuestion("是否确定要进行系统数据整理？", true);
    okByKeyboard<TfrmYwSjzl>();
    main.command("alywsjzl")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{"系统数据整理未能完成!"});
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    EXPECT_EQ(dbm.dbapp.scalar("select count(*) from asprkd").toInt(), 1);

    enginefaults::heal(dbm.dbapp, "delete", "ABMLSZ");
    prompter.messages.clear();
    prompter.expectQuestion("是否确定要进行系统数据整理？", true);
    TfrmYwSjzl(context).btnok->click();
    EXPECT_EQ(prompter.messages, QStringList{"系统数据整理完毕!"});
    EXPECT_EQ(dbm.dbapp.scalar("select count(*) from asprkd").toInt(), 0);
}

// On a book with a damaged page the dialogs' routines are refused through the
// prompter, saying what to do, and nothing is written.
TEST_F(PeriodCommandsTest, DialogsRefuseADamagedBookAndWriteNothing) {
    // State "2" lets the month-start dialog reach its routine, so its refusal comes from the
    // damaged book and not from the state.
    setState("2");
    damagedbook::damage(dbm.dbapp);
    // Reopened on the damaged file before the digest, so every case is compared against the same
    // bytes.
    dbm.open();
    const QByteArray before = damagedbook::digest(t.databaseFile());
    struct Case {
        const char* dialog;
        QStringList questions;
        std::function<void()> ok;
    };
    // Each case lists the questions asked before the routine runs, each answered yes, and the
    // refusal must come after them.
    const Case cases[] = {
        {"tidy", {"是否确定要进行系统数据整理？"}, [this] { TfrmYwSjzl(context).btnok->click(); }},
        {"ledgers", {period::LedgerGeneration::kQuestion}, [this] { TfrmZbInit(context).btnok->click(); }},
        {"month-start",
         {"是否确定要进行月(年)初数据处理？", "是否要清空本月的单据？\n即使清空,仍然可以从历史数据中进行查询."},
         [this] { TfrmXtYc(context).btnok->click(); }},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        for (const QString& question : c.questions) prompter.expectQuestion(question, true);
        c.ok();
        // Asserted first so that last() is never called on an empty list.
        ASSERT_FALSE(prompter.messages.isEmpty()) << c.dialog;
        EXPECT_TRUE(prompter.messages.last().startsWith(bookhealth::kDamaged)) << c.dialog;
        EXPECT_EQ(prompter.waitBoxesShown, 0) << c.dialog;
        EXPECT_EQ(damagedbook::digest(t.databaseFile()), before) << c.dialog;
    }
}

TEST_F(PeriodCommandsTest, TheSqlCatalogueNamesCategoriesAndRefusesElevenFromTheKeyboard) {
    // The command is not offered from the menu but can still be triggered.
    EXPECT_FALSE(main.command("alXtSql")->isVisible()) << "not offered from the menu";
    showActive(&main);
    main.command("alXtSql")->trigger();
    auto* window = main.findChild<TfrmSqlYmYc*>();
    ASSERT_NE(window, nullptr);
    DataGrid& grid = *window->dbgSql;
    grid.setFocus();
    alt('I');
    ASSERT_TRUE(window->dbSql.isEditing());
    grid.setCurrentIndex(grid.model()->index(window->dbSql.position(), grid.columnIndex("LbBm")));
    key(Qt::Key_F2);
    typeText("11");
    key(Qt::Key_Return);
    EXPECT_EQ(window->dbSql.value("LbMc").toString(), "月末单据结转");
    alt('V');
    // Saving with Alt+V is refused for category 11 and the row stays in editing.
    EXPECT_EQ(prompter.messages, QStringList{"无效的SQL类别,\n不能保存"});
    EXPECT_TRUE(window->dbSql.isEditing());

    // Set without the grid; LbMc keeps the name filled in for 11, which is what the saved row
    // holds.
    window->dbSql.setValue("LbBm", 40);
    window->dbSql.setValue("Bm", 1);
    // Enter from the last column of the last row starts a new row at the first column.
    grid.setCurrentIndex(grid.model()->index(window->dbSql.position(), grid.columnIndex("Sql")));
    // Return on the Sql column of the last row saves it and starts a second row at column 0.
    key(Qt::Key_Return);
    EXPECT_EQ(dbm.dbapp.rows("select LbBm, LbMc, Bm from ASqlYmYc"), (QList<QVariantList>{{40LL, "月末单据结转", 1LL}}));
    EXPECT_EQ(window->dbSql.recordCount(), 2);
    EXPECT_EQ(grid.currentIndex().column(), 0);
    // The empty new row is dropped so that first() and the later save act on the stored row.
    window->dbSql.cancel();

    window->dbSql.first();
    // Double-clicking the Inuse cell sets it, and Alt+V stores it as 1.
    emit grid.doubleClicked(grid.model()->index(0, grid.columnIndex("Inuse")));
    EXPECT_TRUE(window->dbSql.value("Inuse").toBool());
    alt('V');
    EXPECT_EQ(dbm.dbapp.scalar("select Inuse from ASqlYmYc").toInt(), 1);
}

}  // namespace
