// The receipt, payment and order windows, the browsers and the summaries,
// driven from the keyboard on the demo book.
#include "dataaware/fieldeditors.h"
#include "grid/forms/datagrid.h"
#include "masterdata/forms/picklists.h"
#include "moneydocs/forms/moneybrowser.h"
#include "moneydocs/forms/moneydocumentwindow.h"
#include "moneydocs/forms/moneysummarywindows.h"
#include "moneydocs/forms/uOrders.h"
#include "moneydocs/moneybook.h"
#include "stockdocs/forms/upickrkd.h"
#include "support/keyboard.h"
#include "support/modal.h"
#include "support/openbook.h"
#include "support/printedtemplate.h"
#include "tools/admintool.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace moneybook;

namespace {

// Every test starts on the demo data with the config reread, an admin operator whose display name
// is what posting writes to RYJZ, and the business date that new documents take.
class MoneyWindowsTest : public testing::Test, protected OpenBook {
protected:
    MoneyWindowsTest() {
        loadDemoData(dbm.dbapp);
        dbm.config.refresh();
        session.setOperator("admin", "王会计", {});
        session.setBusinessDate(QDate(2004, 3, 15));
    }
    template <typename Window>
    std::unique_ptr<Window> open() {
        auto w = std::make_unique<Window>(context);
        showActive(w.get());
        return w;
    }
    // Returns an empty name when no widget has focus, so a lost focus fails the comparison instead
    // of dereferencing null.
    QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; }
    QString selectedText() {
        // Only a focused line edit reports a selection. Any other widget gives empty text.
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return edit ? edit->selectedText() : "";
    }
    double scalar(const QString& sql) { return dbm.dbapp.scalar(sql).toDouble(); }
};

// F3 starts a receipt numbered from the receipt counter, with the walk-in code 0000 selected.
// Return walks from the code to the name, the amount and the note, then wraps back to the code. F4
// saves the receipt.
TEST_F(MoneyWindowsTest, AReceiptTypedAndPostedFromTheKeyboard) {
    auto w = open<Tfrmskdlr>();
    EXPECT_EQ(w->windowTitle(), "收款单据录入....");
    EXPECT_EQ(w->ljzbz->text(), "记帐标志");
    key(Qt::Key_F3);
    EXPECT_EQ(w->dbm.value("Djhm").toString(), "000000001");
    ASSERT_EQ(focusName(), "Dwbh");
    EXPECT_EQ(selectedText(), "0000") << "the walk-in code, ready to be typed over";
    typeText("K001");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "dwmc");
    EXPECT_EQ(w->headerBox("dwmc")->text(), "阳光体育用品店");
    key(Qt::Key_Return);
    ASSERT_EQ(focusName(), "Je");
    typeText("300");
    key(Qt::Key_Return);
    ASSERT_EQ(focusName(), "NOTE");
    typeText("还三月货款");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "Dwbh") << "Enter in the note goes back to the customer code";
    EXPECT_EQ(selectedText(), "K001");
    key(Qt::Key_F4);
    // The counter reads 1 only now: the number was shown on F3, but the counter moves when the
    // receipt is saved.
    EXPECT_EQ(scalar("select ykskdh from System"), 1);
    EXPECT_EQ(w->ljzbz->text(), "单据未记帐");

    prompter.expectQuestion("是否确定要对当前单据记帐？", true);
    // After Yes, posting stamps the poster, formats Je as money, and takes the 300 off K001, whose
    // jyje ends at −300. The amount in capitals is filled in for 300.
    key(Qt::Key_F5);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
    EXPECT_EQ(w->ljzbz->text(), "单据已记帐");
    EXPECT_FALSE(w->btnpass->isEnabled());
    EXPECT_EQ(w->headerBox("RYJZ")->text(), "王会计");
    EXPECT_EQ(w->headerBox("Je")->text(), "￥300.00");
    EXPECT_EQ(scalar("select jyje from ABMK where Bm = 'K001'"), -300);
    EXPECT_EQ(w->dbm.value("rmbdx").toString(), "叁佰元整");

    // Posted: the picker does not open, typing is refused, F5 says so.
    w->headerBox("Dwbh")->setFocus();
    // Once the receipt is posted, F2 in the code box opens no modal picker, and F5 only reports
    // that the document is already posted.
    key(Qt::Key_F2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    key(Qt::Key_F5);
    EXPECT_EQ(prompter.messages, QStringList({"单据已经记帐!"}));
}

// A money box is typed in its edit format: clicked into, it shows the plain
// number, so digits typed after it make a number, not "￥0.003000".
TEST_F(MoneyWindowsTest, AMoneyBoxClickedIntoTakesTheDigitsTypedAfterIt) {
    // The same checks run for the receipt window with a customer code and for the payment window
    // with a supplier code, both from the demo data.
    for (const bool receipt : {true, false}) {
        std::unique_ptr<MoneyDocumentWindow> w;
        if (receipt) w = open<Tfrmskdlr>();
        else w = open<Tfrmfkdlr>();
        key(Qt::Key_F3);
        typeText(receipt ? "K001" : "G001");
        FieldEdit* amount = w->headerBox("Je");
        EXPECT_EQ(amount->text(), "￥0.00");
        // The click lands near the right edge of the box. It must switch the box to its edit form
        // "0", and the digits typed after it must replace that form, not follow it.
        QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(amount->width() - 3, amount->height() / 2));
        ASSERT_EQ(focusName(), "Je");
        EXPECT_EQ(amount->text(), "0");
        // Lets the focus-in handling finish before the digits are typed.
        QCoreApplication::processEvents();
        typeText("3000");
        EXPECT_EQ(amount->text(), "3000") << "the nought is typed over, not written before";
        key(Qt::Key_Return);
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
        EXPECT_EQ(w->dbm.value("Je").toDouble(), 3000);
        EXPECT_EQ(amount->text(), "￥3000.00") << "out of the box, in its display format again";
        amount->setFocus();
        EXPECT_EQ(amount->text(), "3000");
        key(Qt::Key_Escape);
        w->close();
    }
}

// Each case opens a fresh receipt, presses F3, types the customer code and closes. close() returns
// whether the window went away, and saved is the number of rows left in ASKD. K999 is not a
// customer, so Yes tries the save, the save is refused with the shown message, and the window
// stays.
TEST_F(MoneyWindowsTest, ClosingAReceiptAsksAboutWhatWasTyped) {
    using Answer = Prompter::Answer;
    struct Case {
        const char* name;
        QString customer;              // typed over the walk-in code; the amount stays 0
        std::optional<Answer> answer;  // none: no question
        bool closes;
        int saved;
        QStringList told = {};
    };
    for (const Case& c : {Case{"nothing typed: dropped", "", std::nullopt, true, 0},
                          Case{"Yes saves", "K001", Answer::Yes, true, 1},
                          Case{"No drops", "K001", Answer::No, true, 0},
                          Case{"Cancel keeps the window", "K001", Answer::Cancel, false, 0},
                          Case{"a refused save keeps the window", "K999", Answer::Yes, false, 0,
                               {"不存在的单位代码!\n请重新录入...."}}}) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Emptied each round, so a receipt saved by an earlier case is not counted.
        dbm.dbapp.exec("delete from ASKD");
        auto w = open<Tfrmskdlr>();
        key(Qt::Key_F3);
        ASSERT_EQ(focusName(), "Dwbh");
        typeText(c.customer);
        // The save question is queued only when something was typed. It must be in place before
        // close, because close asks it.
        if (c.answer) prompter.expectQuestion("单据已经修改，是否保存？", *c.answer);
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(scalar("select count(*) from ASKD"), c.saved);
        EXPECT_EQ(prompter.messages, c.told);
        if (!c.closes) EXPECT_EQ(w->headerBox("Dwbh")->text(), c.customer) << "what was typed is still there";
    }
}

// Two payments are added, and the window opens on the later one, G002. F2 in the code box brings
// up the supplier picker, and accepting it with G003 typed writes that code and its looked-up name
// into the header.
TEST_F(MoneyWindowsTest, APaymentPicksItsSupplierWithF2AndFindsByNumber) {
    addMoneyDocument(dbm.dbapp, "AFKD", {.number = "000000004", .party = "G001", .je = 10});
    addMoneyDocument(dbm.dbapp, "AFKD", {.number = "000000042", .party = "G002", .je = 20});
    auto w = open<Tfrmfkdlr>();
    EXPECT_EQ(w->headerBox("Dwbh")->text(), "G002") << "opens on the last payment";
    EXPECT_EQ(w->findChildren<QToolButton*>("spdkhk").size(), 1);

    w->headerBox("Dwbh")->setFocus();
    answerModal<Tfrmpickgy>([](Tfrmpickgy* picker) {
        EXPECT_EQ(picker->windowTitle(), "请选择商品供货单位");
        EXPECT_FALSE(picker->DBNavigator1->isVisible());
        picker->Edit1->setText("G003");
        picker->accept();
    });
    key(Qt::Key_F2);
    EXPECT_EQ(w->dbm.value("Dwbh").toString(), "G003");
    EXPECT_EQ(w->headerBox("dwmc")->text(), "北方体育用品批发部");
    showActive(w.get());  // the closed picker hands the focus back (offscreen, by hand)
    w->headerBox("Dwbh")->setFocus();
    key(Qt::Key_Escape);
    EXPECT_EQ(w->dbm.value("Dwbh").toString(), "G002") << "Esc drops the change";

    answerModal<Tfrmpickfkd>([](Tfrmpickfkd* finder) {
        EXPECT_EQ(finder->windowTitle(), "请选择f付款单据");
        // The finder is given the short number "4", and the window lands on 000000004.
        finder->Edit1->setText("4");
        finder->accept();
    });
    w->btnLocate->click();
    EXPECT_EQ(w->headerBox("Djhm")->text(), "000000004");
    showActive(w.get());
    w->headerBox("NOTE")->setFocus();

    // The walk-in code names no supplier.
    key(Qt::Key_F3);
    // The new payment keeps the walk-in code, which no supplier row holds. F4 refuses the save and
    // puts the focus back in the code box.
    key(Qt::Key_F4);
    EXPECT_EQ(prompter.messages, QStringList({"不存在的单位代码!\n请重新录入...."}));
    EXPECT_EQ(focusName(), "Dwbh");
}

// The receipt is added without a posted status, so the print button is refused with one message.
// The rest reads the rendered page back as text and is skipped when the reading tool is missing.
// 1250.5 must appear as 1250.50 and also in capitals.
TEST_F(MoneyWindowsTest, APostedReceiptPrintsItsAmountInCapitals) {
    addMoneyDocument(dbm.dbapp, "ASKD", {.number = "000000001", .party = "K002", .je = 1250.5});
    auto w = open<Tfrmskdlr>();
    w->btnprn->click();
    EXPECT_EQ(prompter.messages, QStringList({"单据未经审核记帐，不能进行打印!"}));
    if (!hasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    // (The text read back gives 角 as its radical ⻆ and ￥ as ¥.)
    expectPrintedPageHolds("repskd.frf", w->printSources(), {"000000001", "奔跑者专卖店", "壹仟贰佰伍拾元零伍", "1250.50", "示例体育用品商店"});
}

// The summary dialog starts with both dates at the business date and the poster box holding the
// operator's name. The number boxes stay disabled until byNumber is chosen. Alt+O runs the query,
// and the result lists one row per matching document plus a total row.
TEST_F(MoneyWindowsTest, TheSummaryStartsAtTheBusinessDateAndPosterAndShowsItsTotals) {
    addMoneyDocument(dbm.dbapp, "ASKD", {.number = "000000001", .party = "K001", .je = 100, .status = "3", .poster = "王会计"});
    addMoneyDocument(dbm.dbapp, "ASKD", {.number = "000000002", .party = "K002", .je = 50, .status = "3", .poster = "李会计"});
    Tfrmhzskd dialog(context);
    EXPECT_EQ(dialog.windowTitle(), "收款单据汇总...");
    EXPECT_EQ(dialog.fromDate->date(), QDate(2004, 3, 15));
    EXPECT_EQ(dialog.toDate->date(), QDate(2004, 3, 15));
    EXPECT_EQ(dialog.poster->text(), "王会计");
    EXPECT_FALSE(dialog.fromNumber->isEnabled());

    QStringList shown;
    answerModal<Tfrmhzskdcx>([&shown](Tfrmhzskdcx* result) {
        EXPECT_EQ(result->windowTitle(), "Quorvel商业信息系统收款单据汇总查询....");
        EXPECT_EQ(result->title->text(), "收款单据汇总表");
        EXPECT_EQ(result->position->text(), "记录位置");
        for (int row = 0; row < result->grid->model()->rowCount(); ++row)
            shown.append(result->grid->model()->index(row, 0).data().toString() + " " +
                         result->grid->model()->index(row, 2).data().toString());
        // After the second of the two rows becomes current, the position label reads 2 of 2.
        ASSERT_TRUE(QTest::qWaitForWindowActive(result));
        result->grid->setCurrentIndex(result->grid->model()->index(1, 0));
        EXPECT_EQ(result->position->text(), "位置:2/2");
        result->accept();
    });
    showActive(&dialog);
    altInDialog('O');
    EXPECT_EQ(shown, QStringList({"K001 100.00", "合计 100.00"})) << "only what 王会计 posted";

    // By number, for every poster: the boxes show the padded numbers.
    dialog.byNumber->setChecked(true);
    // In number mode, with the poster box empty, both receipts count, so the last row's total is
    // 100 + 50 = 150.00. OK pads the typed 1 and 2 to nine digits in the boxes.
    dialog.poster->clear();
    dialog.fromNumber->setText("1");
    dialog.toNumber->setText("2");
    shown.clear();
    answerModal<Tfrmhzskdcx>([&shown](Tfrmhzskdcx* result) {
        shown.append(result->grid->model()->index(result->grid->model()->rowCount() - 1, 2).data().toString());
        result->reject();
    });
    dialog.btnOK->click();
    EXPECT_EQ(dialog.fromNumber->text(), "000000001");
    EXPECT_EQ(dialog.toNumber->text(), "000000002");
    EXPECT_EQ(shown, QStringList({"150.00"}));
}

// The browser opens on the last receipt, 000000002 for K003, which is unposted. Prior moves to the
// posted 000000001. The amount box is read-only.
TEST_F(MoneyWindowsTest, TheBrowserPagesThroughReceiptsWithoutChangingThem) {
    addMoneyDocument(dbm.dbapp, "ASKD", {.number = "000000001", .party = "K001", .je = 100, .status = "3"});
    addMoneyDocument(dbm.dbapp, "ASKD", {.number = "000000002", .party = "K003", .je = 50});
    auto w = open<Tfrmskdcx>();
    EXPECT_EQ(w->windowTitle(), "历史收款单据查询....");
    EXPECT_EQ(w->headerBox("dwmc")->text(), "第一中学");
    EXPECT_EQ(w->ljzbz->text(), "单据未记帐");
    EXPECT_TRUE(w->headerBox("Je")->isReadOnly());
    w->findChild<QPushButton*>("nbPrior")->click();
    EXPECT_EQ(w->headerBox("Djhm")->text(), "000000001");
    EXPECT_EQ(w->ljzbz->text(), "单据已记帐");
    // The summary opens modally from Alt+A, so its answer is registered before the key is sent.
    // The script rejects it, and afterwards no modal widget is left.
    answerModal<Tfrmhzskd>([](Tfrmhzskd* summary) { summary->reject(); });
    alt('A');
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A book without payments: the status box keeps its caption. A payment
// written meanwhile shows once the browser is activated again; nothing the
// browser holds can be changed.
TEST_F(MoneyWindowsTest, ThePaymentBrowserStartsOnAnEmptyBookAndReadsAgainWhenActivated) {
    auto w = open<Tfrmfkdcx>();
    EXPECT_EQ(w->windowTitle(), "历史付款凭证查询....");
    EXPECT_EQ(w->ljzbz->text(), "记帐标志");
    EXPECT_EQ(w->headerBox("Djhm")->text(), "");
    EXPECT_EQ(w->dbg01, nullptr) << "a payment has no lines";
    w->findChild<QPushButton*>("nbLast")->click();
    EXPECT_EQ(w->ljzbz->text(), "记帐标志");

    addMoneyDocument(dbm.dbapp, "AFKD", {.number = "000000007", .party = "G002", .je = 20, .status = "3"});
    w->activated();
    EXPECT_EQ(w->headerBox("Djhm")->text(), "000000007");
    EXPECT_EQ(w->headerBox("dwmc")->text(), "东方服饰制造厂");
    EXPECT_EQ(w->ljzbz->text(), "单据已记帐");

    EXPECT_FALSE(w->dbm.edit());
    EXPECT_FALSE(w->dbm.append());
    EXPECT_FALSE(w->dbm.remove());
    EXPECT_FALSE(w->dbkhk.edit());
    EXPECT_EQ(scalar("select count(*) from AFKD"), 1);
    EXPECT_EQ(scalar("select Je from AFKD"), 20);
}

// With SLY set to 10, the line grid shows exactly the size columns A0 to A9. LastOrder 7 makes the
// new order 000000008.
TEST_F(MoneyWindowsTest, AnOrderTypedFromTheKeyboardShowsTheSizesInUseOnly) {
    dbm.dbapp.exec("update System set SLY = 10, LastOrder = 7");
    dbm.config.refresh();
    auto w = open<TfrmOrders>();
    QStringList sizes;
    for (const GridColumn& c : w->dbg01->columns())
        if (c.field.size() == 2 && c.field.startsWith("A")) sizes.append(c.field);
    EXPECT_EQ(sizes, QStringList({"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"}));
    EXPECT_EQ(w->btnpass, nullptr) << "orders are never posted";

    key(Qt::Key_F3);
    EXPECT_EQ(w->headerBox("DJHM")->text(), "000000008");
    EXPECT_EQ(w->headerBox("DWMC")->text(), "示例体育用品商店");
    ASSERT_EQ(focusName(), "KHBM");
    typeText("G001");
    // Return moves field by field from KHBM down to NOTE.
    for (int i = 0; i < 7; ++i) key(Qt::Key_Return);  // name, company, contact, address, telephone, fax
    ASSERT_EQ(focusName(), "NOTE");
    key(Qt::Key_Return);
    ASSERT_EQ(focusName(), "dbg01") << "Enter in the note goes into the lines";
    // The order counter already reads 8 by the time the focus reaches the lines, before any F4.
    EXPECT_EQ(scalar("select LastOrder from System"), 8);
    typeText("XZ001");
    key(Qt::Key_Return);
    EXPECT_EQ(w->dbd.value("GGDW").toString(), "箱(12x)");
    w->dbd.setValue("SL", 3);
    // GGDW reads twelve per box, so 3 boxes give JBSL 3 × 12 = 36, and F4 stores that value.
    EXPECT_EQ(w->dbd.value("JBSL").toDouble(), 36);
    key(Qt::Key_F4);
    EXPECT_EQ(scalar("select JBSL from AOrdersD"), 36);

    // Any order prints: there is no print rule.
    answerModal<Tfrmpickrkd>([](Tfrmpickrkd* finder) {
        EXPECT_EQ(finder->windowTitle(), "请选择入库单");
        finder->accept();
    });
    // Alt+B must bring up the Tfrmpickrkd finder, which the script accepts, and no message may
    // follow. The print sources then use the line set dbd as their data set.
    alt('B');
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("|").toStdString();
    const reports::DataSources sources = w->printSources();
    EXPECT_EQ(sources.dataSet, &w->dbd);
}

}  // namespace

namespace {

// The receipt and payment windows print on F8, as their print button's hint says.
TEST_F(MoneyWindowsTest, FEightPrintsAMoneyDocument) {
    // Both twins get an unposted document 000000001. The print rule therefore refuses, and its
    // message shows that F8 reached the print path from a header box rather than from the button.
    addMoneyDocument(dbm.dbapp, "ASKD", {.number = "000000001", .party = "K001", .je = 100});
    addMoneyDocument(dbm.dbapp, "AFKD", {.number = "000000001", .party = "G001", .je = 100});
    for (bool receipt : {true, false}) {
        prompter.messages.clear();
        std::unique_ptr<DocumentWindow> w;
        if (receipt) w = open<Tfrmskdlr>();
        else w = open<Tfrmfkdlr>();
        EXPECT_EQ(w->btnprn->toolTip(), "打印[F8]");
        w->headerBox("NOTE")->setFocus();
        key(Qt::Key_F8);  // the print rule stops an unposted document: the print path ran
        EXPECT_EQ(prompter.messages, QStringList{"单据未经审核记帐，不能进行打印!"}) << receipt;
    }
}

// The order lines show the columns an order has (规格 is the colour; no
// 规格型号), and after a line is deleted 增加分录 starts the new one at its
// goods code.
TEST_F(MoneyWindowsTest, OrderLinesShowTheirColumnsAndANewLineStartsAtTheCode) {
    // Only visible columns are gathered, and only the first eleven are compared.
    auto w = open<TfrmOrders>();
    QStringList fields;
    for (const GridColumn& c : w->dbg01->columns())
        if (c.visible) fields.append(c.field);
    EXPECT_EQ(fields.mid(0, 11), QStringList({"FLBH", "Spbm", "spmc", "artno", "color", "jldw", "BzLx", "GGDW", "SL",
                                              "zyxx", "JBSL"}));
    EXPECT_EQ(w->dbg01->column("color")->title, "规格");

    key(Qt::Key_F3);
    typeText("G001");
    w->headerBox("NOTE")->setFocus();
    key(Qt::Key_Return);
    ASSERT_EQ(focusName(), "dbg01");
    typeText("XZ001");
    key(Qt::Key_Return);
    key(Qt::Key_F4);
    ASSERT_EQ(scalar("select count(*) from AOrdersD"), 1);
    prompter.expectQuestion("是否还要删除定单分录？", true);
    alt('L');
    ASSERT_EQ(scalar("select count(*) from AOrdersD"), 0);
    alt('I');
    EXPECT_EQ(w->dbd.state(), RowSet::State::Insert);
    EXPECT_EQ(w->dbg01->columns()[w->dbg01->currentIndex().column()].field, "Spbm");
    typeText("XZ001");
    key(Qt::Key_Return);
    EXPECT_EQ(w->dbd.value("Spbm").toString(), "XZ001");
}

}  // namespace
