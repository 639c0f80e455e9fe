// Purchase orders (AOrders, AOrdersD): goods ordered from a supplier by
// package and size. Kept and printed, never posted: no stock, account or
// ledger moves.
#pragma once

#include "documents/documentkind.h"
#include "documents/documentrules.h"

namespace orders {

// Counter LastOrder, suppliers, reporder.frf; no posting.
const DocumentKind& kind();
// The lines' size slots A to P: A0..A9, AA..AF.
QStringList sizeColumns();

// One line of an order made without the window: the goods and its base
// units per size slot (slot A first), ordered singly (BzLx 1).
struct OrderLine {
    QString goods;
    QList<int> sizes;
};
// Makes and saves an order for the supplier through the order window's own
// rules, all in one transaction: numbered from LastOrder, the ordering
// company from System, the lines checked as typed lines are. Returns the
// order's number; empty when a rule refused (it told the prompter why), and
// then nothing is written.
QString makeOrder(const DocumentRules::Context& context, const QString& supplier, const QList<OrderLine>& lines);

}  // namespace orders

// The order window's rules: the document rules worded for 定单, the ordering
// company copied from System into a new order, and lines that carry
// quantities only (no size check, no amount).
class OrderRules : public DocumentRules {
public:
    OrderRules(const Context& context, RowSet& header, RowSet& lines, RowSet& goods, RowSet& suppliers);

protected:
    QString missingPartyMessage() const override { return "不存在的供应商代码!"; }
    void newHeaderDefaults() override;
    bool checkLine() override;
    QStringList sizeColumns() const override { return orders::sizeColumns(); }
};
