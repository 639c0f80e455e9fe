// The synthetic book the benchmark measures and the tests that need a
// sizeable book build on.
#pragma once

#include "database/database.h"

struct DocumentKind;

// The synthetic book's sizes.
struct BenchSizes {
    int goods = 100000;
    int customers = 5000;
    int suppliers = 1000;
    int lines = 200000;        // posted stock-in and stock-out lines together
    int ledgerRows = 1000000;  // goods-ledger rows: the lines' own and earlier month totals
};

namespace syntheticbook {

QString goodsCode(int i);
QString supplierCode(int i);
QString customerCode(int i);

constexpr int kLinesPerDocument = 10;
// Stock-in documents in the book, and as many stock-out documents.
int stockDocuments(const BenchSizes& sizes);

// Builds the book into an empty one just created: categories, goods,
// suppliers and customers; posted stock-in and stock-out documents of ten
// lines spread over 2026, with receipts and payments, each with the ledger
// rows its posting writes and the goods' and parties' balances following
// them; and month totals in the goods ledger up to the number of
// goods-ledger rows asked for. A book the audit finds consistent, built in
// one transaction of prepared inserts.
void build(Database& db, const BenchSizes& sizes);

// `count` unposted documents of `kind` of a hundred lines each, numbered
// from `first` on (after the book's own), dated 2026-12-20, their goods
// spread over the book's `goods`.
void addUnposted(Database& db, const DocumentKind& kind, int first, int count, int goods);

}  // namespace syntheticbook
