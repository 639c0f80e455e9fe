/*
 * Builds a list window over one party table, with two tabs that share the row set dbm: a grid of
 * codes, names and six balance columns, and a form page. The form page holds a read-only chooser
 * grid next to one editor per field. The record buttons act on dbm. focusNewRow puts the cursor on
 * the code of a newly inserted row on whichever tab is showing. Printing uses the first grid under
 * the kind's print title, with the page number in the centre of the footer.
 */
#include "masterdata/forms/partywindow.h"

#include "dataaware/fieldeditors.h"
#include "grid/forms/datagrid.h"
#include "masterdata/masterdatarules.h"
#include "shell/forms/entermovesfocus.h"
#include "shell/forms/buttonrow.h"
#include "shell/udbm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The row set's balance fields, the grid's balance columns and, when there are footer totals,
// their sums all use this one format.
const char* kBalance = "0.00;-0.00;0.00";
// Index i here goes with titles[i] in the constructor, so the two arrays must keep the same order
// and length, six entries each.
const char* const kBalances[] = {"ncye", "bnjf", "bndf", "byjf", "bydf", "jyje"};
}  // namespace

PartyWindow::PartyWindow(const PartyWindowKind& kind, const AppContext& context, QWidget* parent)
    : ListWindow(context, parent), dbm(context.dbm.dbapp), kind_(kind) {
    Prompter& prompter = context.prompter;
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    dbm.setTable(kind.table);
    dbm.open();
    masterdata::installPartyRules(dbm, prompter);
    for (const char* f : kBalances) dbm.field(f).displayFormat = kBalance;

    grid = new DataGrid(dbm, prompter, this);
    grid->setObjectName("dbg01");
    grid->setToolTip("单击列标题改变显示顺序....");
    grid->addColumn("IDNO", "IDNO", 50).readOnly = true;
    grid->addColumn("Bm", "单位编码", 80);
    grid->addColumn("Mc", "单位名称", 180);
    grid->addColumn("Fzry", "负责人", 70);
    const char* const titles[] = {"年初欠款", "本年欠款", "本年还款", "本月欠款", "本月还款", "当前欠款"};
    for (int i = 0; i < 6; ++i) {
        GridColumn& c = grid->addColumn(kBalances[i], titles[i], 90);
        c.displayFormat = kBalance;
        // Only kinds with footer totals sum each balance column over all rows; the name column
        // then carries the total's label.
        if (kind.footerTotals) {
            c.footer = GridColumn::Footer::SumAllRows;
            c.footerText = kBalance;
        }
    }
    if (kind.footerTotals) {
        grid->column("Mc")->footer = GridColumn::Footer::Text;
        grid->column("Mc")->footerText = "　合　计";
        grid->setFooterVisible(true);
    }
    grid->setEnterMode(DataGrid::EnterMode::NextColumnAppend, 1);
    connect(grid, &DataGrid::positionTextChanged, this, &ChildWindow::positionTextChanged);

    pages = new QTabWidget(this);
    // Both tabs, and the chooser grid on the second one, are built over dbm; there is no separate
    // row set per page.
    pages->addTab(grid, "方式一[&1]");
    pages->addTab(formPage(), "方式二[&2]");

    auto* panel = new ButtonRow(this);
    // Closes the parent widget when the window has one, otherwise the window itself.
    panel->add("btnClose", "返回[&C]", [this] { parentWidget() ? parentWidget()->close() : close(); });
    addRecordButtons(*panel, [this]() -> RowSet& { return dbm; }, Prior | Next | Insert | Delete | Save | Cancel);
    panel->add("btnPreview", "预览", [this] { preview(); });
    panel->add("btnPrint", "打印[&R]", [this] { print(); });
    panel->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(panel);
    resize(900, 520);
}

QWidget* PartyWindow::formPage() {
    auto* page = new QWidget(this);
    auto* chosen = new QGroupBox("选定单位[&A]", page);
    chooser = new DataGrid(dbm, prompter(), chosen);
    chooser->setObjectName("dbg02");
    chooser->addColumn("Bm", "单位编码", 70);
    chooser->addColumn("Mc", "单位名称", 160);
    chooser->setReadOnly(true);
    chooser->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(chosen))->addWidget(chooser);

    auto* current = new QGroupBox("当前单位信息[&B]", page);
    auto* form = new QFormLayout(current);
    QList<QPair<const char*, const char*>> boxes = {
        {"单位编码", "Bm"}, {"单位名称", "Mc"}, {"邮政编码", "Yzbm"}, {"单位地址", "Addr"},
        {kind_.contactLabel, "Fzry"}, {kind_.phoneLabel, "lxdh"}, {"传真", "FaxNo"}};
    // The order of this list is the order of the form's rows and of the Enter moves. With the bank
    // fields there are 15 boxes, without them 13.
    if (kind_.bankAccount) boxes += {{"开户银行", "Khyh"}, {"帐号", "Yhzh"}};
    boxes += {{"年初欠款", "ncye"}, {"当前欠款", "jyje"}, {"本月欠款", "byjf"},
              {"本月还款", "bydf"}, {"本年欠款", "bnjf"}, {"本年还款", "bndf"}};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* edit = new FieldEdit(dbm, boxes[i].second, prompter(), current);
        edit->setObjectName(QString("Edit_") + boxes[i].second);
        // With 15 boxes, indices 0 to 13 get Enter-moves-focus and only index 14 does not.
        if (i + 1 < boxes.size()) EnterMovesFocus::install({edit});  // the last box keeps Enter
        form->addRow(boxes[i].first, edit);
    }
    auto* remarks = new QGroupBox("备注信息", page);
    auto* memo = new FieldTextEdit(dbm, "bzxx", remarks);
    memo->setObjectName("bzxx");
    (new QVBoxLayout(remarks))->addWidget(memo);

    auto* right = new QVBoxLayout;
    right->addWidget(current);
    right->addWidget(remarks, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(chosen, 2);
    layout->addLayout(right, 3);
    return page;
}

void PartyWindow::focusNewRow() {
    if (pages->currentWidget() == grid) {
        grid->setFocus();
        // position() can be below zero; std::max maps -1 to row 0, so the cursor still lands on
        // the Bm cell, where a new row's code is typed first.
        grid->setCurrentIndex(grid->model()->index(std::max(0, dbm.position()), grid->columnIndex("Bm")));
        return;
    }
    // Not the list on the left: typing there would move off the new row.
    if (auto* code = pages->currentWidget()->findChild<FieldEdit*>("Edit_Bm")) {
        code->setFocus(Qt::OtherFocusReason);
        code->selectAll();
    }
}

// The title is left empty for printGrid to fill in. The page number goes in the centre of the
// footer, the other footer texts are empty, fitToWidth is off, and the window keeps the defaults:
// it asks for a title and leaves out no columns.
ListWindow::GridPrint PartyWindow::gridPrint() const { return {grid, kind_.printTitle, {{}, "", "&[Page]", "", false}}; }
