/*
 * Defines the purchase order's DocumentKind, which has no posting or refusal hooks, and the
 * sixteen size-slot column names it shares with the window. Its rules fill a new order's company
 * fields from the book's config row. makeOrder builds an order outside the window: it opens
 * cursors limited to the given goods and supplier, installs OrderRules over them, and appends the
 * header and lines inside one transaction.
 */
#include "moneydocs/orders.h"

#include "database/database.h"
#include "database/rowset.h"
#include "database/schema.h"

namespace orders {

const DocumentKind& kind() {
    static const DocumentKind kind{
        .code = "order",
        .headerTable = "AOrders",
        .lineTable = "AOrdersD",
        .numberField = "DJHM",
        .counter = "LastOrder",
        .partyTable = "AGYS",
        .partyField = "KHBM",
        .partyWord = "供应商",
        .ledgerPrefix = {},
        .templateFile = "reporder.frf",
        .stockDirection = 0,
        .post = {},
        .refuse = {},
        .headerCaptions = {{"DJHM", "定单号码"}, {"KHBM", "供货单位"}, {"NOTE", "摘要"}, {"BZW", "标志"}, {"Je", "金额"}},
        .documentWord = "定单",
    };
    return kind;
}

QStringList sizeColumns() {
    QStringList columns;
    // The QByteArray holds the sixteen characters without the terminator, which gives A0..A9 and
    // then AA..AF.
    for (const char slot : QByteArray("0123456789ABCDEF")) columns.append(QString("A") + QChar(slot));
    return columns;
}

QString makeOrder(const DocumentRules::Context& context, const QString& supplier, const QList<OrderLine>& lines) {
    Database& db = context.db;
    RowSet header(db), orderLines(db), goods(db), suppliers(db);
    // Only the goods and the supplier the order names are looked up.
    QStringList codes;
    // One named parameter per line, g0, g1 and so on, so the IN list holds only the goods named. A
    // repeated goods code simply appears twice in the list.
    for (int i = 0; i < lines.size(); ++i) {
        codes.append(QString(":g%1").arg(i));
        goods.setParam(QString("g%1").arg(i), lines[i].goods);
    }
    // With no lines, "1 = 0" opens the goods cursor empty rather than building an empty IN list.
    goods.setTable("ASPKM", "Spbm", codes.isEmpty() ? "1 = 0" : "Spbm in (" + codes.join(", ") + ")");
    suppliers.setTable("AGYS", "Bm", "Bm = :s");
    suppliers.setParam("s", supplier);
    // "1 = 0" opens the header cursor with no rows, so the append below is its only row.
    header.setTable("AOrders", "ASPRKD#PX", "1 = 0");  // only the new order
    orderLines.setTable("AOrdersD", "DJHM", "DJHM = :DJHM");
    orderLines.setMaster(&header, {"DJHM"});
    // install() comes before the cursors open, so defaults, numbering and line checks act on these
    // appends as they do in the window.
    OrderRules rules(context, header, orderLines, goods, suppliers);
    rules.install();
    for (RowSet* set : {&goods, &suppliers, &header, &orderLines}) set->open();

    Database::Transaction unit(db);
    // Each failure returns before commit(), so the unit is never committed.
    if (!header.append()) return {};
    header.setValue("KHBM", supplier);
    if (!header.post()) return {};
    // The number is read only after post() has succeeded.
    const QString number = header.value("DJHM").toString();
    const QStringList slotColumns = sizeColumns();
    for (const OrderLine& line : lines) {
        if (!orderLines.append()) return {};
        if (!orderLines.setValue("Spbm", line.goods)) return {};
        int total = 0;
        // Slots past 16 are ignored. Example: sizes {2,3,0,1} set A0..A3 to 2, 3, 0 and 1, and SL
        // to 6.
        for (int i = 0; i < line.sizes.size() && i < slotColumns.size(); ++i) {
            orderLines.setValue(slotColumns[i], line.sizes[i]);
            total += line.sizes[i];
        }
        orderLines.setValue("BzLx", 1);
        orderLines.setValue("SL", total);
        if (!orderLines.post()) return {};
    }
    unit.commit();
    return number;
}

}  // namespace orders

OrderRules::OrderRules(const Context& context, RowSet& header, RowSet& lines, RowSet& goods, RowSet& suppliers)
    : DocumentRules(orders::kind(), context, header, &lines, goods, suppliers) {
    texts_.duplicateNumber = "关键字(定单号码)不能重复!";
    texts_.cannotSave = "定单不能保存！";
    texts_.deleteLinesFirst = "要删除单据应首先删除此定单所有分录!";
    texts_.deleteQuestion = "是否要删除当前定单?";
    texts_.deleteLineQuestion = "是否还要删除定单分录？";
}

void OrderRules::newHeaderDefaults() {
    // The ordering company as the book knows it; each order may change it.
    const RowSet& system = context_.config;
    // Each pair maps an AOrders field to its column in the config row. The text goes through
    // schema::fitText for that AOrders field before it is stored.
    for (const auto& [field, source] : QList<QPair<const char*, const char*>>{{"DWMC", "ANAME"},
                                                                             {"LXRY", "LXRY"},
                                                                             {"ADDR", "ADDRESS"},
                                                                             {"TELNO", "TELNO"},
                                                                             {"FAXNO", "FAXNO"},
                                                                             {"YZBM", "ZIPCODE"}})
        header_.setValue(field, schema::fitText("AOrders", field, system.value(source).toString()));
}

// Refuses a line whose goods are unknown. Otherwise it fills the empty size slots and accepts the
// line, with no size or amount check.
bool OrderRules::checkLine() {
    if (!lineGoodsKnown()) return false;
    fillEmptySlots();
    return true;
}
