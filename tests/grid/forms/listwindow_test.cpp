// The list windows' shared frame, checked on every list window.
#include "grid/forms/datagrid.h"
#include "masterdata/forms/Uxtdmwh.h"
#include "masterdata/forms/uxtSpbm.h"
#include "masterdata/forms/uxtbmwl.h"
#include "masterdata/forms/uxtgys.h"
#include "support/openbook.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One parameter set per list window: how to open it, the title its print offers, a table and text
// field to change behind its back, and how to reach its RowSet.
struct ListWindowCase {
    const char* name;
    std::function<ListWindow*(const AppContext&)> open;
    const char* printTitle;
    const char* table;           // changed behind the window's back
    const char* changedField;
    // Casts to the concrete window type to reach its RowSet member, so it must match the type that
    // open creates.
    RowSet& (*rows)(ListWindow&);
    bool rereadsOnActivation;    // postings elsewhere change what it shows
};

// Only the codes window keeps what it read when activated; the other three re-read.
const ListWindowCase kCases[] = {
    {"goods", [](const AppContext& c) { return new TfrmxtSpbm(c); }, "商品编码表", "ASPKM", "Spmc",
     [](ListWindow& w) -> RowSet& { return static_cast<TfrmxtSpbm&>(w).dbspk; }, true},
    {"codes", [](const AppContext& c) { return new Tfrmxtdmwh(c); }, "商品类别编码表", "ASPLB", "Mc",
     [](ListWindow& w) -> RowSet& { return static_cast<Tfrmxtdmwh&>(w).db01; }, false},
    {"suppliers", [](const AppContext& c) { return new TfrmxtGys(c); }, "供货单位往来信息表", "AGYS", "Mc",
     [](ListWindow& w) -> RowSet& { return static_cast<TfrmxtGys&>(w).dbm; }, true},
    {"customers", [](const AppContext& c) { return new TfrmxtBmWl(c); }, "单位往来信息表", "ABMK", "Mc",
     [](ListWindow& w) -> RowSet& { return static_cast<TfrmxtBmWl&>(w).dbm; }, true},
};

// The fixture inherits OpenBook for dbm, context and prompter. Each table gets one row, so update
// and insert tests have a current row to work on.
class ListWindowTest : public testing::TestWithParam<ListWindowCase>, protected OpenBook {
protected:
    ListWindowTest() {
        dbm.dbapp.exec("insert into ASPLB (Bm, Mc) values ('01', '运动鞋')");
        dbm.dbapp.exec("insert into ASPKM (Spbm, Spmc, Kcsl) values ('A1', '跑鞋', 0)");
        dbm.dbapp.exec("insert into AGYS (Bm, Mc) values ('G01', '华南鞋业')");
        // ABMK is emptied before its row goes in, so the customer table holds only K01.
        dbm.dbapp.exec("delete from ABMK");
        dbm.dbapp.exec("insert into ABMK (Bm, Mc) values ('K01', '东方商场')");
        // The configuration is refreshed before the window opens, so the window reads the book as
        // it now stands.
        dbm.config.refresh();
        window.reset(GetParam().open(context));
    }
    std::unique_ptr<ListWindow> window;
};

TEST_P(ListWindowTest, PrintsItsGridUnderTheTitleTheUserConfirms) {
    EXPECT_EQ(window->printCommands(), ChildWindow::Print | ChildWindow::Preview);
    // inputPresets records the preset each title question offers, which must be the window's print
    // title.
    prompter.answerInput(std::nullopt);  // Cancel keeps the preset title
    prompter.answerFile(std::nullopt);   // no printer here: the PDF file offered instead is declined
    window->print();
    EXPECT_EQ(prompter.inputPresets, QStringList{GetParam().printTitle});
}

TEST_P(ListWindowTest, ActivationShowsWhatWasWrittenElsewhere) {
    const ListWindowCase& c = GetParam();
    RowSet& rows = c.rows(*window);
    // The update sets the field in every row, so whichever row is current shows the change after a
    // re-read.
    dbm.dbapp.exec(QString("update %1 set %2 = '改过的'").arg(c.table, c.changedField));
    window->activated();
    EXPECT_EQ(rows.value(c.changedField).toString() == "改过的", c.rereadsOnActivation);

    // A row being typed is not re-read away.
    if (!c.rereadsOnActivation) return;
    // An unposted edit must survive activation: the typed value stays and the row is still being
    // edited.
    rows.edit();
    rows.setValue(c.changedField, "正在输入");
    window->activated();
    EXPECT_EQ(rows.value(c.changedField).toString(), "正在输入");
    EXPECT_TRUE(rows.isEditing());
}

TEST_P(ListWindowTest, RecordButtonsActOnTheRowSetAndCancelDropsWhatIsTyped) {
    RowSet& rows = GetParam().rows(*window);
    const int count = rows.recordCount();
    // The buttons are found by object name, so each window must name them btnInsert and btnCancel.
    window->findChild<QPushButton*>("btnInsert")->click();
    EXPECT_EQ(rows.state(), RowSet::State::Insert);
    rows.setValue(GetParam().changedField, "新的");
    window->findChild<QPushButton*>("btnCancel")->click();
    // Cancelling an insert removes the new row, so the count returns to what it was.
    EXPECT_EQ(rows.recordCount(), count);
    EXPECT_EQ(rows.state(), RowSet::State::Browse);
}

// Each test's name ends with the case name, so a failure shows which window it came from.
INSTANTIATE_TEST_SUITE_P(EveryListWindow, ListWindowTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
