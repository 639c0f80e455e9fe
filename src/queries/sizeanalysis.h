// SizeAnalysis: what sells in which size. The sales and receipts of a date
// range and the stock now, by size slot, per goods item and per category;
// the goods that ran out of sizes that sell (断码); and the assortment of the
// next order, split along the sales curve or brought up to cover some days.
// Read by one grouped statement per source, whatever the number of goods.
#pragma once

#include "database/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <span>

#include <optional>

namespace queries {

struct SizeCriteria {
    QDate from = {}, to = {};  // the sales and receipts counted, both days included
    QString category = {};     // a category code; its sub-categories (codes that begin with it) too
    QString goods = {};        // one goods item by code: listed even without sales or stock
    QString supplier = {};     // only goods whose last stock-in came from this supplier
    QDate asOf = {};           // "today" for the days since an item's last sale
};

// What one goods item or one category sold and received in the range and
// holds now, one number per size in use: views into the flat arrays of
// numbers the analysis keeps, valid as long as any copy of it holding that
// run (or a table made from it) is alive.
struct SizeFigures {
    std::span<const double> sold, received, stock;
    double soldTotal() const;
    double receivedTotal() const;
    double stockTotal() const;
};

struct SizeItem {
    QString code, name, artNo, colour, category;  // category: the goods' own code
    int scale = 1;        // base units per package
    double stock = 0;     // Kcsl
    QDate lastSale;       // the last posted stock-out, ever
    SizeFigures figures;
};

struct SizeCategory {
    QString code, name;
    SizeFigures figures;  // every goods item of the category, listed or not
};

// A table as the window shows it and the tool prints it: field names, their
// titles ("尺码|36" over a size), and its rows, each value made when it is
// asked for (a whole book's sales table has half a million rows; they are
// never all made at once). A table keeps what it reads alive.
struct SizeTable {
    QStringList fields, titles;
    int rowCount = 0;
    std::function<QVariant(int row, int column)> value;
    int column(const QString& field) const { return int(fields.indexOf(field)); }
    QVariantList row(int row) const;
};

// The arithmetic on its own.
namespace sizes {
// sold ÷ (sold + stock); stock below zero is a booking to be mended, not
// goods on the shelf, and counts as none. Nothing when there is nothing to divide.
std::optional<double> sellThrough(double sold, double stock);
// part ÷ whole; nothing when the whole is not above zero.
std::optional<double> share(double part, double whole);
// `total` split in proportion to the weights (those below zero count as
// none), the rounding by largest remainder so the parts add up to the total
// exactly; ties go to the larger weight, then to the earlier size. Without
// any weight the total is split evenly.
QList<int> splitByCurve(int total, const QList<double>& weights);
// Each size brought up to `days` days of its sales rate over `rangeDays`,
// less its stock (below zero counting as none); never below zero.
QList<int> cover(const QList<double>& sold, const QList<double>& stock, int rangeDays, int days);
// "40.0%", or empty for nothing.
QString percent(const std::optional<double>& ratio);
}  // namespace sizes

class SizeAnalysis {
public:
    // An item that sold fewer than this many base units in the range has its
    // order split along its category's curve instead of its own.
    static constexpr double kFewSales = 20;
    static constexpr double kDefaultThreshold = 0.10;
    inline static const QString kNothingBySize = "系统只使用一个尺码，没有可按尺码分析的内容。";

    explicit SizeAnalysis(Database& db);

    // Reads the book for the criteria; throws DbError when the book fails.
    // Tables made from an earlier run stay as they were.
    void run(const SizeCriteria& criteria);

    // The statements a run reads the book with, for `sizeCount` sizes in use:
    // the goods with their stock by size, then the sales and the receipts
    // per goods item. A category (or one item's) is read through the goods'
    // category index and the ledgers' goods-and-date index, so only its own
    // rows are touched; the whole book through the ledgers' date index.
    // Empty when the goods item chosen by code does not exist.
    struct Statements {
        QString goods, sales, receipts;
        Params params;
    };
    Statements statements(const SizeCriteria& criteria, int sizeCount) const;

    const SizeCriteria& criteria() const;
    int sizeCount() const;
    // More than one size in use: with one there is nothing to analyse by
    // size, and nothing is listed (kNothingBySize).
    bool bySize() const { return sizeCount() > 1; }
    const QStringList& labels() const;     // of the sizes in use
    const QList<SizeItem>& items() const;  // by category, then code
    const SizeItem* item(const QString& code) const;
    // The category of the goods' own code (an empty one for goods without).
    const SizeCategory& category(const QString& code) const;
    const SizeFigures& listedTotals() const;  // of the goods listed
    int rangeDays() const;

    // 尺码销售: per goods item five rows (sold, received, stock, sell-through,
    // share of the item's sales), and after each category's goods its five
    // subtotal rows. The rows are made as they are asked for.
    SizeTable salesTable() const;

    // 断码预警: a goods item with stock whose size that takes at least
    // `threshold` of its category's sales has no stock.
    struct Missing {
        const SizeItem* item;
        QList<int> sizes;     // indexes of the missing sizes
        double missingSold;   // the item's sales of those sizes in the range
        std::optional<int> daysSinceSale;
        double restStock;     // the stock of the other sizes
    };
    QList<Missing> missing(double threshold) const;
    SizeTable missingTable(double threshold) const;

    // 配码建议.
    enum class Basis { Item, Category, Even, Cover };
    struct Suggestion {
        const SizeItem* item;
        Basis basis;
        QList<int> quantities;  // per size, in base units
        int total() const;
    };
    // `total` base units per item split along its curve (its category's when it sold fewer than kFewSales).
    Suggestion split(const SizeItem& item, int total) const;
    // Each size brought up to `days` days of its sales.
    Suggestion cover(const SizeItem& item, int days) const;
    static QString basisText(Basis basis);
    SizeTable suggestionTable(const QList<Suggestion>& suggestions) const;

private:
    struct Results;

    Database& db_;
    std::shared_ptr<const Results> results_;  // shared with the tables made from them
};

}  // namespace queries
