/*
 * The result window of a summary run shows one tab per query of the run's kind, each holding a
 * read-only DataGrid over that query's rows. A grid may sit inside a titled group box and may have
 * a goods-detail switch beneath it. The window keeps references to the run and the prompter
 * without owning them, so both must outlive it. The position label follows the current row of
 * whichever tab is shown, and printing takes that tab's grid with the title typed in edtTitle.
 */
#include "stockdocs/forms/uhzrkdcx.h"

#include "database/rowset.h"
#include "grid/forms/datagrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace stocksummary;

// The flags give this QDialog a title bar with minimise, maximise and close buttons, like a
// top-level window.
SummaryResultWindow::SummaryResultWindow(SummaryRun& run, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      run_(run), prompter_(prompter) {
    const Kind& kind = run.kind();
    setObjectName(kind.resultName);
    setWindowTitle(kind.resultCaption);

    lblPosition = new QLabel(this);
    lblPosition->setObjectName("lblPosition");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The same index i picks the query definition, the run's rows, the tab and the entry in grids.
    // showPosition and currentGrid rely on the tab index equalling the query index.
    for (int i = 0; i < run.queryCount(); ++i) {
        const Query& q = kind.queries[i];
        RowSet& rows = run.rows(i);
        auto* page = new QWidget(PageControl1);
        auto* pageLayout = new QVBoxLayout(page);
        QWidget* holder = page;
        // A non-empty group title puts the grid in a titled group box that takes the page's
        // stretch. An empty title lays the grid directly on the page.
        if (!q.group.isEmpty()) {
            auto* group = new QGroupBox(q.group, page);
            pageLayout->addWidget(group, 1);
            holder = group;
        }
        auto* grid = new DataGrid(rows, prompter, holder);
        // Grids are named from one: dbg1, dbg2 and so on.
        grid->setObjectName(QString("dbg%1").arg(i + 1));
        for (const Column& c : q.columns) {
            // The name columns spmc, mc and khmc are 140 pixels wide and every other column is 80.
            const bool name = c.field == "spmc" || c.field == "mc" || c.field == "khmc";
            GridColumn& column = grid->addColumn(c.field, c.title, name ? 140 : 80);
            column.displayFormat = c.format;
            column.footer = c.footer == Column::Footer::Sum    ? GridColumn::Footer::Sum
                            : c.footer == Column::Footer::Text ? GridColumn::Footer::Text
                                                                : GridColumn::Footer::None;
            column.footerText = c.footerText;
        }
        grid->applyColumns();
        grid->setReadOnly(true);
        // The footer row is shown only when at least one column has a Sum or Text footer.
        bool footers = false;
        for (const Column& c : q.columns) footers = footers || c.footer != Column::Footer::None;
        grid->setFooterVisible(footers);
        if (holder != page) {
            auto* groupLayout = new QVBoxLayout(holder);
            groupLayout->addWidget(grid);
        } else {
            pageLayout->addWidget(grid, 1);
        }
        // The switch starts checked, and every query, with a switch or without one, is set to
        // detail on below, so the starting state matches the box. Toggling the box calls
        // showDetail with this tab's index.
        if (q.detailSwitch) {
            auto* detail = new QCheckBox("显示商品明细", page);
            detail->setObjectName(QString("cbDetail%1").arg(i + 1));
            detail->setChecked(true);
            connect(detail, &QCheckBox::toggled, this, [this, i](bool on) { run_.showDetail(i, on); });
            pageLayout->addWidget(detail);
            detailBoxes.append(detail);
        }
        run.showDetail(i, true);
        // Row moves in a hidden tab's rows do not touch the label. Only a move in the shown tab
        // updates it.
        connect(&rows, &RowSet::currentChanged, this, [this, i] {
            if (PageControl1->currentIndex() == i) showPosition();
        });
        PageControl1->addTab(page, q.tab);
        grids.append(grid);
    }
    // The position is that of the grid shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, &SummaryResultWindow::showPosition);
    // Tabs were added before the signal was connected, so this call sets the label for the first
    // tab, which is current from the start.
    showPosition();

    btnPrint = new QPushButton("打印[&R]", this);
    btnPrint->setObjectName("btnPrint");
    // With autoDefault off, pressing Enter in the title box does not trigger Print or Close.
    btnPrint->setAutoDefault(false);
    btnClose = new QPushButton("返回[&X]", this);
    btnClose->setObjectName("btnClose");
    btnClose->setAutoDefault(false);
    edtTitle = new QLineEdit(kind.reportTitle, this);
    edtTitle->setObjectName("edtTitle");
    connect(btnPrint, &QPushButton::clicked, this, &SummaryResultWindow::print);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* strip = new QHBoxLayout;
    strip->addWidget(btnPrint);
    strip->addWidget(btnClose);
    auto* titleLabel = new QLabel("报表题头:", this);
    titleLabel->setBuddy(edtTitle);
    strip->addSpacing(16);
    strip->addWidget(titleLabel);
    strip->addWidget(edtTitle, 1);
    strip->addSpacing(16);
    strip->addWidget(lblPosition);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(strip);
    resize(900, 560);
}

// With no tabs the current index is -1, and the range check leaves the label as it was.
void SummaryResultWindow::showPosition() {
    const int shown = PageControl1->currentIndex();
    if (shown >= 0 && shown < run_.queryCount()) lblPosition->setText("位置:" + run_.rows(shown).positionText());
}

// QList::value returns nullptr for an out-of-range index such as -1, so print does nothing when no
// tab is shown.
DataGrid* SummaryResultWindow::currentGrid() const { return grids.value(PageControl1->currentIndex()); }

// The title is read from edtTitle each time, so an edit takes effect on the next print.
GridPrintSettings SummaryResultWindow::printSettings() const {
    GridPrintSettings s;
    s.title = edtTitle->text();
    s.footerCentre = "打印日期：&[date]";
    s.footerRight = "页：&[Page]";
    return s;
}

void SummaryResultWindow::print() {
    if (DataGrid* grid = currentGrid()) GridPrinter(*grid, printSettings()).print(prompter_);
}
