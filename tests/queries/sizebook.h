// A small book for the size analysis: six sizes 36..41 in use; category 01
// 运动鞋 with its sub-category 0101 跑步鞋, and 02 服装; March 2026's sales,
// returns, receipts and month-end rows written as the postings write them.
//   XZ001 (01)   sold 1/2/4/3/2/0, stock 3/0/5/-2/4/0, last stock-in from G1
//   XZ002 (01)   no sales, stock 0/2/2/2/2/0
//   XZ003 (0101) sold 0/4/8/8/4/0, stock 5 in every size, last stock-in from G2
//   FZ001 (02)   neither sales nor stock
#pragma once

#include "database/database.h"

namespace sizebook {

inline void movement(Database& db, const QString& table, const QString& code, const QString& number,
                     const QString& date, const QList<double>& s) {
    db.exec(QString("insert into %1 (Spbm, Djhm, Rq, slA, slB, slC, slD, slE, slF) values (:c, :n, :d, :a, :b, :cc, :dd, :e, :f)")
                .arg(table),
            {{"c", code}, {"n", number.isEmpty() ? QVariant() : QVariant(number)}, {"d", date + " 00:00:00"},
             {"a", s[0]}, {"b", s[1]}, {"cc", s[2]}, {"dd", s[3]}, {"e", s[4]}, {"f", s[5]}});
}

inline void goods(Database& db, const QString& code, const QString& category, const QList<double>& stock,
                  const QString& lastSale) {
    double total = 0;
    for (double s : stock) total += s;
    db.exec("insert into ASPKM (Spbm, Spmc, Splb, Jldw, hzdw, Scale, Kcsl, lastckrq, kcslA, kcslB, kcslC, kcslD, kcslE, kcslF) "
            "values (:c, :c, :lb, '双', '箱', 12, :k, :d, :a, :b, :cc, :dd, :e, :f)",
            {{"c", code}, {"lb", category}, {"k", total},
             {"d", lastSale.isEmpty() ? QVariant() : QVariant(lastSale + " 00:00:00")},
             {"a", stock[0]}, {"b", stock[1]}, {"cc", stock[2]}, {"dd", stock[3]}, {"e", stock[4]}, {"f", stock[5]}});
}

inline void fill(Database& db) {
    db.exec("update System set SLY = 6, SA = '36', SB = '37', SC = '38', SD = '39', SE = '40', SF = '41', "
            "LastOrder = 7, ANAME = '示例体育用品商店'");
    db.exec("insert into ASPLB (Bm, Mc) values ('01', '运动鞋'), ('0101', '跑步鞋'), ('02', '服装')");
    goods(db, "XZ001", "01", {3, 0, 5, -2, 4, 0}, "2026-03-20");
    goods(db, "XZ002", "01", {0, 2, 2, 2, 2, 0}, {});
    goods(db, "XZ003", "0101", {5, 5, 5, 5, 5, 5}, "2026-03-30");
    goods(db, "FZ001", "02", {0, 0, 0, 0, 0, 0}, {});
    // XZ001 sold 1, 2, 4, 3, 2 in March: two sales and a return.
    movement(db, "AXSLSZ", "XZ001", "C000000001", "2026-03-02", {1, 2, 2, 1, 1, 0});
    movement(db, "AXSLSZ", "XZ001", "C000000002", "2026-03-20", {1, 0, 2, 2, 1, 0});
    movement(db, "AXSLSZ", "XZ001", "C000000003", "2026-03-21", {-1, 0, 0, 0, 0, 0});
    movement(db, "AXSLSZ", "XZ001", "C000000009", "2026-02-27", {9, 9, 9, 9, 9, 9});  // before the range
    movement(db, "AXSLSZ", "XZ001", {}, "2026-03-31", {50, 50, 50, 50, 50, 50});      // month-end's total row
    movement(db, "AXSLSZ", "XZ003", "C000000004", "2026-03-30", {0, 4, 8, 8, 4, 0});
    // Receipts: the goods ledger's stock-in rows only.
    movement(db, "ASPMXZM", "XZ001", "R000000001", "2026-03-01", {2, 2, 2, 2, 2, 0});
    movement(db, "ASPMXZM", "XZ001", "C000000001", "2026-03-02", {1, 2, 2, 1, 1, 0});
    movement(db, "ASPMXZM", "XZ001", "R000000002", "2026-03-10", {1, 0, 0, 0, 0, 0});
    movement(db, "ASPMXZM", "XZ003", "R000000003", "2026-03-12", {5, 9, 13, 13, 9, 5});
    // R2 came from G1 and its document is kept; R3's was cleared away and
    // only the supplier ledger tells it came from G2 (a payment of G1 has the same number).
    db.exec("insert into ASPRKD (DJHM, RQ, KHBM, Je, BZW) values "
            "('000000001', '2026-03-01', 'G2', 100, '3'), ('000000002', '2026-03-10', 'G1', 50, '3')");
    db.exec("insert into AGYMXZ (Dwbh, Djhm, Rq, Zyxx, Jfje, Dfje, Jyje) values "
            "('G2', '000000003', '2026-03-12', '进货', 900, 0, 900), ('G1', '000000003', '2026-03-15', '付款', 0, 50, 0)");
    db.exec("insert into AGYS (Bm, Mc, ncye, jyje) values ('G1', '华南鞋业', 0, 0), ('G2', '东方鞋厂', 0, 0)");
}

}  // namespace sizebook
