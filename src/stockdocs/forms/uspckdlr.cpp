/*
 * The stock-out entry window is a DocumentWindow over the stock-out kind, with header boxes laid
 * out by stockOutHeader and the way of sale chosen from a combo box. Its line grid holds goods,
 * sizes, quantity, price and amount. StockOutRules, set once the layout is finished, supplies the
 * defaults and checks. The window itself only keeps the customer-name box's read-only state in
 * step with customerNameTyped. Picking a party opens the customer picker over dbkhk, and finding a
 * document opens Tfrmpickckd over dbm.
 */
#include "stockdocs/forms/uspckdlr.h"

#include "dataaware/fieldeditors.h"
#include "grid/forms/datagrid.h"
#include "masterdata/forms/picklists.h"
#include "shell/session.h"
#include "stockdocs/forms/upickrkd.h"
#include "stockdocs/stockout.h"

// The layout is built on the first call and the same object is returned after that. The entry
// window and the history browser share it.
const HeaderLayout& stockOutHeader() {
    static const HeaderLayout layout{{"出库日期", "RQ", 0, 0},
                                     {"出库单号码", "DJHM", 0, 1},
                                     {"销售方式", "SKFS", 0, 2},
                                     {"单位编码", "KHBM", 1, 0},
                                     {"单位名称", "KHMC", 1, 1, 2},
                                     {"摘要", "NOTE", 2, 0, 2},
                                     {"会计", "RYKJ", 3, 0},
                                     {"发货", "RYBG", 3, 1},
                                     {"记帐", "RYJZ", 4, 0, 1, false},
                                     {"制单", "RYZD", 4, 1, 1, false}};
    return layout;
}

Tfrmspckdlr::Tfrmspckdlr(const AppContext& context, QWidget* parent)
    : DocumentWindow(context, stockout::kind(),
                     {"商品出库单[&1]", "出库单明细[&2]", "打印出库单[F8]", "商品出库单打印", "请选择出库单",
                      "frmspckdlr", true},
                     parent) {
    setObjectName("frmspckdlr");
    setWindowTitle("商品出库单数据录入....");
    // The cursors are opened first, and display formats are then set on their fields.
    openCursors();
    dbm.field("RQ").displayFormat = "yyyy-mm-dd";
    dbm.field("Je").displayFormat = kMoney;

    SKFS = new FieldComboBox(dbm, "SKFS", stockout::kWaysOfSale);
    // The combo box is handed in for SKFS, so that field gets it instead of a plain box.
    addHeaderBoxes(stockOutHeader(), {{"SKFS", SKFS}});
    headerBox("DJHM")->setReadOnly(true);
    makePartyBox(headerBox("KHBM"));
    choosesParty(headerBox("KHMC"));

    addGoodsColumns("合　　计");
    dbg01->addColumn("GGDW", "单位与规格", 80).readOnly = true;
    addSizeColumns();
    addTotalColumn("SL", "数量", 60, kQuantity);
    // The price is the goods' retail or wholesale price unless the shop lets it be changed.
    GridColumn& price = dbg01->addColumn("DJ", "单价", 70);
    price.displayFormat = kMoney;
    // When the price column is read-only, DJ holds what StockOutRules::goodsEntered sets: the
    // goods' Xsdj for the first way of sale (retail), otherwise Pfdj, or 0 if that price is null.
    price.readOnly = !context.session.settings.salesPriceRule;
    addTotalColumn("JE", "金额", 90, kMoney).readOnly = true;
    dbd.field("JBSL").displayFormat = kQuantity;
    dbd.field("SL").displayFormat = kQuantity;

    finishLayout(headerBox("RYBG"), SKFS);
    // The rules are set before followCustomer, because its update reaches them through rules().
    setRules(std::make_unique<StockOutRules>(rulesContext(), dbm, dbd, dbspk, dbkhk));
    followCustomer();
    resize(1100, 620);  // the price and amount in view beside eight sizes
}

// The name box is typed for the walk-in customer only.
void Tfrmspckdlr::followCustomer() {
    // The read-only state is recomputed on a reset, on a move to another header and on a row
    // change, and once here for the header already current.
    auto update = [this] {
        headerBox("KHMC")->setReadOnly(!static_cast<StockOutRules&>(rules()).customerNameTyped());
    };
    connect(&dbm, &RowSet::reset, this, update);
    connect(&dbm, &RowSet::currentChanged, this, update);
    connect(&dbm, &RowSet::rowChanged, this, update);
    update();
}

// Returns whether the user accepted the customer picker opened over dbkhk.
bool Tfrmspckdlr::pickParty() {
    TfrmpickKh picker(dbkhk, context_.prompter, {.navigator = true}, this);
    return picker.exec() == QDialog::Accepted;
}

void Tfrmspckdlr::showFindDialog() {
    Tfrmpickckd finder(dbm, context_.prompter, this);
    finder.exec();
}
