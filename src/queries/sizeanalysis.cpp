#include "queries/sizeanalysis.h"

#include "database/database.h"
#include "database/schema.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace queries {

namespace {

const char* kItemRows[] = {"销售", "入库", "库存", "售罄率", "占比"};
constexpr int kBlockRows = 5;

QString day(const QDate& date) { return date.toString("yyyy-MM-dd 00:00:00"); }

// Codes compare as the book compares them: without regard to case.
QString key(const QString& code) { return code.toCaseFolded(); }

// Codes in the book's order, without regard to case: letters and digits
// compared straight away, anything beyond them as Qt folds it.
bool codeBefore(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        if (x >= 128 || y >= 128) return a.compare(b, Qt::CaseInsensitive) < 0;
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}


// "sum(s.slA), sum(s.slB)…" over the sizes in use.
QString slotSums(const QString& alias, const QString& prefix, int count) {
    QStringList sums;
    for (const QString& slot : schema::sizeSlotColumns(prefix).mid(0, count))
        sums.append(QString("sum(coalesce(%1.%2, 0))").arg(alias, slot));
    return sums.join(", ");
}

}  // namespace

// ------------------------------------------------------------ the arithmetic

double SizeFigures::soldTotal() const { return std::accumulate(sold.begin(), sold.end(), 0.0); }
double SizeFigures::receivedTotal() const { return std::accumulate(received.begin(), received.end(), 0.0); }
double SizeFigures::stockTotal() const { return std::accumulate(stock.begin(), stock.end(), 0.0); }

QVariantList SizeTable::row(int row) const {
    QVariantList values;
    for (int c = 0; c < fields.size(); ++c) values.append(value(row, c));
    return values;
}

namespace sizes {

std::optional<double> sellThrough(double sold, double stock) {
    const double shelf = std::max(stock, 0.0);
    if (sold + shelf <= 0) return std::nullopt;
    return sold / (sold + shelf);
}

std::optional<double> share(double part, double whole) {
    if (whole <= 0) return std::nullopt;
    return part / whole;
}

QList<int> splitByCurve(int total, const QList<double>& weights) {
    const int n = int(weights.size());
    QList<int> parts(n, 0);
    if (n == 0 || total <= 0) return parts;
    QList<double> w(n);
    for (int i = 0; i < n; ++i) w[i] = std::max(weights[i], 0.0);
    double sum = std::accumulate(w.begin(), w.end(), 0.0);
    if (sum <= 0) {
        w.fill(1.0);
        sum = n;
    }
    QList<double> remainders(n);
    int given = 0;
    for (int i = 0; i < n; ++i) {
        const double exact = total * w[i] / sum;
        parts[i] = int(std::floor(exact + 1e-9));
        remainders[i] = exact - parts[i];
        given += parts[i];
    }
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (std::abs(remainders[a] - remainders[b]) > 1e-9) return remainders[a] > remainders[b];
        return w[a] > w[b];
    });
    for (int k = 0; given < total; k = (k + 1) % n, ++given) ++parts[order[k]];
    return parts;
}

QList<int> cover(const QList<double>& sold, const QList<double>& stock, int rangeDays, int days) {
    QList<int> need(sold.size(), 0);
    if (rangeDays <= 0 || days <= 0) return need;
    for (int i = 0; i < sold.size(); ++i) {
        const double wanted = std::max(sold[i], 0.0) * days / rangeDays - std::max(stock.value(i), 0.0);
        need[i] = wanted > 1e-9 ? int(std::ceil(wanted - 1e-9)) : 0;
    }
    return need;
}

QString percent(const std::optional<double>& ratio) {
    if (!ratio) return {};
    // A whole book's table has millions of these and few distinct ones: the
    // texts of 0.0% to 100.0% are made once, any other kept as it is made.
    const qint64 tenths = std::llround(*ratio * 1000);
    static thread_local const QList<QString> usual = [] {
        QList<QString> texts;
        for (int t = 0; t <= 1000; ++t) texts.append(QString::number(double(t) / 10, 'f', 1) + "%");
        return texts;
    }();
    if (tenths >= 0 && tenths <= 1000) return usual[tenths];
    static thread_local QHash<qint64, QString> made;
    auto found = made.constFind(tenths);
    if (found != made.constEnd()) return *found;
    const QString text = QString::number(double(tenths) / 10, 'f', 1) + "%";
    if (made.size() < 100000) made.insert(tenths, text);
    return text;
}

}  // namespace sizes

int SizeAnalysis::Suggestion::total() const { return std::accumulate(quantities.begin(), quantities.end(), 0); }

// ------------------------------------------------------------ reading the book

namespace {

// Goods found by code as the book finds them, without regard to case: by the
// exact text first (the ledgers carry a code as the goods list spells it), by
// the case-folded text only once a code spelt otherwise turns up.
class CodeIndex {
public:
    void reserve(int n) { exact_.reserve(n); }
    void insert(const QString& code, int index) { exact_.insert(code, index); }
    int find(const QString& code) const {
        const auto found = exact_.constFind(code);
        if (found != exact_.constEnd()) return *found;
        if (folded_.isEmpty())
            for (auto i = exact_.constBegin(); i != exact_.constEnd(); ++i) folded_.insert(key(i.key()), i.value());
        return folded_.value(key(code), -1);
    }

private:
    QHash<QString, int> exact_;
    mutable QHash<QString, int> folded_;
};

}  // namespace

// One run's findings, never changed once made: the tables made from them
// share them, so a table on the screen stays whole while the next run reads.
// The numbers sit in flat arrays, three runs of one number per size (sold,
// received, stock) for each goods item read and for each category.
struct SizeAnalysis::Results {
    SizeCriteria criteria;
    QStringList labels;
    int n = 0;
    std::vector<double> goodsNumbers;     // per goods item read
    std::vector<double> categoryNumbers;  // per category, then none's zeros, then the listed goods' totals
    QList<SizeItem> items;                // listed
    std::vector<int> itemCategory;        // of each listed item: an index into categories
    QList<SizeCategory> categories;
    QHash<QString, int> categoryByKey;
    SizeCategory none;
    SizeFigures listed;
    CodeIndex byCode;            // every goods item read: its index there
    std::vector<int> listedAt;   // … and that item's place among the listed, or -1
    // The sales table's blocks of five rows: a listed item's index, or the
    // complement of the last item of a category for the category's subtotal.
    std::vector<int> blocks;

    SizeFigures figures(const std::vector<double>& numbers, size_t at) const {
        const double* first = numbers.data() + at * 3 * n;
        return {{first, size_t(n)}, {first + n, size_t(n)}, {first + 2 * n, size_t(n)}};
    }
};

SizeAnalysis::SizeAnalysis(Database& db) : db_(db), results_(std::make_shared<Results>()) {}

const SizeCriteria& SizeAnalysis::criteria() const { return results_->criteria; }
int SizeAnalysis::sizeCount() const { return int(results_->labels.size()); }
const QStringList& SizeAnalysis::labels() const { return results_->labels; }
const QList<SizeItem>& SizeAnalysis::items() const { return results_->items; }
const SizeFigures& SizeAnalysis::listedTotals() const { return results_->listed; }

namespace {

QString scopeOf(Database& db, const SizeCriteria& criteria, Params& params) {
    if (!criteria.goods.isEmpty()) {
        // The chosen item is measured against its own category.
        const QList<QVariantList> found = db.rows("select Splb from ASPKM where Spbm = :g", {{"g", criteria.goods}});
        if (found.isEmpty()) return QString();
        params.insert("g", criteria.goods);
        const QString category = found[0].value(0).toString();
        if (category.isEmpty()) return "(coalesce(k.Splb, '') = '' or k.Spbm = :g)";
        params.insert("lo", category);
        return "(k.Splb = :lo or k.Spbm = :g)";
    }
    if (criteria.category.isEmpty()) return QString();
    params.insert("lo", criteria.category);
    params.insert("hi", criteria.category + QChar(0xFFFF));
    return "k.Splb >= :lo and k.Splb < :hi";
}

// Which of the goods read came last from the supplier: whose stock-in a
// number was, the document's header tells while it is kept, else the
// supplier ledger's purchase row (a payment only credits).
std::vector<char> suppliedBy(Database& db, const QString& scope, const Params& params, const QString& supplier,
                             const CodeIndex& goods, int goodsCount) {
    QHash<QString, QString> headers;
    for (const QVariantList& row : db.rows("select DJHM, KHBM from ASPRKD where BZW = '3'"))
        headers.insert(row.value(0).toString(), key(row.value(1).toString()));
    QSet<QString> theirs;
    for (const QVariantList& row : db.rows("select Djhm from AGYMXZ where Dwbh = :s and Djhm is not null and Jfje <> 0",
                                           {{"s", supplier}}))
        theirs.insert(row.value(0).toString());
    QString sql = "select k.Spbm, (select m.Djhm from ASPMXZM m where m.Spbm = k.Spbm and m.Djhm like 'R%' "
                  "order by m.Idno desc limit 1) from ASPKM k";
    if (!scope.isEmpty()) sql += " where " + scope;
    std::vector<char> fromThem(size_t(goodsCount), 0);
    Statement st(db, sql, params);
    while (st.next()) {
        const QString last = st.value(1).toString().mid(1);
        if (last.isEmpty()) continue;
        const auto header = headers.constFind(last);
        if (header != headers.constEnd() ? *header != key(supplier) : !theirs.contains(last)) continue;
        if (const int g = goods.find(st.value(0).toString()); g >= 0) fromThem[size_t(g)] = 1;
    }
    return fromThem;
}

}  // namespace

SizeAnalysis::Statements SizeAnalysis::statements(const SizeCriteria& criteria, int sizeCount) const {
    Params params;
    const QString scope = scopeOf(db_, criteria, params);
    if (!criteria.goods.isEmpty() && scope.isEmpty()) return {};
    params.insert("from", day(criteria.from));
    params.insert("until", day(criteria.to.addDays(1)));
    Statements s;
    s.params = params;
    s.goods = "select k.Spbm, k.Spmc, k.ArtNo, k.color, k.Splb, k.Scale, k.Kcsl, k.lastckrq";
    for (const QString& slot : schema::sizeSlotColumns("kcsl").mid(0, sizeCount)) s.goods += ", k." + slot;
    s.goods += " from ASPKM k";
    if (!scope.isEmpty()) s.goods += " where " + scope;
    // Sales: the sales ledger's document rows (returns are negative and count
    // against them); receipts: the goods ledger's stock-in rows. The period
    // routines' summary rows carry no document number and are left out.
    // A range's rows lie together in the ledgers: the whole book reads them
    // by date. A category's goods are few beside the range's rows: each is
    // looked up by goods and date, the goods first ("cross join" keeps the
    // engine to that order).
    const auto ledger = [&](const QString& table, const QString& which) {
        const QString sums = slotSums("s", "sl", sizeCount);
        if (scope.isEmpty())
            return "select s.Spbm, " + sums + " from " + table + " s where " + which
                   + " and s.Rq >= :from and s.Rq < :until group by s.Spbm";
        return "select s.Spbm, " + sums + " from ASPKM k cross join " + table
               + " s on s.Spbm = k.Spbm and s.Rq >= :from and s.Rq < :until where " + scope + " and " + which
               + " group by s.Spbm";
    };
    s.sales = ledger("AXSLSZ", "s.Djhm is not null");
    s.receipts = ledger("ASPMXZM", "s.Djhm like 'R%'");
    return s;
}

void SizeAnalysis::run(const SizeCriteria& criteria) {
    auto r = std::make_shared<Results>();
    r->criteria = criteria;
    Database::ReadTransaction together(db_);  // sales, receipts and stock as of one moment

    const QVariantList system = db_.rows("select SLY, " + schema::sizeSlotColumns("S").join(", ") + " from System").value(0);
    const int inUse = std::clamp(system.value(0).toInt(), 0, 16);
    for (int i = 0; i < inUse; ++i) r->labels.append(system.value(i + 1).toString().trimmed());
    const int n = r->n = inUse;
    r->categoryNumbers.assign(size_t(2 * 3 * n), 0.0);
    r->none.figures = r->listed = r->figures(r->categoryNumbers, 0);
    if (n <= 1) {  // nothing to analyse by size
        results_ = std::move(r);
        return;
    }
    const Statements reading = statements(criteria, n);

    for (const QVariantList& row : db_.rows("select Bm, Mc from ASPLB")) {
        const QString folded = key(row.value(0).toString());
        if (r->categoryByKey.contains(folded)) continue;
        r->categoryByKey.insert(folded, int(r->categories.size()));
        r->categories.append({row.value(0).toString(), row.value(1).toString(), {}});
    }

    // Every goods item of the scope, listed or not: its category's curve counts it.
    QList<SizeItem> goods;
    std::vector<int> goodsCategory;
    QHash<QString, int> categoryBySpelling;  // the goods' category texts as they are spelt
    const size_t width = size_t(3 * n);
    if (!reading.goods.isEmpty()) {
        // Room for them all at once: the engine counts them by an index.
        const int count = db_.scalar("select count(*) from (" + reading.goods + ")", reading.params).toInt();
        goods.reserve(count);
        goodsCategory.reserve(size_t(count));
        r->goodsNumbers.reserve(size_t(count) * width);
        r->byCode.reserve(count);
        Statement st(db_, reading.goods, reading.params);
        while (st.next()) {
            SizeItem item;
            item.code = st.value(0).toString();
            item.name = st.value(1).toString();
            item.artNo = st.value(2).toString();
            item.colour = st.value(3).toString();
            item.category = st.value(4).toString();
            item.scale = std::max(1, st.value(5).toInt());
            item.stock = st.value(6).toDouble();
            item.lastSale = st.value(7).toDate();
            const size_t at = r->goodsNumbers.size();
            r->goodsNumbers.resize(at + width, 0.0);
            for (int i = 0; i < n; ++i) r->goodsNumbers[at + 2 * n + i] = st.value(8 + i).toDouble();
            auto spelt = categoryBySpelling.constFind(item.category);
            if (spelt == categoryBySpelling.constEnd()) {
                const QString folded = key(item.category);
                auto known = r->categoryByKey.constFind(folded);
                if (known == r->categoryByKey.constEnd()) {
                    known = r->categoryByKey.insert(folded, int(r->categories.size()));
                    r->categories.append({item.category, {}, {}});
                }
                spelt = categoryBySpelling.insert(item.category, *known);
            }
            item.category = spelt.key();  // one text for all the goods of a category
            goodsCategory.push_back(*spelt);
            r->byCode.insert(item.code, int(goods.size()));
            goods.append(std::move(item));
        }
        for (const auto& [sql, offset] : {std::pair{reading.sales, 0}, std::pair{reading.receipts, n}}) {
            Statement ledger(db_, sql, reading.params);
            while (ledger.next()) {
                const int found = r->byCode.find(ledger.value(0).toString());
                if (found < 0) continue;
                double* into = r->goodsNumbers.data() + size_t(found) * width + offset;
                for (int i = 0; i < n; ++i) into[i] = ledger.value(1 + i).toDouble();
            }
        }
    }

    // The categories' figures, of all their goods read; then none's zeros and the listed goods' totals.
    const int categoryCount = int(r->categories.size());
    r->categoryNumbers.assign(size_t(categoryCount + 2) * width, 0.0);
    for (int g = 0; g < goods.size(); ++g) {
        const double* from = r->goodsNumbers.data() + size_t(g) * width;
        double* into = r->categoryNumbers.data() + size_t(goodsCategory[size_t(g)]) * width;
        for (size_t i = 0; i < width; ++i) into[i] += from[i];
    }

    // Goods without sales, receipts or stock are left out, unless chosen by code.
    std::vector<char> supplied;
    if (!criteria.supplier.isEmpty()) {
        Params scopeParams;
        const QString scope = scopeOf(db_, criteria, scopeParams);
        supplied = suppliedBy(db_, scope, scopeParams, criteria.supplier, r->byCode, int(goods.size()));
    }
    std::vector<int> listed;
    listed.reserve(size_t(goods.size()));
    for (int g = 0; g < goods.size(); ++g) {
        const SizeItem& item = goods[g];
        const double* numbers = r->goodsNumbers.data() + size_t(g) * width;
        bool keep;
        if (!criteria.goods.isEmpty()) keep = item.code.compare(criteria.goods, Qt::CaseInsensitive) == 0;
        else if (!criteria.supplier.isEmpty() && !supplied[size_t(g)]) keep = false;
        else if (!criteria.category.isEmpty() && !item.category.startsWith(criteria.category, Qt::CaseInsensitive)) keep = false;
        else keep = item.stock != 0 || std::any_of(numbers, numbers + width, [](double x) { return x != 0; });
        if (keep) listed.push_back(g);
    }

    // By category, then code, both without regard to case: the goods sorted
    // into their categories' places, then each category's goods by code
    // unless they came in that order already.
    std::vector<int> categoryOrder(static_cast<size_t>(categoryCount));
    std::iota(categoryOrder.begin(), categoryOrder.end(), 0);
    std::stable_sort(categoryOrder.begin(), categoryOrder.end(), [&](int a, int b) {
        return codeBefore(r->categories[a].code, r->categories[b].code);
    });
    std::vector<int> rank(static_cast<size_t>(categoryCount));
    for (int i = 0; i < categoryCount; ++i) rank[size_t(categoryOrder[size_t(i)])] = i;
    std::vector<int> starts(size_t(categoryCount) + 1, 0);
    for (int g : listed) ++starts[size_t(rank[size_t(goodsCategory[size_t(g)])]) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> ordered(listed.size());
    {
        std::vector<int> next(starts.begin(), starts.end() - 1);
        for (int g : listed) ordered[size_t(next[size_t(rank[size_t(goodsCategory[size_t(g)])])]++)] = g;
    }
    const auto byCode = [&](int a, int b) { return codeBefore(goods[a].code, goods[b].code); };
    for (int c = 0; c < categoryCount; ++c) {
        const auto first = ordered.begin() + starts[size_t(c)], last = ordered.begin() + starts[size_t(c) + 1];
        if (!std::is_sorted(first, last, byCode)) std::stable_sort(first, last, byCode);
    }

    double* totals = r->categoryNumbers.data() + size_t(categoryCount + 1) * width;
    r->listedAt.assign(size_t(goods.size()), -1);
    r->itemCategory.reserve(ordered.size());
    r->blocks.reserve(ordered.size() * 11 / 10 + 1);
    for (size_t i = 0; i < ordered.size(); ++i) {
        const int g = ordered[i];
        goods[g].figures = r->figures(r->goodsNumbers, size_t(g));
        const double* from = r->goodsNumbers.data() + size_t(g) * width;
        for (size_t k = 0; k < width; ++k) totals[k] += from[k];
        r->listedAt[size_t(g)] = int(i);
        const int category = goodsCategory[size_t(g)];
        r->itemCategory.push_back(category);
        r->blocks.push_back(int(i));
        if (i + 1 == ordered.size() || goodsCategory[size_t(ordered[i + 1])] != category) r->blocks.push_back(~int(i));
    }
    // The goods put into their listed order where they are, those left out
    // after them and then dropped: no second copy of a whole book's goods.
    std::vector<int> from(ordered);
    for (int g = 0; g < goods.size(); ++g)
        if (r->listedAt[size_t(g)] < 0) from.push_back(g);
    std::vector<char> placed(from.size(), 0);
    for (size_t start = 0; start < from.size(); ++start) {
        if (placed[start] || from[start] == int(start)) continue;
        SizeItem held = std::move(goods[qsizetype(start)]);
        size_t at = start;
        while (size_t(from[at]) != start) {
            goods[qsizetype(at)] = std::move(goods[from[at]]);
            placed[at] = 1;
            at = size_t(from[at]);
        }
        goods[qsizetype(at)] = std::move(held);
        placed[at] = 1;
    }
    goods.resize(qsizetype(ordered.size()));
    r->items = std::move(goods);
    for (int c = 0; c < categoryCount; ++c) r->categories[c].figures = r->figures(r->categoryNumbers, size_t(c));
    r->none.figures = r->figures(r->categoryNumbers, size_t(categoryCount));
    r->listed = r->figures(r->categoryNumbers, size_t(categoryCount) + 1);
    results_ = std::move(r);
}

// ------------------------------------------------------------ results

const SizeItem* SizeAnalysis::item(const QString& code) const {
    const Results& r = *results_;
    const int found = r.byCode.find(code);
    const int at = found < 0 ? -1 : r.listedAt[size_t(found)];
    return at < 0 ? nullptr : &r.items[at];
}

const SizeCategory& SizeAnalysis::category(const QString& code) const {
    const Results& r = *results_;
    const auto found = r.categoryByKey.constFind(key(code));
    return found == r.categoryByKey.constEnd() ? r.none : r.categories[*found];
}

int SizeAnalysis::rangeDays() const {
    return std::max(0, int(criteria().from.daysTo(criteria().to)) + 1);
}

namespace {

QStringList sizeFields(int n) { return schema::sizeSlotColumns("sl").mid(0, n); }

QStringList sizeTitles(const QStringList& labels) {
    QStringList titles;
    for (const QString& label : labels) titles.append("尺码|" + label);
    return titles;
}

// A table of rows made in full (the few goods missing sizes, the suggestions).
SizeTable madeTable(const QStringList& fields, const QStringList& titles, QList<QVariantList> rows) {
    auto kept = std::make_shared<const QList<QVariantList>>(std::move(rows));
    return {fields, titles, int(kept->size()), [kept](int row, int column) {
                return row >= 0 && row < kept->size() ? kept->at(row).value(column) : QVariant();
            }};
}

}  // namespace

SizeTable SizeAnalysis::salesTable() const {
    const int n = sizeCount();
    SizeTable t;
    t.fields = QStringList{"Spbm", "Spmc", "ArtNo", "lbmc", "xm"} + sizeFields(n) + QStringList{"hj", "lbbm"};
    t.titles = QStringList{"商品编码", "商品名称", "货号", "类别", "项目"} + sizeTitles(labels()) + QStringList{"合计", "类别编码"};
    t.rowCount = int(results_->blocks.size()) * kBlockRows;
    static const QString measures[kBlockRows] = {kItemRows[0], kItemRows[1], kItemRows[2], kItemRows[3], kItemRows[4]};
    static const QString subtotal = "小计";
    // One block of five rows per item or category subtotal: the item's (or
    // category's) lead on its first row, then per size and in total the
    // measure of the row.
    t.value = [r = results_, n](int row, int column) -> QVariant {
        if (row < 0 || row / kBlockRows >= int(r->blocks.size())) return {};
        const int block = r->blocks[size_t(row / kBlockRows)], measure = row % kBlockRows;
        const bool isSubtotal = block < 0;
        const int at = isSubtotal ? ~block : block;
        const SizeItem& item = r->items[at];
        const SizeCategory& c = r->categories[r->itemCategory[size_t(at)]];
        if (column < 4) {
            if (measure != 0) return {};
            switch (column) {
            case 0: return isSubtotal ? QString() : item.code;
            case 1: return isSubtotal ? subtotal : item.name;
            case 2: return isSubtotal ? QString() : item.artNo;
            default: return isSubtotal && c.name.isEmpty() ? item.category : c.name;
            }
        }
        if (column == 4) return measures[measure];
        if (column == n + 6) return item.category;
        if (column > n + 6) return {};
        const SizeFigures& f = isSubtotal ? c.figures : item.figures;
        const bool total = column == n + 5;
        const int i = column - 5;
        const double sold = total ? f.soldTotal() : f.sold[size_t(i)];
        const double stock = total ? f.stockTotal() : f.stock[size_t(i)];
        switch (measure) {
        case 0: return sold;
        case 1: return total ? f.receivedTotal() : f.received[size_t(i)];
        case 2: return stock;
        case 3: return sizes::percent(sizes::sellThrough(sold, stock));
        default: return sizes::percent(sizes::share(sold, f.soldTotal()));
        }
    };
    return t;
}

QList<SizeAnalysis::Missing> SizeAnalysis::missing(double threshold) const {
    const Results& r = *results_;
    QList<Missing> found;
    for (int at = 0; at < r.items.size(); ++at) {
        const SizeItem& item = r.items[at];
        if (item.stock <= 0) continue;
        const SizeFigures& c = r.categories[r.itemCategory[size_t(at)]].figures;
        const double categorySold = c.soldTotal();
        Missing m{&item, {}, 0, std::nullopt, 0};
        for (int i = 0; i < r.n; ++i) {
            const std::optional<double> share = sizes::share(c.sold[size_t(i)], categorySold);
            if (share && *share >= threshold - 1e-12 && item.figures.stock[size_t(i)] <= 0) {
                m.sizes.append(i);
                m.missingSold += item.figures.sold[size_t(i)];
            } else {
                m.restStock += item.figures.stock[size_t(i)];
            }
        }
        if (m.sizes.isEmpty()) continue;
        if (item.lastSale.isValid() && r.criteria.asOf.isValid()) m.daysSinceSale = int(item.lastSale.daysTo(r.criteria.asOf));
        found.append(m);
    }
    return found;
}

SizeTable SizeAnalysis::missingTable(double threshold) const {
    QList<QVariantList> rows;
    for (const Missing& m : missing(threshold)) {
        QStringList missingLabels;
        for (int i : m.sizes) missingLabels.append(labels().value(i));
        QVariantList row{m.item->code, m.item->name, m.item->artNo, category(m.item->category).name,
                         missingLabels.join("、"), m.missingSold,
                         m.daysSinceSale ? QVariant(*m.daysSinceSale) : QVariant(), m.restStock};
        for (double stock : m.item->figures.stock) row.append(stock);
        rows.append(row);
    }
    return madeTable(QStringList{"Spbm", "Spmc", "ArtNo", "lbmc", "qm", "qmxl", "wxts", "qykc"} + sizeFields(sizeCount()),
                     QStringList{"商品编码", "商品名称", "货号", "类别", "缺码", "缺码销量", "未销售天数", "其余库存"}
                         + sizeTitles(labels()),
                     std::move(rows));
}

SizeAnalysis::Suggestion SizeAnalysis::split(const SizeItem& item, int total) const {
    const QList<double> own(item.figures.sold.begin(), item.figures.sold.end());
    const SizeFigures& category = this->category(item.category).figures;
    const QList<double> theirs(category.sold.begin(), category.sold.end());
    auto positive = [](const QList<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0, [](double s, double x) { return s + std::max(x, 0.0); });
    };
    Basis basis = Basis::Item;
    const QList<double>* curve = &own;
    if (positive(own) < kFewSales) {
        basis = positive(theirs) > 0 ? Basis::Category : positive(own) > 0 ? Basis::Item : Basis::Even;
        if (basis == Basis::Category) curve = &theirs;
    }
    return {&item, basis, sizes::splitByCurve(total, *curve)};
}

SizeAnalysis::Suggestion SizeAnalysis::cover(const SizeItem& item, int days) const {
    const QList<double> sold(item.figures.sold.begin(), item.figures.sold.end());
    const QList<double> stock(item.figures.stock.begin(), item.figures.stock.end());
    return {&item, Basis::Cover, sizes::cover(sold, stock, rangeDays(), days)};
}

QString SizeAnalysis::basisText(Basis basis) {
    switch (basis) {
    case Basis::Item: return "本品销售";
    case Basis::Category: return "类别销售";
    case Basis::Even: return "平均分配";
    case Basis::Cover: return "补足天数";
    }
    return {};
}

SizeTable SizeAnalysis::suggestionTable(const QList<Suggestion>& suggestions) const {
    QList<QVariantList> rows;
    for (const Suggestion& s : suggestions) {
        QVariantList row{s.item->code, s.item->name, s.item->artNo, basisText(s.basis)};
        for (int q : s.quantities) row.append(q);
        row.append(s.total());
        rows.append(row);
    }
    return madeTable(QStringList{"Spbm", "Spmc", "ArtNo", "yj"} + sizeFields(sizeCount()) + QStringList{"hj"},
                     QStringList{"商品编码", "商品名称", "货号", "依据"} + sizeTitles(labels()) + QStringList{"合计"},
                     std::move(rows));
}

}  // namespace queries
