// The history-data mode: entering a month's copy, changing the period,
// returning, and what the main window shows and writes meanwhile.
#include "app/commands.h"
#include "shell/forms/childwindow.h"
#include "shell/forms/desktoparea.h"
#include "shell/forms/umain.h"
#include "shell/forms/usethis.h"
#include "shell/paths.h"
#include "support/keyboard.h"
#include "support/modal.h"
#include "support/openbook.h"

#include <QAction>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh book and a main window opened on it. The business date is set to
// 2004-05-06 before the window is built, so the period dialog offers May 2004 and the status bar
// reads 2004年5月.
class HistoryModeTest : public testing::Test {
protected:
    HistoryModeTest() {
        book.session.setBusinessDate(QDate(2004, 5, 6));
        main = std::make_unique<Tfrmmain>(book.context, registerCommands);
        main->show();
    }
    Database& db() { return book.dbm.dbapp; }
    // This is where a month's copy lies under the working directory. For March 2004, db().path()
    // ends in /DATA/DB200403.MDB once it is opened.
    QString monthFile(int year, int month) {
        return paths::monthCopyFile(book.t.workingDirectory(), QDate(year, month, 1));
    }
    // The month's copy of the book as it stands, with a goods category naming the month.
    QString copyMonth(int year, int month) {
        const QString file = monthFile(year, month);
        // A marker category 'M' named after the month, such as "3月", is written, the file is
        // copied, and the marker is deleted again. Only the copy holds it, so monthShown tells
        // which book db() stands on.
        db().exec("insert into ASPLB (Bm, Mc) values ('M', :m)", {{"m", QString("%1月").arg(month)}});
        EXPECT_TRUE(QFile::copy(book.dbm.databaseFile(), file));
        db().exec("delete from ASPLB where Bm = 'M'");
        return file;
    }
    // The file exists but holds 4096 'x' bytes and no database. This separates "cannot be opened"
    // (无法打开指定期间数据) from "does not exist" (指定期间数据不存在). The QFile closes when it goes out of scope.
    QString damagedMonth(int year, int month) {
        const QString file = monthFile(year, month);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        return file;
    }
    // Reads the marker's name: "3月" means March's copy is open. The working book holds no such
    // row.
    QString monthShown() { return db().scalar("select Mc from ASPLB where Bm = 'M'").toString(); }
    // Runs a command whose period dialog is answered with the month (or cancelled).
    void run(const QString& command, int year = 0, int month = 0) {
        // The answer is registered before the trigger, because a modal dialog keeps trigger() from
        // returning until it closes. A year of 0 makes the dialog reject, which is how a test
        // cancels.
        answerModal<TfrmSetHis>([year, month](TfrmSetHis* d) {
            if (!year) return d->reject();
            d->spyy->setValue(year);
            d->spmm->setValue(month);
            d->accept();
        });
        main->command(command)->trigger();
    }
    // isVisibleTo asks whether the widget would show along with the main window, so the answer
    // depends on the history mode and not on the window being on screen.
    bool shown(const char* name) { return main->findChild<QWidget*>(name)->isVisibleTo(main.get()); }
    ChildWindow* openChild(const QString& key) {
        return main->showChild(key, [] { return new ChildWindow; });
    }

    OpenBook book;
    std::unique_ptr<Tfrmmain> main;
};

// No copy of March 2004 is made here, so the chosen period is announced first and then reported
// missing. The working book stays open.
TEST_F(HistoryModeTest, TheDialogOffersTheBusinessMonthAndAMissingMonthLeavesTheBookAlone) {
    answerModal<TfrmSetHis>([](TfrmSetHis* d) {
        EXPECT_EQ(d->windowTitle(), "请指定要查询的数据期间....");
        EXPECT_EQ(d->spyy->value(), 2004);
        EXPECT_EQ(d->spmm->value(), 5);
        EXPECT_EQ(d->spyy->maximum(), 3000);
        d->spmm->setValue(3);
        d->accept();
    });
    main->command("alcxlssj")->trigger();
    EXPECT_EQ(book.prompter.messages, (QStringList{"查询数据期间:2004年03月", "指定期间数据不存在"}));
    EXPECT_EQ(db().path(), book.dbm.databaseFile());
    EXPECT_FALSE(main->historyMode());

    // A cancelled dialog neither announces a period nor adds any other message, so the count stays
    // at the two messages above.
    run("alcxlssj");  // cancelled: nothing at all
    EXPECT_EQ(book.prompter.messages.size(), 2);
    EXPECT_FALSE(main->historyMode());
}

// March and December are both copied so the test can enter one month and then change to the other.
TEST_F(HistoryModeTest, MarchOpensItsCopyUnderTheHistoryMenuAndAltXReturns) {
    copyMonth(2004, 3);
    copyMonth(2004, 12);
    run("alcxlssj", 2004, 3);
    EXPECT_EQ(book.prompter.messages, QStringList{"查询数据期间:2004年03月"});
    EXPECT_TRUE(db().path().endsWith("/DATA/DB200403.MDB")) << db().path().toStdString();
    EXPECT_EQ(monthShown(), "3月");
    EXPECT_TRUE(main->historyMode());
    EXPECT_TRUE(shown("MenuLssj"));
    EXPECT_FALSE(shown("MenuMain"));
    EXPECT_FALSE(shown("mCtrlBar"));
    // The status bar shows the business date's month, May, and not the month being viewed. The
    // test at 256 finds the same after changing to April.
    EXPECT_EQ(main->statusText(2), "历史数据:2004年5月");
    EXPECT_EQ(main->command("alcxHzrkd")->text(), "历史入库单汇总");
    EXPECT_EQ(main->menu("MenuCxLs")->actions().contains(main->command("alLsRkd")), true);
    for (const char* browser : {"alLsRkd", "alLsCkd", "alLsSkd", "alLsFkd"})
        EXPECT_TRUE(main->command(browser)->isEnabled()) << browser;

    // The copy is looked at, not changed; the work log still goes into it.
    EXPECT_THROW(db().exec("delete from ASPLB"), DbError);
    // The copy refuses the delete above, yet the work log row still lands in it.
    book.dbm.writeWorkLog("进行SQL操作");
    EXPECT_EQ(db().scalar("select count(*) from Agzrz where operation = '进行SQL操作'").toInt(), 1);
    EXPECT_EQ(book.dbm.config.value("Sys2").toString(), "1");
    run("alLsSetPeriod", 2004, 12);
    EXPECT_TRUE(db().path().endsWith("/DATA/DB200412.MDB")) << db().path().toStdString();
    EXPECT_EQ(monthShown(), "12月");

    // Daily business is shut in the working book meanwhile (month-end done).
    {
        // A second connection changes the working book behind the window's back. The block closes
        // it before Alt+X, so returning reads Sys2 = '2' and hides ToolBarYw and MenuYw.
        Database working;
        working.open(book.dbm.databaseFile());
        working.exec("update System set Sys2 = '2'");
    }
    book.prompter.messages.clear();
    // The window must be active for the Alt+X key press to reach it.
    showActive(main.get());
    // In history mode Alt+X returns to the working book. Back in normal mode the shortcut belongs
    // to alfClose again and alLsClose has none, as the checks at 201 and 202 show.
    QTest::keyClick(main.get(), Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(main->isVisible()) << "Alt+X returns, it does not close the program";
    EXPECT_EQ(book.prompter.messages, QStringList{"现在进行的是正常业务处理."});
    EXPECT_EQ(db().path(), book.dbm.databaseFile());
    EXPECT_FALSE(db().isGuarded());
    EXPECT_FALSE(main->historyMode());
    EXPECT_TRUE(shown("MenuMain"));
    EXPECT_TRUE(shown("mCtrlBar"));
    EXPECT_TRUE(shown("ToolBarXt"));
    EXPECT_FALSE(shown("ToolBarYw")) << "the business toolbar follows Sys2";
    EXPECT_FALSE(main->menu("MenuYw")->menuAction()->isVisible());
    EXPECT_EQ(main->statusText(2), "业务日期:2004年5月6日");
    EXPECT_EQ(main->command("alcxHzrkd")->text(), "入库单汇总");
    EXPECT_EQ(main->command("alfClose")->shortcut(), QKeySequence("Alt+X"));
    EXPECT_TRUE(main->command("alLsClose")->shortcut().isEmpty());
}

// Ctrl+A selects each box's text so that typing replaces it. Enter in the year box moves to the
// month box. The first Enter after the month moves on and the second one presses OK.
TEST_F(HistoryModeTest, ThePeriodIsTypedWithEnterBetweenTheBoxesAndOnOK) {
    copyMonth(2003, 12);
    answerModal<TfrmSetHis>([](TfrmSetHis* d) {
        d->spyy->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        typeText("2003");
        key(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), d->spmm);
        key(Qt::Key_A, Qt::ControlModifier);
        typeText("12");
        key(Qt::Key_Return);
        key(Qt::Key_Return);
    });
    main->command("alcxlssj")->trigger();
    EXPECT_EQ(book.prompter.messages, QStringList{"查询数据期间:2003年12月"});
    EXPECT_EQ(monthShown(), "12月");
}

// With a child window open, entering gives a message at once and no period dialog.
TEST_F(HistoryModeTest, OpenChildWindowsStopEnteringAndChangingAndReturningClosesThemOneByOne) {
    copyMonth(2004, 3);
    openChild("a");
    main->command("alcxlssj")->trigger();  // no dialog may come
    EXPECT_EQ(book.prompter.messages, QStringList{"请先结束当前业务处理再进行历史数据查询!"});
    EXPECT_FALSE(main->historyMode());
    // All windows are closed so that the next entry is not refused.
    main->desktop()->closeAllSubWindows();

    run("alcxlssj", 2004, 3);
    openChild("a");
    openChild("b");
    book.prompter.messages.clear();
    // Changing the period is refused in the same way while child windows are open.
    main->command("alLsSetPeriod")->trigger();
    EXPECT_EQ(book.prompter.messages, QStringList{"请先结束当前查询处理再改变数据查询期间!"});
    // Each alLsClose closes one child. Only when none is left does the next one leave history
    // mode, so leaving with children a and b takes three triggers.
    main->command("alLsClose")->trigger();
    EXPECT_EQ(main->childCount(), 1);
    main->command("alLsClose")->trigger();
    EXPECT_EQ(main->childCount(), 0);
    EXPECT_TRUE(main->historyMode());
    main->command("alLsClose")->trigger();
    EXPECT_FALSE(main->historyMode());
}

TEST_F(HistoryModeTest, ChangingThePeriodKeepsTheViewedMonthWhenTheNewOneFails) {
    copyMonth(2004, 3);
    copyMonth(2004, 4);
    damagedMonth(2004, 6);
    run("alcxlssj", 2004, 3);
    book.prompter.messages.clear();

    run("alLsSetPeriod", 2004, 4);
    // Unlike entering, changing the period announces nothing.
    EXPECT_TRUE(book.prompter.messages.isEmpty()) << "changing tells no period";
    EXPECT_EQ(monthShown(), "4月");
    EXPECT_EQ(main->statusText(2), "历史数据:2004年5月");

    // February has no copy, so April stays in view.
    run("alLsSetPeriod", 2004, 2);
    EXPECT_EQ(book.prompter.messages, QStringList{"指定期间数据不存在"});
    EXPECT_EQ(monthShown(), "4月");

    book.prompter.messages.clear();
    // A damaged June also leaves April in view, still guarded and still in history mode.
    run("alLsSetPeriod", 2004, 6);
    EXPECT_EQ(book.prompter.messages, QStringList{"无法打开指定期间数据,\n指定期间无效!"});
    EXPECT_EQ(monthShown(), "4月");
    EXPECT_TRUE(db().isGuarded());
    EXPECT_TRUE(main->historyMode());
    EXPECT_FALSE(shown("mCtrlBar"));
}

// When entering fails on an unreadable copy, the working book is reopened with no guard, its
// config is open again and the control bar is shown.
TEST_F(HistoryModeTest, AMonthThatCannotBeOpenedFallsBackToTheWorkingBook) {
    damagedMonth(2004, 3);
    run("alcxlssj", 2004, 3);
    EXPECT_EQ(book.prompter.messages, (QStringList{"查询数据期间:2004年03月", "无法打开指定期间数据,\n指定期间无效!"}));
    EXPECT_EQ(db().path(), book.dbm.databaseFile());
    EXPECT_FALSE(db().isGuarded());
    EXPECT_TRUE(book.dbm.config.isOpen());
    EXPECT_FALSE(main->historyMode());
    EXPECT_TRUE(shown("mCtrlBar"));
}

TEST_F(HistoryModeTest, LeavingTheProgramFromHistoryModeLogsInTheViewedMonth) {
    book.session.setOperator("admin", "系统管理员", {});
    book.session.setLoggedIn(true);
    // opstate is set so the test can see the exit clear it in the book being viewed.
    db().exec("update Aczqx set opstate = True where logname = 'admin'");
    const QString march = copyMonth(2004, 3);
    run("alcxlssj", 2004, 3);
    book.prompter.expectQuestion("是否要退出本系统？", true);
    // The question is answered Yes, so the window closes while March is still open.
    EXPECT_TRUE(main->close());

    // The exit's log row and the cleared opstate are in March's copy. The working book gets no
    // exit row.
    Database copy;
    copy.open(march);
    EXPECT_EQ(copy.scalar("select count(*) from Agzrz where operation = '正常退出本系统'").toInt(), 1);
    EXPECT_FALSE(copy.scalar("select opstate from Aczqx where logname = 'admin'").toBool());
    Database working;
    working.open(book.dbm.databaseFile());
    EXPECT_EQ(working.scalar("select count(*) from Agzrz where operation = '正常退出本系统'").toInt(), 0);
}

}  // namespace
