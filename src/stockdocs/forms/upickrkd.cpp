/*
 * Both find dialogs are DocumentFindDialogs over the header cursor they are given, searching by
 * DJHM. The stock-in dialog shows the supplier code KHBM, while the stock-out dialog shows the
 * customer name KHMC.
 */
#include "stockdocs/forms/upickrkd.h"

Tfrmpickrkd::Tfrmpickrkd(RowSet& headers, Prompter& prompter, QWidget* parent)
    : DocumentFindDialog({"frmpickrkd", "请选择入库单", "指定入库单号码:", "请选择入库单[&1]",
                          {"BZW", "DJHM", "KHBM", "NOTE", "Je"}},
                         headers, "DJHM", prompter, parent) {}

Tfrmpickckd::Tfrmpickckd(RowSet& headers, Prompter& prompter, QWidget* parent)
    : DocumentFindDialog({"frmpickckd", "请选择出库单", "指定出库单号码:", "请选择出库单[&1]",
                          {"BZW", "DJHM", "KHMC", "NOTE", "Je"}},
                         headers, "DJHM", prompter, parent) {}
