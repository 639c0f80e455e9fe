// The summary dialogs and result windows, and the history browsers, driven
// from the keyboard over a small book of posted documents.
#include "grid/forms/datagrid.h"
#include "stockdocs/forms/uhzrkd.h"
#include "stockdocs/forms/uhzrkdcx.h"
#include "stockdocs/forms/upickrkd.h"
#include "stockdocs/forms/usprkdcx.h"
#include "dataaware/fieldeditors.h"
#include "support/keyboard.h"
#include "support/modal.h"
#include "support/openbook.h"
#include "support/printedtext.h"
#include "support/stockbook.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Every test starts from this book: two goods in category '01' with a wholesale price of 12, one
// supplier G01, fourteen stock-in documents of which all but the last are posted, and one posted
// stock-out document to customer code 0000.
class SummaryWindowsTest : public testing::Test, protected OpenBook {
protected:
    SummaryWindowsTest() {
        // The operator name set here is what the summary dialog fills edtRyjz with, and the
        // business date becomes both of its default date bounds.
        session.setOperator("admin", "王会计", {});
        session.setBusinessDate(QDate(2003, 7, 31));
        Database& db = dbm.dbapp;
        db.exec("insert into ASPLB (Bm, Mc) values ('01', '运动鞋')");
        stockbook::addGoods(db, {.code = "S1", .kcjg = 5.375});
        stockbook::addGoods(db, {.code = "S2", .kcjg = 2});
        // The update has no where clause, so both goods get category '01' and Pfdj 12; the result
        // window's pfje footer of 300.00 is the 25 summarised units at that price.
        db.exec("update ASPKM set Splb = '01', Pfdj = 12");
        stockbook::addParty(db, "AGYS", {.code = "G01", .name = "华南鞋业"});
        for (int n = 1; n <= 14; ++n) {
            // arg(n, 9, 10, '0') pads the number to nine digits, so n = 12 gives 000000012, the
            // same form the dialogs pad typed numbers to.
            const QString number = QString("%1").arg(n, 9, 10, QChar('0'));
            // Odd documents carry S1 and even ones S2, each line holding n units at 10, so
            // document 12 holds 12 of S2 and document 13 holds 13 of S1.
            stockbook::addDocument(db, "ASPRKD", "asprkdd", number, "G01",
                                   {{.code = n % 2 ? "S1" : "S2", .sl = double(n), .dj = 10}}, QDate(2003, 7, n));
            // Skipping the updates keeps document 14 unposted, so the summaries leave it out while
            // the browser still opens on it as the highest number.
            if (n == 14) continue;  // the last one is not posted
            // Posted documents get BZW '3', the posting operator and Je = n × 10; their lines get
            // the same BZW below.
            db.exec("update ASPRKD set BZW = '3', RYJZ = '王会计', Je = :je where DJHM = :n",
                    {{"n", number}, {"je", n * 10}});
            db.exec("update asprkdd set BZW = '3' where DJHM = :n", {{"n", number}});
        }
        // One stock-out line of 10 S1 at 9.5; the document itself is given Je 95, a way of payment
        // and a customer name, which the stock-out browser shows.
        stockbook::addDocument(db, "ASPCKD", "ASPCKDD", "000000001", "0000", {{.code = "S1", .sl = 10, .dj = 9.5}},
                               QDate(2003, 7, 20));
        db.exec("update ASPCKD set BZW = '3', RYJZ = '王会计', Je = 95, SKFS = '零售', KHMC = '散户'");
        db.exec("update ASPCKDD set BZW = '3'");
    }
};

TEST_F(SummaryWindowsTest, TheDialogOpensByDateAndTheNumberModeIsChosenFromTheKeyboard) {
    Tfrmhzrkd dialog(context);
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "商品入库统计汇总...");
    EXPECT_TRUE(dialog.rbDate->isChecked());
    EXPECT_EQ(dialog.dtpFrom->date(), QDate(2003, 7, 31));
    EXPECT_EQ(dialog.dtpTo->date(), QDate(2003, 7, 31));
    EXPECT_EQ(dialog.edtRyjz->text(), "王会计");
    EXPECT_TRUE(dialog.dtpFrom->isEnabled());
    EXPECT_FALSE(dialog.edtFrom->isEnabled());
    EXPECT_FALSE(dialog.btnFindTo->isEnabled());

    // With rbDate focused, Right moves the check to rbNumber as inside a radio group; number mode
    // disables the date pickers and enables the number boxes with their find buttons, and Left
    // switches back.
    dialog.rbDate->setFocus();
    key(Qt::Key_Right);
    EXPECT_TRUE(dialog.rbNumber->isChecked());
    EXPECT_FALSE(dialog.dtpTo->isEnabled());
    EXPECT_TRUE(dialog.edtFrom->isEnabled());
    EXPECT_TRUE(dialog.btnFindFrom->isEnabled());
    key(Qt::Key_Left);
    EXPECT_TRUE(dialog.rbDate->isChecked());
    EXPECT_FALSE(dialog.edtTo->isEnabled());
}

TEST_F(SummaryWindowsTest, NumbersTypedAndRunWithAltOShowTheResultWindowOverTheDialog) {
    Tfrmhzrkd dialog(context);
    showActive(&dialog);
    dialog.rbNumber->click();
    dialog.edtFrom->setFocus();
    typeText("12");
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dialog.edtTo) << "Enter moves to the next box";
    typeText("30");

    bool shown = false;
    // The handler must be registered before Alt+O, because the result window runs modally and only
    // this lambda can inspect and close it.
    answerModal<Tfrmhzrkdcx>([&](Tfrmhzrkdcx* result) {
        shown = true;
        EXPECT_EQ(result->windowTitle(), "Quorvel商业信息系统商品入库汇总查询....");
        ASSERT_EQ(result->PageControl1->count(), 3);
        EXPECT_EQ(result->PageControl1->tabText(0), "方式一[&1]");
        EXPECT_EQ(result->edtTitle->text(), "商品入库单汇总表");
        // Documents 12 and 13 (14 is not posted): goods S2 and S1, the subtotal, the total.
        DataGrid* q1 = result->grids[0];
        // Four rows: S2 from document 12, S1 from document 13, their subtotal and the total; the
        // total row holds 12 + 13 = 25 units and 25 × 10 = 250.00.
        EXPECT_EQ(q1->model()->rowCount(), 4);
        EXPECT_EQ(q1->model()->index(3, q1->columnIndex("sl")).data().toString(), "25");
        EXPECT_EQ(q1->model()->index(3, q1->columnIndex("je")).data().toString(), "250.00");

        // The goods detail off from the keyboard: the subtotal and the total remain.
        QTest::keyClick(result->detailBoxes[0], Qt::Key_Space);
        EXPECT_FALSE(result->detailBoxes[0]->isChecked());
        // Without the detail rows only the subtotal and the total stay, so one Down from the first
        // row reads 2/2.
        EXPECT_EQ(q1->model()->rowCount(), 2);
        QTest::keyClick(q1, Qt::Key_Down);
        EXPECT_EQ(result->lblPosition->text(), "位置:2/2");

        DataGrid* q2 = result->grids[1];
        // The position is the shown tab's grid's.
        result->PageControl1->setCurrentIndex(1);
        EXPECT_EQ(result->lblPosition->text(), "位置:" + q2->rows().positionText());
        EXPECT_NE(result->lblPosition->text(), "位置:2/2");
        result->PageControl1->setCurrentIndex(0);
        EXPECT_EQ(result->lblPosition->text(), "位置:2/2");
        EXPECT_EQ(q2->footerText(q2->columnIndex("spmc")), "合　　计");
        // The second grid's footers hold the received amount at 10 each and pfje at the wholesale
        // price 12, both over the same 25 units.
        EXPECT_EQ(q2->footerText(q2->columnIndex("rkje")), "250.00");
        EXPECT_EQ(q2->footerText(q2->columnIndex("pfje")), "300.00");
        EXPECT_EQ(result->btnClose->text(), "返回[&X]");
        // The offscreen platform leaves the criteria dialog active under a
        // nested modal window; a window system hands activation to it.
        QApplication::setActiveWindow(result);
        q1->setFocus();
        // If Alt+X does not close the window, reject still ends the nested modal loop so the Alt+O
        // below returns instead of hanging the test.
        altInDialog('X');
        if (result->isVisible()) {
            ADD_FAILURE() << "Alt+X left the result window open";
            result->reject();
        }
    });
    altInDialog('O');
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.edtFrom->text(), "000000012");
    EXPECT_EQ(dialog.edtTo->text(), "000000030");
    EXPECT_EQ(prompter.waitTexts, QStringList{"正在进行汇总处理,请等待...."});
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another run";
}

TEST_F(SummaryWindowsTest, TheResultPrintsTheCurrentTabUnderTheReportTitle) {
    // The dialog is never shown; clicking btnOK still runs the summary and opens the result
    // window, which the handler must close so the click returns.
    Tfrmhzckd dialog(context);
    // Starting from the first of the month takes in the stock-out document, which the default
    // one-day range would miss.
    dialog.dtpFrom->setDate(QDate(2003, 7, 1));
    answerModal<Tfrmhzckdcx>([&](Tfrmhzckdcx* result) {
        EXPECT_EQ(result->PageControl1->tabText(3), "方式四[&4]");
        result->PageControl1->setCurrentIndex(0);
        result->edtTitle->setText("七月出库汇总");
        const GridPrintSettings settings = result->printSettings();
        // Only the current grid, tab 0 here, is printed, with settings read after the title was
        // edited so the page heading carries it.
        const QStringList pages = printedPages(GridPrinter(*result->currentGrid(), settings));
        if (!pages.isEmpty()) {
            EXPECT_TRUE(pages[0].contains("七月出库汇总"));
            EXPECT_TRUE(pages[0].contains("打印日期:"));
            EXPECT_TRUE(pages[0].contains("页:1") || pages[0].contains("⻚:1")) << pages[0].toStdString();  // the radical form as extracted
            // 41.25 is 95 less 10 × 5.375, the sale amount less ten units of S1 at its seeded cost
            // price.
            EXPECT_TRUE(pages[0].contains("41.25")) << pages[0].toStdString();
        }
        result->reject();
    });
    dialog.btnOK->click();
}

TEST_F(SummaryWindowsTest, ThePickedNumberGoesIntoItsBoxAndAnEmptyTableLeavesItAlone) {
    Tfrmhzrkd dialog(context);
    dialog.rbNumber->click();
    QStringList titles;
    answerModal<Tfrmpkdjhm>([&titles](Tfrmpkdjhm* picker) {
        for (const GridColumn& c : picker->grid->columns()) titles.append(c.title);
        picker->Edit1->setText("7");
        picker->accept();
    });
    dialog.btnFindFrom->click();
    // The 7 accepted in the picker comes back into the From box padded to nine digits.
    EXPECT_EQ(dialog.edtFrom->text(), "000000007");
    EXPECT_EQ(titles, QStringList({"标志", "单据号", "日期", "金额", "备注"})) << "in Chinese over the dialog's own cursor";

    // With no stock-out documents the picker's table is empty, and accepting it must leave the
    // typed 5 unpadded and in place.
    dbm.dbapp.exec("delete from ASPCKD");
    Tfrmhzckd out(context);
    out.rbNumber->click();
    out.edtTo->setText("5");
    answerModal<Tfrmpkdjhm>([](Tfrmpkdjhm* picker) { picker->accept(); });
    out.btnFindTo->click();
    EXPECT_EQ(out.edtTo->text(), "5");
}

TEST_F(SummaryWindowsTest, AQueryTheBookRefusesIsToldAndTheDialogKeepsItsEntries) {
    // Dropping ASPLB makes the summary query fail in the database, and the error reaches the user
    // as a single prompter message naming the table.
    dbm.dbapp.exec("drop table ASPLB");
    Tfrmhzrkd dialog(context);
    dialog.edtRyjz->setText("张三");
    dialog.btnOK->click();  // no result window may come
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains("asplb", Qt::CaseInsensitive)) << prompter.messages[0].toStdString();
    EXPECT_EQ(prompter.waitBoxesShown, 0);
    EXPECT_EQ(dialog.edtRyjz->text(), "张三");
}

TEST_F(SummaryWindowsTest, TheBrowserShowsTheLastDocumentReadOnlyAndMovesFromItsButtons) {
    Tfrmsprkdcx w(context);
    showActive(&w);
    EXPECT_EQ(w.windowTitle(), "商品入库单数据查询....");
    // The browser opens on the highest number, the unposted 000000014, whose single line of 14
    // units gives the JBSL footer.
    EXPECT_EQ(w.dbm.value("DJHM").toString(), "000000014");
    EXPECT_EQ(w.ljzbz->text(), "单据未记帐");
    EXPECT_EQ(w.headerBox("rfkhmc")->text(), "华南鞋业");
    EXPECT_TRUE(w.headerBox("NOTE")->isReadOnly());
    EXPECT_EQ(w.dbg01->footerText(w.dbg01->columnIndex("JBSL")), "14");
    EXPECT_FALSE(w.dbg01->column("zyxx")->visible);
    EXPECT_EQ(w.printCommands(), 0) << "no printing";

    w.findChild<QPushButton*>("nbPrior")->click();
    EXPECT_EQ(w.dbm.value("DJHM").toString(), "000000013");
    EXPECT_EQ(w.ljzbz->text(), "单据已记帐");
    w.findChild<QPushButton*>("nbFirst")->click();
    EXPECT_EQ(w.dbm.value("DJHM").toString(), "000000001");

    // 查找[&B] from the keyboard, over the browser's own headers.
    answerModal<Tfrmpickrkd>([](Tfrmpickrkd* finder) {
        finder->Edit1->setText("9");
        finder->accept();
    });
    QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
    // qWait lets the event loop deliver the shortcut and run the modal handler before the checks.
    QTest::qWait(200);
    EXPECT_EQ(w.dbm.value("DJHM").toString(), "000000009");
    EXPECT_EQ(w.dbd.value("SL").toDouble(), 9);

    // 汇总[&A] summarises the book the browser shows.
    bool summary = false;
    // Alt+A only has to open the summary dialog; the handler records that and rejects it.
    answerModal<Tfrmhzrkd>([&summary](Tfrmhzrkd* d) {
        summary = true;
        d->reject();
    });
    QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_TRUE(summary);
}

// A document saved in the entry window meanwhile is there, lines and all,
// once the browser is activated again.
TEST_F(SummaryWindowsTest, TheBrowserReadsTheBookAgainWhenActivated) {
    Tfrmsprkdcx w(context);
    showActive(&w);
    stockbook::addDocument(dbm.dbapp, "ASPRKD", "asprkdd", "000000015", "G01", {{.code = "S2", .sl = 6, .dj = 10}},
                           QDate(2003, 7, 31));
    // activated() rereads the book, so nbLast reaches the document written after the browser
    // opened, with its header and its single line of 6 units.
    w.activated();
    w.findChild<QPushButton*>("nbLast")->click();
    EXPECT_EQ(w.dbm.value("DJHM").toString(), "000000015");
    EXPECT_EQ(w.headerBox("rfkhmc")->text(), "华南鞋业");
    EXPECT_EQ(w.dbg01->footerText(w.dbg01->columnIndex("SL")), "6");
    EXPECT_FALSE(w.dbd.edit()) << "the lines are looked at only";
}

// The browsers' find dialogs title their columns as the entry windows do,
// and show the status as its text, not its code.
TEST_F(SummaryWindowsTest, TheBrowsersFindDialogsSpeakChinese) {
    auto titles = [](DataGrid& grid) {
        QStringList out;
        for (const GridColumn& c : grid.columns()) out.append(c.title);
        return out;
    };
    // Joins the status text of the first and last rows; only document 000000014 is unposted, so
    // the expected text puts a posted document first and it last.
    auto statusShown = [](const DataGrid& grid) {
        return grid.model()->index(0, 0).data().toString() + "/" + grid.model()->index(grid.model()->rowCount() - 1, 0).data().toString();
    };
    Tfrmsprkdcx in(context);
    // Each finder is built over its browser's dbm and the fixture's prompter without being shown.
    Tfrmpickrkd inFinder(in.dbm, prompter);
    EXPECT_EQ(titles(*inFinder.grid), QStringList({"标志", "入库单号码", "供货单位编码", "摘要", "金额"}));
    EXPECT_EQ(statusShown(*inFinder.grid), "已记帐/未记帐");
    Tfrmspckdcx out(context);
    Tfrmpickckd outFinder(out.dbm, prompter);
    EXPECT_EQ(titles(*outFinder.grid), QStringList({"标志", "出库单号码", "单位名称", "摘要", "金额"}));
    // Every stock-out row must show one of the two status texts, not the stored code.
    for (int row = 0; row < outFinder.grid->model()->rowCount(); ++row)
        EXPECT_TRUE(QStringList({"已记帐", "未记帐"}).contains(outFinder.grid->model()->index(row, 0).data().toString()));
}

TEST_F(SummaryWindowsTest, TheStockOutBrowserShowsTheCustomerStoredOnTheDocument) {
    Tfrmspckdcx w(context);
    EXPECT_EQ(w.windowTitle(), "商品出库单数据查询....");
    // KHMC and SKFS are the values the fixture set on the stock-out document's own columns.
    EXPECT_EQ(w.headerBox("KHMC")->text(), "散户");
    EXPECT_EQ(w.headerBox("SKFS")->text(), "零售");
    EXPECT_EQ(w.dbg01->footerText(w.dbg01->columnIndex("JE")), "95.00");
    EXPECT_FALSE(w.dbg01->column("jbsl")->visible);
}

}  // namespace
