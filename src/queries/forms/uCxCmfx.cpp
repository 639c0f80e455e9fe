/*
 * The size-analysis query window. The criteria at the top run a SizeAnalysis, whose results fill
 * three in-memory row sets shown on three tabs: sales by size with a chart of the current item,
 * items short of sizes at a threshold, and order suggestions. Each query rebuilds every table's
 * columns, since the number of sizes can change. Suggestions are computed on demand from the last
 * analysis and can be made into an order through orders::makeOrder, after which openOrder, when
 * set, shows it. Printing takes the current tab's grid, with the chart image under the sales
 * table.
 */
#include "queries/forms/uCxCmfx.h"

#include "database/schema.h"
#include "grid/forms/datagrid.h"
#include "moneydocs/orders.h"
#include "queries/forms/querywidgets.h"
#include "shell/forms/buttonrow.h"
#include "shell/forms/entermovesfocus.h"
#include "shell/prompter.h"
#include "shell/session.h"
#include "shell/udbm.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace queries;
using namespace queryforms;

namespace {

const char* kSalesTitle = "尺码销售分析表";
const char* kMissingTitle = "断码预警表";
const char* kSuggestionTitle = "配码建议表";
// Each block takes five rows in rsSales, so a block starts at position - position % 5; row 12, for
// example, belongs to the block starting at row 10.
constexpr int kBlockRows = 5;  // the rows of one item or one category on the sales page

// Enter (or the keypad's) in a box runs an action.
class EnterRuns : public QObject {
public:
    EnterRuns(std::function<void()> action, QObject* parent) : QObject(parent), action_(std::move(action)) {}

protected:
    // Other events go to the base class. A key other than Return or Enter returns false, so the
    // box still handles it, while Enter runs the action and is consumed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

// The label's mnemonic moves the focus to its buddy.
QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TfrmCxCmfx::TfrmCxCmfx(const AppContext& context, QWidget* parent)
    : ListWindow(context, parent), rsSales(context.dbm.dbapp), rsMissing(context.dbm.dbapp),
      rsSuggest(context.dbm.dbapp), analysis(context.dbm.dbapp) {
    setObjectName("frmCxCmfx");
    setWindowTitle("尺码分析....");
    // The row sets start empty but open, so the grids can bind to them before the first query
    // fills them.
    for (RowSet* rows : {&rsSales, &rsMissing, &rsSuggest}) {
        rows->setRows({}, {});
        rows->open();
    }

    pages = new QTabWidget(this);
    pages->setObjectName("pages");
    pages->addTab(salesPage(), "尺码销售[&1]");
    pages->addTab(missingPage(), "断码预警[&2]");
    pages->addTab(suggestionPage(), "配码建议[&3]");

    ButtonRow* bar = new ButtonRow(this);
    bar->add("btnPreview", "预览", [this] { preview(); });
    bar->add("btnPrint", "打印[&R]", [this] { print(); });
    bar->add("btnExport", "导出[&O]", [this] { exportGrid(); });
    bar->add("btnSaveChart", "保存图表[&P]", [this] { saveChart(); });
    bar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteriaBox());
    layout->addWidget(pages, 1);
    layout->addLayout(bar);
    resize(1000, 760);
    // The first query runs on opening, using the preset criteria.
    query();
}

QWidget* TfrmCxCmfx::criteriaBox() {
    auto* box = new QGroupBox("查询条件", this);
    // The business month, as the other period windows preset it.
    const QDate day = context().session.businessDate();
    // The dates are preset to the first and last day of the business date's month, for example the
    // 1st to the 30th in a 30-day month.
    dtFrom = new QDateEdit(QDate(day.year(), day.month(), 1), box);
    dtTo = new QDateEdit(QDate(day.year(), day.month(), day.daysInMonth()), box);
    for (QDateEdit* d : {dtFrom, dtTo}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    dtFrom->setObjectName("dtFrom");
    dtTo->setObjectName("dtTo");
    cbCategory = new QComboBox(box);
    cbCategory->setObjectName("cbCategory");
    // The item data is the category code; the first item's empty code means all categories and
    // reaches criteria() as an empty string.
    cbCategory->addItem("(全部类别)", QString());
    for (const QVariantList& row : context().dbm.dbapp.rows("select Bm, Mc from ASPLB order by Bm"))
        cbCategory->addItem(row.value(0).toString() + " " + row.value(1).toString(), row.value(0).toString());
    edGoods = new QLineEdit(box);
    edGoods->setObjectName("edGoods");
    edGoods->setToolTip("只分析这一种商品(留空为全部)");
    cbSupplier = new QComboBox(box);
    cbSupplier->setObjectName("cbSupplier");
    fillSuppliers(cbSupplier, "(全部供应商)");
    auto* run = new QPushButton("查询[&Q]", box);
    run->setObjectName("btnQuery");
    connect(run, &QPushButton::clicked, this, &TfrmCxCmfx::query);
    // Enter moves through the boxes; in the last one it runs the query.
    EnterMovesFocus::install({dtFrom, dtTo, cbCategory, edGoods});
    // EnterMovesFocus covers the first four boxes; the supplier box, the last one, runs the query
    // on Enter instead.
    cbSupplier->installEventFilter(new EnterRuns([this] { query(); }, cbSupplier));

    auto* grid = new QHBoxLayout(box);
    grid->addWidget(buddyLabel("日期从[&T]", dtFrom, box));
    grid->addWidget(dtFrom);
    grid->addWidget(new QLabel("至", box));
    grid->addWidget(dtTo);
    grid->addWidget(buddyLabel("类别[&L]", cbCategory, box));
    grid->addWidget(cbCategory, 1);
    grid->addWidget(buddyLabel("商品编码[&S]", edGoods, box));
    grid->addWidget(edGoods);
    grid->addWidget(buddyLabel("供应商[&Y]", cbSupplier, box));
    grid->addWidget(cbSupplier, 1);
    grid->addWidget(run);
    return box;
}

void TfrmCxCmfx::fillSuppliers(QComboBox* box, const QString& allText) {
    box->clear();
    // With an empty allText no "all" item is added, so that box's indexes are one lower than those
    // of a box that has one; query() relies on this when it matches the order supplier.
    if (!allText.isEmpty()) box->addItem(allText, QString());
    for (const QVariantList& row : context().dbm.dbapp.rows("select Bm, Mc from AGYS order by Bm"))
        box->addItem(row.value(0).toString() + " " + row.value(1).toString(), row.value(0).toString());
}

QWidget* TfrmCxCmfx::salesPage() {
    auto* page = new QSplitter(Qt::Vertical, this);
    dbg01 = ledgerGrid(rsSales, prompter(), "dbg01", page);
    dbg01->setToolTip("当前商品的尺码销售与库存显示在下方图表中");
    chartSizes = new QChartView(new QChart, page);
    chartSizes->setObjectName("chartSizes");
    chartSizes->setRenderHint(QPainter::Antialiasing);
    chartSizes->setMinimumHeight(260);
    chartSizes->chart()->legend()->setAlignment(Qt::AlignRight);
    chartSizes->chart()->setMargins(QMargins(4, 4, 4, 4));
    page->addWidget(dbg01);
    page->addWidget(chartSizes);
    page->setStretchFactor(0, 1);
    page->setStretchFactor(1, 1);
    // The chart follows both a move of the rsSales cursor and a new set of rows.
    connect(&rsSales, &RowSet::currentChanged, this, &TfrmCxCmfx::updateChart);
    connect(&rsSales, &RowSet::reset, this, &TfrmCxCmfx::updateChart);
    return page;
}

QWidget* TfrmCxCmfx::missingPage() {
    auto* page = new QWidget(this);
    spThreshold = new QSpinBox(page);
    spThreshold->setObjectName("spThreshold");
    // The threshold is in percent, 1 to 100, preset from kDefaultThreshold. Each change recomputes
    // the missing table from the last analysis without querying again.
    spThreshold->setRange(1, 100);
    spThreshold->setSuffix(" %");
    spThreshold->setValue(int(SizeAnalysis::kDefaultThreshold * 100));
    connect(spThreshold, &QSpinBox::valueChanged, this, &TfrmCxCmfx::showMissing);
    dbg02 = ledgerGrid(rsMissing, prompter(), "dbg02", page);
    auto* top = new QHBoxLayout;
    top->addWidget(buddyLabel("缺码界限[&M]:", spThreshold, page));
    top->addWidget(spThreshold);
    top->addWidget(new QLabel("(尺码在类别销售中所占比例达到此数而库存为零时列为断码)", page));
    top->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(dbg02, 1);
    return page;
}

QWidget* TfrmCxCmfx::suggestionPage() {
    auto* page = new QWidget(this);
    rbSplit = new QRadioButton("按总数分配[&Z]", page);
    rbSplit->setObjectName("rbSplit");
    rbSplit->setChecked(true);
    spTotal = new QSpinBox(page);
    spTotal->setObjectName("spTotal");
    spTotal->setRange(1, 100000);
    spTotal->setValue(12);
    cbUnit = new QComboBox(page);
    cbUnit->setObjectName("cbUnit");
    cbUnit->addItems({"基本单位", "包装"});
    rbCover = new QRadioButton("按天数补足[&U]", page);
    rbCover->setObjectName("rbCover");
    spDays = new QSpinBox(page);
    spDays->setObjectName("spDays");
    spDays->setRange(1, 3650);
    spDays->setValue(30);
    spDays->setSuffix(" 天");
    rbMissing = new QRadioButton("断码预警所列商品", page);
    rbMissing->setObjectName("rbMissing");
    rbMissing->setChecked(true);
    rbCurrent = new QRadioButton("尺码销售的当前商品", page);
    rbCurrent->setObjectName("rbCurrent");
    // The way chosen puts the cursor into its amount.
    for (const auto& [way, amount] : {std::pair{rbSplit, spTotal}, std::pair{rbCover, spDays}})
        connect(way, &QRadioButton::clicked, amount, [amount] {
            // The chosen way's amount takes the focus with its text selected, ready to type over.
            amount->setFocus(Qt::ShortcutFocusReason);
            amount->selectAll();
        });
    // Two button groups keep the way and the goods choices exclusive independently of each other.
    auto* how = new QButtonGroup(page);
    how->addButton(rbSplit);
    how->addButton(rbCover);
    auto* which = new QButtonGroup(page);
    which->addButton(rbMissing);
    which->addButton(rbCurrent);
    auto* compute = new QPushButton("计算[&J]", page);
    compute->setObjectName("btnSuggest");
    connect(compute, &QPushButton::clicked, this, &TfrmCxCmfx::suggest);

    dbg03 = ledgerGrid(rsSuggest, prompter(), "dbg03", page);
    cbOrderSupplier = new QComboBox(page);
    cbOrderSupplier->setObjectName("cbOrderSupplier");
    // The order supplier box has no "all" item, because an order needs one supplier.
    fillSuppliers(cbOrderSupplier, {});
    btnMakeOrder = new QPushButton("生成定单[&G]", page);
    btnMakeOrder->setObjectName("btnMakeOrder");
    connect(btnMakeOrder, &QPushButton::clicked, this, &TfrmCxCmfx::makeOrder);

    auto* options = new QGridLayout;
    options->addWidget(rbSplit, 0, 0);
    options->addWidget(spTotal, 0, 1);
    options->addWidget(cbUnit, 0, 2);
    options->addWidget(new QLabel("(按本品销售比例分配；销量不足 20 时按类别比例)", page), 0, 3, 1, 2);
    options->addWidget(rbCover, 1, 0);
    options->addWidget(spDays, 1, 1);
    options->addWidget(new QLabel("(各尺码按期间销售速度补足到这么多天，减去现有库存)", page), 1, 2, 1, 3);
    options->addWidget(new QLabel("商品:", page), 2, 0);
    options->addWidget(rbMissing, 2, 1, 1, 2);
    options->addWidget(rbCurrent, 2, 3);
    options->addWidget(compute, 2, 4);
    options->setColumnStretch(5, 1);
    auto* order = new QHBoxLayout;
    order->addWidget(buddyLabel("供货单位[&K]:", cbOrderSupplier, page));
    order->addWidget(cbOrderSupplier, 1);
    order->addWidget(btnMakeOrder);
    order->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(options);
    layout->addWidget(dbg03, 1);
    layout->addLayout(order);
    return page;
}

SizeCriteria TfrmCxCmfx::criteria() const {
    SizeCriteria c;
    c.from = dtFrom->date();
    c.to = dtTo->date();
    c.category = cbCategory->currentData().toString();
    c.goods = edGoods->text().trimmed();
    c.supplier = cbSupplier->currentData().toString();
    c.asOf = context().session.businessDate();
    return c;
}

// Sets the rows, then rebuilds the grid's columns from the table. lbbm stays in the rows but gets
// no column. Size columns are 52 wide, Spmc 130 and the others 75. The sizes and hj, qmxl, wxts
// and qykc get the quantity format, right-aligned.
void TfrmCxCmfx::showTable(DataGrid* grid, RowSet& rows, const SizeTable& table, const QStringList& sizeFields) {
    rows.setRows(table.fields, table.rowCount, table.value);
    grid->columns().clear();
    for (int i = 0; i < table.fields.size(); ++i) {
        const QString& field = table.fields[i];
        if (field == "lbbm") continue;  // the category behind a row, for the chart
        const bool size = sizeFields.contains(field);
        const bool name = field == "Spmc";
        GridColumn& c = grid->addColumn(field, table.titles[i], size ? 52 : name ? 130 : 75);
        if (size || field == "hj" || field == "qmxl" || field == "wxts" || field == "qykc") {
            c.displayFormat = kQuantity;
            c.alignment = Qt::AlignRight;
        }
    }
    grid->applyColumns();
}

void TfrmCxCmfx::query() {
    // A reversed date range is refused before the wait box appears.
    if (dtFrom->date() > dtTo->date()) {
        prompter().message("起始日期不能晚于截止日期!");
        return;
    }
    WaitBox wait(prompter(), "正在打开查询数据，请等待....");
    try {
        analysis.run(criteria());
    } catch (const DbError& e) {
        // The wait box is hidden before the error message, so the message does not sit behind it.
        wait.hide();
        prompter().message(e.message());
        return;
    }
    const bool bySize = analysis.bySize();
    // Keeps only as many size columns as the analysis has sizes; sizeCount 5, for example, keeps
    // the first five of sizeSlotColumns("sl").
    const QStringList sizeFields = schema::sizeSlotColumns("sl").mid(0, analysis.sizeCount());
    const SizeTable sales = analysis.salesTable();
    showTable(dbg01, rsSales, sales, sizeFields);
    // The footer: what the goods listed sold, per size.
    const SizeFigures& totals = analysis.listedTotals();
    // The per-size footers are text taken from listedTotals rather than a grid sum. 'g' with 12
    // significant digits prints 12.0 as 12.
    GridColumn* label = dbg01->column("xm");
    label->footer = GridColumn::Footer::Text;
    label->footerText = "销售合计";
    for (int i = 0; i < sizeFields.size(); ++i) {
        GridColumn* c = dbg01->column(sizeFields[i]);
        c->footer = GridColumn::Footer::Text;
        c->footerText = QString::number(totals.sold[size_t(i)], 'g', 12);
    }
    GridColumn* total = dbg01->column("hj");
    total->footer = GridColumn::Footer::Text;
    total->footerText = QString::number(totals.soldTotal(), 'g', 12);
    dbg01->setFooterVisible(true);
    showMissing();
    // The old suggestions are dropped, since they point at items of the previous analysis. The
    // suggestion grid takes its columns from an empty suggestion table.
    suggestions.clear();
    showTable(dbg03, rsSuggest, analysis.suggestionTable({}), sizeFields);
    for (const QString& field : sizeFields + QStringList{"hj"}) {
        GridColumn* c = dbg03->column(field);
        c->footer = GridColumn::Footer::Sum;
        c->footerText = kQuantity;
    }
    dbg03->column("Spmc")->footer = GridColumn::Footer::Text;
    dbg03->column("Spmc")->footerText = "合　　计";
    dbg03->setFooterVisible(true);
    // The two supplier boxes differ by the "all" item, so criteria index 3 selects order-supplier
    // index 2, the same supplier; "all" (index 0) leaves the order supplier as it was.
    if (cbSupplier->currentIndex() > 0) cbOrderSupplier->setCurrentIndex(cbSupplier->currentIndex() - 1);
    wait.hide();
    // This message comes after the tables are filled and the wait box is hidden.
    if (!bySize) prompter().message(SizeAnalysis::kNothingBySize);
}

void TfrmCxCmfx::showMissing() {
    const QStringList sizeFields = schema::sizeSlotColumns("sl").mid(0, analysis.sizeCount());
    // The spin box value is a percent, so 25 % becomes a threshold of 0.25.
    showTable(dbg02, rsMissing, analysis.missingTable(spThreshold->value() / 100.0), sizeFields);
}

// Returns the item of the block the rsSales cursor is in, found by the Spbm of the block's first
// row. It is null with no current row, or when that code names no item, as in a category block.
const SizeItem* TfrmCxCmfx::currentItem() const {
    const int at = rsSales.position();
    if (at < 0) return nullptr;
    return analysis.item(rsSales.valueAt(at - at % kBlockRows, rsSales.fieldIndex("Spbm")).toString());
}

// The goods come from the current item or from every item on the missing list at the threshold now
// shown. With no goods the message is shown, and an empty table still replaces the old one.
void TfrmCxCmfx::suggest() {
    suggestions.clear();
    QList<const SizeItem*> goods;
    if (rbCurrent->isChecked()) {
        if (const SizeItem* item = currentItem()) goods.append(item);
    } else {
        for (const SizeAnalysis::Missing& m : analysis.missing(spThreshold->value() / 100.0)) goods.append(m.item);
    }
    if (goods.isEmpty()) {
        prompter().message(rbCurrent->isChecked() ? "请先在尺码销售页选定一种商品!" : "没有断码预警的商品!");
    }
    for (const SizeItem* item : goods) {
        // In packs the amount is multiplied by the item's scale, so 12 packs of scale 6 give a
        // total of 72 to split.
        const int total = spTotal->value() * (cbUnit->currentIndex() == 1 ? item->scale : 1);
        // Split shares the total out by the sales ratio; cover fills each size up to the chosen
        // number of days.
        suggestions.append(rbSplit->isChecked() ? analysis.split(*item, total) : analysis.cover(*item, spDays->value()));
    }
    const SizeTable table = analysis.suggestionTable(suggestions);
    rsSuggest.setRows(table.fields, table.rowCount, table.value);
}

// Only suggestions with a positive total become order lines; a supplier is required after that.
void TfrmCxCmfx::makeOrder() {
    QList<orders::OrderLine> lines;
    for (const SizeAnalysis::Suggestion& s : suggestions)
        if (s.total() > 0) lines.append({s.item->code, s.quantities});
    if (lines.isEmpty()) {
        prompter().message("没有要订购的商品，请先计算配码建议!");
        return;
    }
    const QString supplier = cbOrderSupplier->currentData().toString();
    if (supplier.isEmpty()) {
        prompter().message("请选择供货单位!");
        return;
    }
    QString number;
    try {
        number = orders::makeOrder(DocumentRules::Context::of(context()), supplier, lines);
    } catch (const DbError& e) {
        prompter().message(e.message());
        return;
    }
    // An empty number without a DbError means the order was not made.
    if (number.isEmpty()) return;  // the order rules said why
    context().dbm.config.refresh();
    // openOrder is set by the command that creates this window; without it the order is made but
    // not shown.
    if (openOrder) openOrder(number);
}

// The chart is rebuilt from scratch each time. The axes are deleted after removeAxis, since
// removing an axis gives its ownership back to the caller.
void TfrmCxCmfx::updateChart() {
    QChart* chart = chartSizes->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) chart->removeAxis(axis), delete axis;
    const int at = rsSales.position();
    // With no current row, or no sizes, the chart is left empty and untitled.
    if (at < 0 || analysis.sizeCount() == 0) {
        chart->setTitle({});
        return;
    }
    const int first = at - at % kBlockRows;
    const QString code = rsSales.valueAt(first, rsSales.fieldIndex("Spbm")).toString();
    const QString categoryCode = rsSales.valueAt(first, rsSales.fieldIndex("lbbm")).toString();
    const SizeCategory& category = analysis.category(categoryCode);
    const SizeItem* item = analysis.item(code);
    // A category block has no item, so the category's own figures are drawn and the title becomes
    // its name, or its code when it has no name, followed by "小计".
    const SizeFigures& figures = item ? item->figures : category.figures;
    chart->setTitle(item ? item->code + " " + item->name : (category.name.isEmpty() ? categoryCode : category.name) + " 小计");

    auto* sold = new QBarSet("销售");
    auto* stock = new QBarSet("库存");
    auto* curve = new QLineSeries;
    curve->setName("类别占比%");
    curve->setPen(QPen(QColor(200, 40, 40), 2));
    curve->setPointsVisible(true);
    const double categorySold = category.figures.soldTotal();
    for (size_t i = 0; i < size_t(analysis.sizeCount()); ++i) {
        *sold << figures.sold[i];
        *stock << figures.stock[i];
        // The curve shows each size's share of the category's sales in percent; when sizes::share
        // gives no value, for example for a category that sold nothing, 0 is drawn.
        curve->append(qreal(i), sizes::share(category.figures.sold[i], categorySold).value_or(0) * 100);
    }
    auto* bars = new QBarSeries;
    bars->append(sold);
    bars->append(stock);
    chart->addSeries(bars);
    chart->addSeries(curve);
    auto* sizesAxis = new QBarCategoryAxis;
    sizesAxis->append(analysis.labels());
    chart->addAxis(sizesAxis, Qt::AlignBottom);
    bars->attachAxis(sizesAxis);
    curve->attachAxis(sizesAxis);
    auto* quantities = new QValueAxis;
    quantities->setLabelFormat("%d");
    quantities->setTitleText("数量");
    chart->addAxis(quantities, Qt::AlignLeft);
    bars->attachAxis(quantities);
    quantities->applyNiceNumbers();
    double most = 0;
    for (const QPointF& p : curve->points()) most = std::max(most, p.y());
    auto* percents = new QValueAxis;
    // The percent axis ends at the next multiple of ten above the highest point, capped at 100: a
    // peak of 34 gives ceil(4.4) * 10 = 50.
    percents->setRange(0, std::min(100.0, std::ceil(most / 10 + 1) * 10));
    percents->setLabelFormat("%d%%");
    percents->setTitleText("类别占比");
    chart->addAxis(percents, Qt::AlignRight);
    curve->attachAxis(percents);
}

QImage TfrmCxCmfx::chartImage() const {
    // As drawn on the screen, at twice its resolution for the paper; a chart
    // never shown yet (another page is on screen) at a size of its own.
    QSize size = chartSizes->size();
    if (size.width() < 400 || size.height() < 200) size = QSize(900, 320);
    QImage image(size * 2, QImage::Format_ARGB32);
    // With a device pixel ratio of 2 the painter works in the logical size while the image holds
    // twice as many pixels.
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    chartSizes->render(&painter, QRectF(QPointF(0, 0), size), chartSizes->rect());
    return image;
}

void TfrmCxCmfx::saveChart() {
    const std::optional<Prompter::FileChoice> file = prompter().chooseSaveFile({"PNG 图片 (*.png)"}, "尺码分析.png");
    if (!file) return;
    QString path = file->path;
    // The suffix is added only when missing, in any letter case, so "a.PNG" is kept as it is.
    if (!path.endsWith(".png", Qt::CaseInsensitive)) path += ".png";
    if (!chartImage().save(path, "PNG")) prompter().message("图表不能保存到文件: " + path);
}

ListWindow::GridPrint TfrmCxCmfx::gridPrint() const {
    // All three tabs share the same page layout, with the ANAME config value in the left footer.
    const GridPrintSettings layout{{}, "单位名称:" + context().dbm.config.value("ANAME").toString(), "", kPrintFooterRight,
                                   false};
    // Missing and Suggestion are tab indexes in the order the tabs were added; any other index,
    // the sales tab, prints dbg01 with the chart.
    switch (pages->currentIndex()) {
    case Missing: return {dbg02, kMissingTitle, layout};
    case Suggestion: return {dbg03, kSuggestionTitle, layout};
    default: {
        GridPrint job{dbg01, kSalesTitle, layout};
        job.layout.picture = chartImage();  // the current item's chart under the table
        return job;
    }
    }
}
