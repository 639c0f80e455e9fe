#include "stockdocs/forms/usprkdcx.h"

#include "stockdocs/forms/uhzrkd.h"
#include "stockdocs/forms/upickrkd.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"

namespace {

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
    if (withPackage) columns.append({"BzLx", "包装类型", 60});
    columns += QList<DocumentBrowser::LineColumn>{{"GGDW", "单位与规格", 80},
                                                 {"SL", "数量", 60, true, kQuantity, kQuantity, true},
                                                 {"DJ", "单价", 70, true, kMoney},
                                                 {"JE", "金额", 90, true, kMoney, kMoney, true}};
    return columns;
}

// The find dialog and the summary of a kind, each shown modally.
template <typename Finder>
void showFinder(RowSet& headers, Prompter& prompter, QWidget* parent) {
    Finder finder(headers, prompter, parent);
    finder.exec();
}
template <typename Summary>
void showSummary(const AppContext& context, QWidget* parent) {
    Summary summary(context, parent);
    summary.exec();
}

}  // namespace

Tfrmsprkdcx::Tfrmsprkdcx(const AppContext& context, QWidget* parent)
    : DocumentBrowser(context,
                      {"frmsprkdcx", "商品入库单数据查询....", "ASPRKD", "ASPRKD#PX", "asprkdd", "AGYS", "rfkhmc",
                       {{"入库日期", "RQ", 0, 0},
                        {"入库单号码", "DJHM", 0, 1},
                        {"发票号", "FPHM", 0, 2},
                        {"供货单位编码", "KHBM", 1, 0},
                        {"单位名称", "rfkhmc", 1, 1, 2},
                        {"摘要", "NOTE", 2, 0, 2},
                        {"采购", "RYCG", 3, 0},
                        {"会计", "RYKJ", 3, 1},
                        {"保管", "RYBG", 3, 2},
                        {"记帐", "RYJZ", 4, 0},
                        {"制单", "RYZD", 4, 1}},
                       goodsColumns("合　计", true) +
                           QList<LineColumn>{{"jldw", "基本单位|单位", 50},
                                             {"JBSL", "基本单位|数量", 60, true, kQuantity, kQuantity, true},
                                             {"zyxx", "zyxx", 80, false}},
                       showFinder<Tfrmpickrkd>, showSummary<Tfrmhzrkd>, &stockin::kind()},
                      parent) {}

Tfrmspckdcx::Tfrmspckdcx(const AppContext& context, QWidget* parent)
    : DocumentBrowser(context,
                      {"frmspckdcx", "商品出库单数据查询....", "ASPCKD", "DJHM", "ASPCKDD", "ABMK", "KHMC",
                       {{"出库日期", "RQ", 0, 0},
                        {"出库单号码", "DJHM", 0, 1},
                        {"销售方式", "SKFS", 0, 2},
                        {"单位编码", "KHBM", 1, 0},
                        {"单位名称", "KHMC", 1, 1, 2},
                        {"摘要", "NOTE", 2, 0, 2},
                        {"会计", "RYKJ", 3, 0},
                        {"发货", "RYBG", 3, 1},
                        {"记帐", "RYJZ", 4, 0},
                        {"制单", "RYZD", 4, 1}},
                       goodsColumns("合　　计", false) + QList<LineColumn>{{"Bzlx", "Bzlx", 60, false},
                                                                           {"zyxx", "zyxx", 80, false},
                                                                           {"jldw", "jldw", 50, false},
                                                                           {"jbsl", "jbsl", 60, false, kQuantity}},
                       showFinder<Tfrmpickckd>, showSummary<Tfrmhzckd>, &stockout::kind()},
                      parent) {}
