/*
 * The stock-in entry window is a DocumentWindow over the stock-in kind, with header boxes laid out
 * by stockInHeader, a line grid of goods, package, quantity, price, sizes and base units, and
 * StockInRules. The supplier name is a lookup field on the header cursor. Picking a party opens
 * the supplier picker over dbkhk, and finding a document opens Tfrmpickrkd over dbm.
 */
#include "stockdocs/forms/usprkdlr.h"

#include "dataaware/fieldeditors.h"
#include "grid/forms/datagrid.h"
#include "masterdata/forms/picklists.h"
#include "stockdocs/forms/upickrkd.h"
#include "stockdocs/stockin.h"

// Built on the first call and shared with the history browser. rfkhmc here is the lookup field
// added in the entry window's constructor, not a stored column.
const HeaderLayout& stockInHeader() {
    static const HeaderLayout layout{{"入库日期", "RQ", 0, 0},
                                     {"入库单号码", "DJHM", 0, 1},
                                     {"发票号", "FPHM", 0, 2},
                                     {"供货单位编码", "KHBM", 1, 0},
                                     {"单位名称", "rfkhmc", 1, 1, 2},
                                     {"摘要", "NOTE", 2, 0, 2},
                                     {"采购", "RYCG", 3, 0},
                                     {"会计", "RYKJ", 3, 1},
                                     {"保管", "RYBG", 3, 2},
                                     {"记帐", "RYJZ", 4, 0, 1, false},
                                     {"制单", "RYZD", 4, 1, 1, false}};
    return layout;
}

Tfrmsprkdlr::Tfrmsprkdlr(const AppContext& context, QWidget* parent)
    : DocumentWindow(context, stockin::kind(),
                     {"商品入库单[&1]", "入库单明细[&2]", "打印入库单[F8]", "入库单打印", "请选择入库单", "frmsprkdlr"},
                     parent) {
    setObjectName("frmsprkdlr");
    setWindowTitle("商品入库单数据录入....");
    // rfkhmc shows the Mc of the dbkhk row whose Bm equals the header's KHBM. It is added before
    // openCursors, and stockInHeader and the browser's partyNameLookup both name it.
    dbm.addLookupField("rfkhmc", "KHBM", &dbkhk, "Bm", "Mc");
    openCursors();
    dbm.field("RQ").displayFormat = "yyyy-mm-dd";
    dbm.field("Je").displayFormat = kMoney;

    addHeaderBoxes(stockInHeader());
    headerBox("DJHM")->setReadOnly(true);
    makePartyBox(headerBox("KHBM"));
    // The name box is read-only because rfkhmc follows KHBM through the lookup.
    FieldEdit* name = headerBox("rfkhmc");
    name->setReadOnly(true);
    choosesParty(name);
    // The NOTE box is registered here. StockInRules::noteEntered writes a default note into an
    // empty NOTE.
    setNoteBox(headerBox("NOTE"));

    addGoodsColumns("合　计");
    dbg01->addColumn("BzLx", "包装类型", 60);
    dbg01->addColumn("GGDW", "单位与规格", 80).readOnly = true;
    addTotalColumn("SL", "数量", 60, kQuantity);
    dbg01->addColumn("DJ", "单价", 70).displayFormat = kMoney;
    addTotalColumn("JE", "金额", 90, kMoney).readOnly = true;
    // The size columns come after the amount here, whereas the stock-out window puts them before
    // the quantity.
    addSizeColumns();
    dbg01->addColumn("jldw", "基本单位|单位", 50).readOnly = true;
    addTotalColumn("JBSL", "基本单位|数量", 60, kQuantity).readOnly = true;
    dbd.field("JBSL").displayFormat = kQuantity;
    dbd.field("SL").displayFormat = kQuantity;

    finishLayout(headerBox("RYBG"), headerBox("FPHM"));
    setRules(std::make_unique<StockInRules>(rulesContext(), dbm, dbd, dbspk, dbkhk));
    resize(1000, 620);
}

bool Tfrmsprkdlr::pickParty() {
    Tfrmpickgy picker(dbkhk, context_.prompter, {.navigator = true}, this);
    return picker.exec() == QDialog::Accepted;
}

void Tfrmsprkdlr::showFindDialog() {
    Tfrmpickrkd finder(dbm, context_.prompter, this);
    finder.exec();
}
