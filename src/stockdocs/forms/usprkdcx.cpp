/*
 * The two history browsers configure DocumentBrowser with the header layout of the matching entry
 * window, the line columns, the finder and the summary dialog. The helpers in the anonymous
 * namespace build the shared goods columns and the header captioning for both browsers. Stock-in
 * lines add the package type, the base unit and the base quantity, and the supplier's name comes
 * from the rfkhmc lookup. Stock-out lines add columns titled by their field names, and the
 * customer name is read from the header itself.
 */
#include "stockdocs/forms/usprkdcx.h"

#include "documents/documentrules.h"
#include "stockdocs/forms/uhzrkd.h"
#include "stockdocs/forms/upickrkd.h"
#include "stockdocs/forms/uspckdlr.h"
#include "stockdocs/forms/usprkdlr.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"

namespace {

// These are the same formats the browser base class defines, for use by the free helpers below.
constexpr const char* kQuantity = DocumentBrowser::kQuantity;
constexpr const char* kMoney = DocumentBrowser::kMoney;

// The goods columns both kinds' lines begin with; the stock-in lines show
// the package size before the unit.
QList<DocumentBrowser::LineColumn> goodsColumns(const char* totalText, bool withPackage) {
    QList<DocumentBrowser::LineColumn> columns{{"FLBH", "序号", 40},
                                               {"Spbm", "编码", 90},
                                               {"spmc", "商品名称", 130, true, "", totalText},
                                               {"artno", "货号", 80},
                                               {"ggxh", "规格型号", 80}};
    // The package column goes between ggxh and GGDW, the same place the stock-in entry grid puts
    // BzLx.
    if (withPackage) columns.append({"BzLx", "包装类型", 60});
    columns += QList<DocumentBrowser::LineColumn>{{"GGDW", "单位与规格", 80},
                                                 {"SL", "数量", 60, true, kQuantity, kQuantity, true},
                                                 {"DJ", "单价", 70, true, kMoney},
                                                 {"JE", "金额", 90, true, kMoney, kMoney, true}};
    return columns;
}

// The headers titled as the entry window titles them, dates and amounts shown as there.
std::function<void(RowSet&)> captionStockHeaders(const DocumentKind& kind) {
    // The kind is captured by reference. Both callers pass the static objects returned by
    // stockin::kind() and stockout::kind(), which outlive every browser.
    return [&kind](RowSet& headers) {
        captionHeaderFields(headers, kind);
        // These are the same RQ and Je formats the entry windows set on their header cursor.
        headers.field("RQ").displayFormat = "yyyy-mm-dd";
        headers.field("Je").displayFormat = kMoney;
    };
}

}  // namespace

// Headers are ordered by ASPRKD#PX. rfkhmc is the lookup the stock-in entry window adds to its
// header, giving the supplier name from KHBM.
Tfrmsprkdcx::Tfrmsprkdcx(const AppContext& context, QWidget* parent)
    : DocumentBrowser(context,
                      {.objectName = "frmsprkdcx",
                       .caption = "商品入库单数据查询....",
                       .document = stockin::kind(),
                       .headerOrder = "ASPRKD#PX",
                       .headerGroup = "",
                       .boxes = stockInHeader(),
                       .enterMoves = {},
                       .lines = goodsColumns("合　计", true) +
                                QList<LineColumn>{{"jldw", "基本单位|单位", 50},
                                                  {"JBSL", "基本单位|数量", 60, true, kQuantity, kQuantity, true},
                                                  {"zyxx", "zyxx", 80, false}},
                       .partyNameLookup = "rfkhmc",
                       .captionHeaders = captionStockHeaders(stockin::kind()),
                       .find = showFinder<Tfrmpickrkd>,
                       .summary = showSummary<Tfrmhzrkd>,
                       .size = {900, 560}},
                      parent) {}

// Headers are ordered by DJHM. The four extra line columns are titled with their own field names.
Tfrmspckdcx::Tfrmspckdcx(const AppContext& context, QWidget* parent)
    : DocumentBrowser(context,
                      {.objectName = "frmspckdcx",
                       .caption = "商品出库单数据查询....",
                       .document = stockout::kind(),
                       .headerOrder = "DJHM",
                       .headerGroup = "",
                       .boxes = stockOutHeader(),
                       .enterMoves = {},
                       .lines = goodsColumns("合　　计", false) + QList<LineColumn>{{"Bzlx", "Bzlx", 60, false},
                                                                                    {"zyxx", "zyxx", 80, false},
                                                                                    {"jldw", "jldw", 50, false},
                                                                                    {"jbsl", "jbsl", 60, false, kQuantity}},
                       .partyNameLookup = nullptr,  // the customer's name is stored on the document
                       .captionHeaders = captionStockHeaders(stockout::kind()),
                       .find = showFinder<Tfrmpickckd>,
                       .summary = showSummary<Tfrmhzckd>,
                       .size = {900, 560}},
                      parent) {}
