/*
 * Drives the pick-list dialogs the way the document windows call them, against a test database
 * seeded with three suppliers, three goods and one stock-in header row. The fixture opens a row
 * set on each table, installs the party rules on the supplier set and adds a delete hook that
 * refuses with a message. Each test then builds one list over one of those sets. pickSupplier runs
 * the supplier list modally with a scripted user. Only when the list is accepted does it copy the
 * current supplier code into the header's KHBM through takePickedCode, whose result it returns.
 * Every prompt goes to the ScriptedPrompter, so the messages can be compared afterwards.
 */
#include "dataaware/fieldeditors.h"
#include "grid/forms/datagrid.h"
#include "masterdata/forms/picklists.h"
#include "masterdata/forms/uAddSp.h"
#include "masterdata/masterdatarules.h"
#include "support/modal.h"
#include "support/scriptedprompter.h"
#include "support/testdatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A test caller: a stock-in header, its supplier cursor and its goods cursor,
// calling the lists as the document windows do.
class PickListTest : public testing::Test {
protected:
    // Rows are inserted before any set opens, so each open reads them. The goods codes mix case
    // (xz001 against XZ002) for the case-insensitive search checks below.
    PickListTest() : header(t.db()), suppliers(t.db()), goods(t.db()) {
        t.db().exec("insert into AGYS (Bm, Mc) values ('G01', '华南鞋业'), ('G02', '东方服饰'), ('H01', '北方体育')");
        t.db().exec("insert into ASPKM (Spbm, Spmc, Kcsl) values ('xz001', '跑步鞋', 0), ('XZ002', '篮球鞋', 0), ('FZ001', '套装', 0)");
        t.db().exec("insert into ASPRKD (DJHM, BZW) values ('000000001', '1')");
        header.setTable("ASPRKD");
        header.open();
        suppliers.setTable("AGYS", "Bm");
        suppliers.open();
        masterdata::installPartyRules(suppliers, prompter);
        // This hook is set after installPartyRules and returns false. The deletion test relies on
        // that to keep all three suppliers, and its message is the only one that test expects.
        suppliers.hooks.beforeDelete = [this] {
            prompter.message("不能在此删除供应商信息！");
            return false;
        };
        goods.setTable("ASPKM", "Spbm");
        goods.open();
    }
    // Steps 4 to 6 of the calling protocol for the supplier list.
    bool pickSupplier(const std::function<void(Tfrmpickgy&)>& user) {
        // The scripted user is registered with answerModal before exec, because exec blocks until
        // the dialog closes. The {} options are the defaults, unlike the read-only test's {false,
        // true, false}.
        Tfrmpickgy list(suppliers, prompter, {});
        answerModal<Tfrmpickgy>([&user](Tfrmpickgy* d) { user(*d); });
        // When the list is rejected or cancelled, no code is taken and the header is left as it
        // was.
        if (list.exec() != QDialog::Accepted) return false;
        return takePickedCode(header, "KHBM", suppliers.value("Bm").toString());
    }

    TestDatabase t;
    ScriptedPrompter prompter;
    RowSet header, suppliers, goods;
};

// Each setText moves the supplier row: "g0" lands on G01 and "g02" on G02. "g02x" matches nothing,
// so the row stays on G02, which accept hands to the header. Taking the code leaves the header in
// Edit.
TEST_F(PickListTest, APrefixThatMatchesNothingKeepsTheRowAndOkReturnsIt) {
    ASSERT_TRUE(pickSupplier([](Tfrmpickgy& list) {
        list.Edit1->setText("g0");  // without regard to case
        list.Edit1->setText("g02");
        list.Edit1->setText("g02x");
        list.accept();
    }));
    EXPECT_EQ(header.value("KHBM").toString(), "G02");
    EXPECT_EQ(header.state(), RowSet::State::Edit);
}

// Insert inside the list adds a row that the party rules start at zero. Cancel must discard it
// both from the row set and from AGYS, and the header gets no code and stays in Browse.
TEST_F(PickListTest, CancelAfterInsertingASupplierDiscardsItAndLeavesTheDocument) {
    EXPECT_FALSE(pickSupplier([this](Tfrmpickgy& list) {
        list.findChild<QPushButton*>("btnInsert")->click();
        EXPECT_EQ(suppliers.value("jyje").toDouble(), 0) << "the caller's rule for new rows";
        suppliers.setValue("Bm", "N01");
        list.findChild<QPushButton*>("btnCancel")->click();
    }));
    EXPECT_EQ(suppliers.recordCount(), 3);
    EXPECT_EQ(t.db().scalar("select count(*) from AGYS").toInt(), 3);
    EXPECT_TRUE(header.value("KHBM").isNull());
    EXPECT_EQ(header.state(), RowSet::State::Browse);
}

// Only G01's name contains the searched text, so Find lands on G01. Find next finds no other match
// and ends on G01 as well. The refused delete adds exactly one message.
TEST_F(PickListTest, DeletionIsRefusedByTheCallersRuleAndNameSearchWraps) {
    pickSupplier([this](Tfrmpickgy& list) {
        list.findChild<QPushButton*>("btnDelete")->click();
        list.EditName->setText("鞋业");
        list.findChild<QPushButton*>("btnFind")->click();
        EXPECT_EQ(suppliers.value("Bm").toString(), "G01");
        list.findChild<QPushButton*>("btnFindNext")->click();
        EXPECT_EQ(suppliers.value("Bm").toString(), "G01") << "no further match: the first row";
        list.reject();
    });
    EXPECT_EQ(prompter.messages, QStringList{"不能在此删除供应商信息！"});
    EXPECT_EQ(suppliers.recordCount(), 3);
}

// With these options the navigator is hidden and the grid's first cell carries no editable flag.
TEST_F(PickListTest, ReadOnlyCallersHideTheNavigator) {
    TfrmpickKh list(suppliers, prompter, {false, true, false});
    EXPECT_TRUE(list.DBNavigator1->isHidden());
    EXPECT_FALSE(list.grid->model()->flags(list.grid->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(PickListTest, GoodsListShowsTheSizesInUseAndStartsAtTheLinesCode) {
    // The caption set on the row-set field becomes the grid column title. With 13 passed, kcslM is
    // a column and kcslN is not. The edit button is hidden.
    goods.field("kcslA").caption = "尺码|36";
    Tfrmpicksp list(t.db(), goods, prompter, 13, {});
    EXPECT_NE(list.grid->columnIndex("kcslM"), -1);
    EXPECT_EQ(list.grid->columnIndex("kcslN"), -1);
    EXPECT_EQ(list.grid->column("kcslA")->title, "尺码|36");
    EXPECT_TRUE(list.btnEdit->isHidden());
    // startAt writes the prefix into the code box, and the box's own search then moves the goods
    // row to the first code that starts with it in any case. Trimmed input still finds XZ002, and
    // a code that matches nothing leaves the row where it was.
    list.startAt("XZ");
    EXPECT_EQ(list.codeBox->text(), "XZ");
    EXPECT_EQ(goods.value("Spbm").toString(), "xz001") << "the code box moves it again, without regard to case";
    list.codeBox->setText("  xz002 ");
    EXPECT_EQ(goods.value("Spbm").toString(), "XZ002") << "the code box trims";
    list.codeBox->setText("Q");
    EXPECT_EQ(goods.value("Spbm").toString(), "XZ002") << "no match: the row stays";
}

TEST_F(PickListTest, GoodsDialogEditsTheCurrentItemAndDiscardsWhatWasNotSaved) {
    // The dialog opens on the located row FZ001. textEdited is emitted by hand because Qt's
    // setText does not emit it. Save writes the new name to ASPKM. The row inserted afterwards is
    // never saved, and rejecting the dialog must drop it, leaving three goods.
    goods.locate("Spbm", "FZ001");
    {
        TfrmAddSp dialog(t.db(), goods, prompter);
        auto* name = dialog.findChild<QLineEdit*>("Edit_Spmc");
        EXPECT_EQ(name->text(), "套装");
        name->setText("运动套装");
        emit name->textEdited("运动套装");
        dialog.findChild<QPushButton*>("btnSave")->click();
        dialog.findChild<QPushButton*>("btnInsert")->click();
        EXPECT_EQ(goods.state(), RowSet::State::Insert);
        goods.setValue("Spbm", "NEW1");
        dialog.reject();
    }
    EXPECT_EQ(t.db().scalar("select Spmc from ASPKM where Spbm = 'FZ001'").toString(), "运动套装");
    EXPECT_EQ(t.db().scalar("select count(*) from ASPKM").toInt(), 3) << "the unsaved new goods are discarded";
}

}  // namespace

namespace {

// A code typed in a list's code box, then Enter: OK with the row it found.
TEST_F(PickListTest, EnterInTheCodeBoxTakesTheRowFound) {
    // Typing "h0" moves the list to H01, and Return accepts it with that row. The reject runs only
    // if Return did not close the list, so a missing accept shows up as a false result instead of
    // a hang.
    ASSERT_TRUE(pickSupplier([](Tfrmpickgy& list) {
        list.Edit1->setFocus();
        QTest::keyClicks(list.Edit1, "h0");
        QTest::keyClick(list.Edit1, Qt::Key_Return);
        if (list.isVisible()) list.reject();
    }));
    EXPECT_EQ(header.value("KHBM").toString(), "H01");

    // The goods list gets the same check: an exact code typed into its code box followed by Return
    // must end exec as Accepted on that row.
    Tfrmpicksp picker(t.db(), goods, prompter, 0, {});
    answerModal<Tfrmpicksp>([](Tfrmpicksp* list) {
        QTest::keyClicks(list->codeBox, "XZ002");
        QTest::keyClick(list->codeBox, Qt::Key_Return);
        if (list->isVisible()) list->reject();
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(goods.value("Spbm").toString(), "XZ002");
}

}  // namespace
