/*
 * Tests the customer, supplier and code-table windows: footer totals, the supplier form page, code
 * tables appending on Enter, and Insert landing on the new code. Each test builds its window from
 * the context OpenBook supplies. It drives the window with clicks, key events and emitted
 * textEdited signals. It then reads the row sets (dbm, db01, db03) directly, or queries the
 * database to see what a save stored.
 */
#include "grid/forms/datagrid.h"
#include "masterdata/forms/Uxtdmwh.h"
#include "masterdata/forms/uxtbmwl.h"
#include "masterdata/forms/uxtgys.h"
#include "support/keyboard.h"
#include "support/openbook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class MasterWindowsTest : public testing::Test, protected OpenBook {
protected:
    // sendEvent delivers a lone Return press straight to the given widget, so it reaches that
    // widget even in a window that was never shown or activated.
    void enter(QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(MasterWindowsTest, CustomerFooterTotalsAllCustomersAfterAnEdit) {
    // 100 + 50.5 gives the expected 150.50, so every other customer row in the book must add 0 to
    // the total.
    dbm.dbapp.exec("insert into ABMK (Bm, Mc, jyje, ncye) values ('K1', '甲', 100, 0), ('K2', '乙', 50.5, 0)");
    TfrmxtBmWl window(context);
    DataGrid& grid = *window.grid;
    const int jyje = grid.columnIndex("jyje");
    EXPECT_EQ(grid.footerText(grid.columnIndex("Mc")), "　合　计");
    EXPECT_EQ(grid.footerText(jyje), "150.50") << "the walk-in customer counts with 0";
    window.dbm.locate("Bm", "K2");
    // Going through the model rather than an editor changes K2 from 50.5 to 60 before any post,
    // and the footer must already read 100 + 60 = 160.00.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(window.dbm.position(), jyje), "60", Qt::EditRole));
    EXPECT_EQ(grid.footerText(jyje), "160.00");
    window.dbm.post();
    // Moving off the edited row checks that the total covers all rows, not just the current one.
    window.dbm.first();
    EXPECT_EQ(grid.footerText(jyje), "160.00") << "whatever row is current";
    EXPECT_EQ(grid.footerText(grid.columnIndex("ncye")), "0.00");
}

TEST_F(MasterWindowsTest, SupplierFormPageEditsTheCurrentRowAndEnterMovesOn) {
    TfrmxtGys window(context);
    EXPECT_FALSE(window.grid->footerVisible());
    EXPECT_NE(window.findChild<QLineEdit*>("Edit_Khyh"), nullptr) << "suppliers have bank boxes";
    window.show();
    window.pages->setCurrentIndex(1);
    window.findChild<QPushButton*>("btnInsert")->click();
    auto* code = window.findChild<QLineEdit*>("Edit_Bm");
    code->setFocus();
    code->setText("G9");
    // setText does not emit textEdited, so the test emits it to stand in for typing.
    emit code->textEdited("G9");
    enter(code);
    EXPECT_EQ(window.focusWidget(), window.findChild<QLineEdit*>("Edit_Mc"));
    auto* name = window.findChild<QLineEdit*>("Edit_Mc");
    name->setText("南方鞋厂");
    emit name->textEdited("南方鞋厂");
    window.findChild<QPushButton*>("btnSave")->click();  // as by Alt+O: the box keeps the focus
    EXPECT_EQ(dbm.dbapp.scalar("select Mc from AGYS where Bm = 'G9'").toString(), "南方鞋厂");
    // The new supplier's jyje must be stored as 0, not Null.
    EXPECT_EQ(dbm.dbapp.scalar("select count(*) from AGYS where Bm = 'G9' and jyje = 0").toInt(), 1);
    TfrmxtBmWl customers(context);
    EXPECT_EQ(customers.findChild<QLineEdit*>("Edit_Khyh"), nullptr);

    // A balance box shows money, but what is being typed stays as typed.
    auto* balance = window.findChild<QLineEdit*>("Edit_ncye");
    EXPECT_EQ(balance->text(), "0.00");
    window.dbm.edit();
    // Each partial entry must stay exactly as typed; the two-decimal form (12.50) appears only
    // after the save.
    for (const char* typed : {"1", "12", "12.5"}) {
        balance->setText(typed);
        emit balance->textEdited(typed);
        EXPECT_EQ(balance->text(), typed);
    }
    window.findChild<QPushButton*>("btnSave")->click();
    EXPECT_EQ(dbm.dbapp.scalar("select ncye from AGYS where Bm = 'G9'").toDouble(), 12.5);
    EXPECT_EQ(balance->text(), "12.50");
}

TEST_F(MasterWindowsTest, CodeTablesAppendOnEnterAtTheEndAndButtonsActOnTheFocusedGrid) {
    dbm.dbapp.exec("insert into ASPLB (Bm, Mc) values ('01', '鞋')");
    Tfrmxtdmwh window(context);
    DataGrid& categories = *window.grids[0];
    // Row 0, column 1 is the last cell of the only category, so Enter there appends a row.
    categories.setCurrentIndex(categories.model()->index(0, 1));
    enter(&categories);
    EXPECT_EQ(window.db01.state(), RowSet::State::Insert);
    EXPECT_EQ(categories.currentIndex().column(), 1) << "to the second column";
    // Cancel drops that new row, leaving just the one inserted category.
    window.findChild<QPushButton*>("btnCancel")->click();
    EXPECT_EQ(window.db01.recordCount(), 1);
    // Insert must act on the grid of the page shown: db03 goes into Insert while db01 stays in
    // Browse.
    window.pages->setCurrentIndex(2);
    window.findChild<QPushButton*>("btnInsert")->click();
    EXPECT_EQ(window.db03.state(), RowSet::State::Insert);
    EXPECT_EQ(window.db01.state(), RowSet::State::Browse);
}

}  // namespace

namespace {

// 增加[&I] on either page: the cursor goes to the new row's code, where
// typing a code stays with the new row (the list on page two would move off it).
TEST_F(MasterWindowsTest, InsertPutsTheCursorOnTheNewCodeOnThePageShown) {
    for (int page : {0, 1}) {
        TfrmxtBmWl window(context);
        showActive(&window);
        window.pages->setCurrentIndex(page);
        if (page == 1) window.chooser->setFocus();
        else window.grid->setFocus();
        alt('I');
        ASSERT_EQ(window.dbm.state(), RowSet::State::Insert);
        if (page == 1) {
            ASSERT_EQ(QApplication::focusWidget(), window.findChild<QLineEdit*>("Edit_Bm"));
        } else {
            ASSERT_EQ(QApplication::focusWidget(), window.grid);
            EXPECT_EQ(window.grid->currentIndex().column(), window.grid->columnIndex("Bm"));
        }
        // A different code per page (K7, then K8) shows that Enter keeps the row in Insert with
        // the typed code, rather than moving off it.
        typeText(QString("K%1").arg(page + 7));
        key(Qt::Key_Return);
        EXPECT_EQ(window.dbm.state(), RowSet::State::Insert) << page;
        EXPECT_EQ(window.dbm.value("Bm").toString(), QString("K%1").arg(page + 7)) << page;
        window.dbm.cancel();
    }
}

}  // namespace
