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

QList<double> zeros(int n) { return QList<double>(n, 0.0); }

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
double SizeFigures::stockTotal() const { return std::accumulate(stock.begin(), stock.end(), 0.0); }

void SizeFigures::add(const SizeFigures& other) {
    for (auto [mine, theirs] : {std::pair{&sold, &other.sold}, {&received, &other.received}, {&stock, &other.stock}}) {
        if (mine->size() < theirs->size()) mine->resize(theirs->size(), 0.0);
        for (int i = 0; i < theirs->size(); ++i) (*mine)[i] += (*theirs)[i];
    }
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
    // A whole book's table has millions of these and few distinct ones.
    static thread_local QHash<qint64, QString> made;
    const qint64 tenths = std::llround(*ratio * 1000);
    auto found = made.constFind(tenths);
    if (found != made.constEnd()) return *found;
    const QString text = QString::number(double(tenths) / 10, 'f', 1) + "%";
    if (made.size() < 100000) made.insert(tenths, text);
    return text;
}

}  // namespace sizes

int SizeAnalysis::Suggestion::total() const { return std::accumulate(quantities.begin(), quantities.end(), 0); }

// ------------------------------------------------------------ reading the book

SizeAnalysis::SizeAnalysis(Database& db) : db_(db) {}

void SizeAnalysis::readSizes() {
    const QStringList labelColumns = schema::sizeSlotColumns("S");
    const QVariantList row = db_.rows("select SLY, " + labelColumns.join(", ") + " from System").value(0);
    const int inUse = std::clamp(row.value(0).toInt(), 0, 16);
    labels_.clear();
    for (int i = 0; i < inUse; ++i) labels_.append(row.value(i + 1).toString().trimmed());
}

void SizeAnalysis::run(const SizeCriteria& criteria) {
    criteria_ = criteria;
    items_.clear();
    byCode_.clear();
    categories_.clear();
    Database::ReadTransaction together(db_);  // sales, receipts and stock as of one moment
    readSizes();
    if (!bySize()) return;
    none_ = SizeCategory{};
    none_.figures = {zeros(sizeCount()), zeros(sizeCount()), zeros(sizeCount())};
    readGoods();
    readMovements();

    // Goods without sales, receipts or stock are left out, unless chosen by code.
    const QSet<QString> supplied = criteria_.supplier.isEmpty() ? QSet<QString>() : suppliedBy(criteria_.supplier);
    const bool chosen = !criteria_.goods.isEmpty();
    auto nonZero = [](const QList<double>& v) { return std::any_of(v.begin(), v.end(), [](double x) { return x != 0; }); };
    SizeCategory* category = nullptr;
    QString categoryOf;
    for (const SizeItem& item : std::as_const(items_)) {
        if (!category || item.category != categoryOf) {  // the goods come category by category mostly
            categoryOf = item.category;
            category = &categories_[key(item.category)];
        }
        category->figures.add(item.figures);
    }
    items_.removeIf([&](const SizeItem& item) {
        if (chosen) return key(item.code) != key(criteria_.goods);
        if (!criteria_.supplier.isEmpty() && !supplied.contains(key(item.code))) return true;
        if (!criteria_.category.isEmpty() && !item.category.startsWith(criteria_.category, Qt::CaseInsensitive)) return true;
        return !(item.stock != 0 || nonZero(item.figures.sold) || nonZero(item.figures.received) || nonZero(item.figures.stock));
    });
    std::stable_sort(items_.begin(), items_.end(), [](const SizeItem& a, const SizeItem& b) {
        const int c = a.category.compare(b.category, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.code.compare(b.code, Qt::CaseInsensitive) < 0;
    });
    byCode_.clear();
    for (int i = 0; i < items_.size(); ++i) byCode_.insert(key(items_[i].code), i);
}

void SizeAnalysis::readGoods() {
    Params params;
    QString scope;
    if (!criteria_.goods.isEmpty()) {
        // The chosen item is measured against its own category.
        const QList<QVariantList> found = db_.rows("select Splb from ASPKM where Spbm = :g", {{"g", criteria_.goods}});
        if (found.isEmpty()) return;
        scope = "k.Splb = :lo or k.Spbm = :g";
        params = {{"lo", found[0].value(0).toString()}, {"g", criteria_.goods}};
        if (found[0].value(0).toString().isEmpty()) scope = "coalesce(k.Splb, '') = '' or k.Spbm = :g";
    } else if (!criteria_.category.isEmpty()) {
        scope = "k.Splb >= :lo and k.Splb < :hi";
        params = {{"lo", criteria_.category}, {"hi", criteria_.category + QChar(0xFFFF)}};
    }
    scopeSql_ = scope;
    scopeParams_ = params;

    for (const QVariantList& row : db_.rows("select Bm, Mc from ASPLB")) {
        SizeCategory& c = categories_[key(row.value(0).toString())];
        c.code = row.value(0).toString();
        c.name = row.value(1).toString();
    }
    const int n = sizeCount();
    QString sql = "select k.Spbm, k.Spmc, k.ArtNo, k.color, k.Splb, k.Scale, k.Kcsl, k.lastckrq";
    for (const QString& slot : schema::sizeSlotColumns("kcsl").mid(0, n)) sql += ", k." + slot;
    sql += " from ASPKM k";
    if (!scope.isEmpty()) sql += " where " + scope;
    Statement st(db_, sql, params);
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
        item.figures = {zeros(n), zeros(n), zeros(n)};
        for (int i = 0; i < n; ++i) item.figures.stock[i] = st.value(8 + i).toDouble();
        SizeCategory& c = categories_[key(item.category)];
        if (c.code.isEmpty()) c.code = item.category;
        if (c.figures.sold.isEmpty()) c.figures = {zeros(n), zeros(n), zeros(n)};
        byCode_.insert(key(item.code), int(items_.size()));
        items_.append(item);
    }
}

void SizeAnalysis::readMovements() {
    const int n = sizeCount();
    if (items_.isEmpty() || n == 0) return;
    Params params = scopeParams_;
    params.insert("from", day(criteria_.from));
    params.insert("until", day(criteria_.to.addDays(1)));
    // The ledgers are read by their date index: a range's rows lie together,
    // where a category's goods would have them looked up item by item all
    // over the ledger ("+" keeps the engine off the goods-code index).
    const QString within = scopeSql_.isEmpty() ? QString()
                                               : " and +s.Spbm in (select k.Spbm from ASPKM k where " + scopeSql_ + ")";
    // Sales: the sales ledger's document rows (returns are negative and count
    // against them); receipts: the goods ledger's stock-in rows. The period
    // routines' summary rows carry no document number and are left out.
    const QString sales = "select s.Spbm, " + slotSums("s", "sl", n)
                          + " from AXSLSZ s where s.Djhm is not null and s.Rq >= :from and s.Rq < :until" + within
                          + " group by s.Spbm";
    const QString receipts = "select s.Spbm, " + slotSums("s", "sl", n)
                             + " from ASPMXZM s where s.Djhm like 'R%' and s.Rq >= :from and s.Rq < :until" + within
                             + " group by s.Spbm";
    for (const auto& [sql, received] : {std::pair{sales, false}, std::pair{receipts, true}}) {
        Statement st(db_, sql, params);
        while (st.next()) {
            const auto found = byCode_.constFind(key(st.value(0).toString()));
            if (found == byCode_.constEnd()) continue;
            QList<double>& into = received ? items_[*found].figures.received : items_[*found].figures.sold;
            for (int i = 0; i < n; ++i) into[i] = st.value(1 + i).toDouble();
        }
    }
}

QSet<QString> SizeAnalysis::suppliedBy(const QString& supplier) const {
    // Whose stock-in a number was: the document's header while it is kept,
    // else the supplier ledger's purchase row (a payment only credits).
    QHash<QString, QString> headers;
    for (const QVariantList& row : db_.rows("select DJHM, KHBM from ASPRKD where BZW = '3'"))
        headers.insert(row.value(0).toString(), key(row.value(1).toString()));
    QSet<QString> theirs;
    for (const QVariantList& row : db_.rows("select Djhm from AGYMXZ where Dwbh = :s and Djhm is not null and Jfje <> 0",
                                            {{"s", supplier}}))
        theirs.insert(row.value(0).toString());
    QString sql = "select k.Spbm, (select m.Djhm from ASPMXZM m where m.Spbm = k.Spbm and m.Djhm like 'R%' "
                  "order by m.Idno desc limit 1) from ASPKM k";
    if (!scopeSql_.isEmpty()) sql += " where " + scopeSql_;
    QSet<QString> goods;
    Statement st(db_, sql, scopeParams_);
    while (st.next()) {
        const QString last = st.value(1).toString().mid(1);
        if (last.isEmpty()) continue;
        const auto header = headers.constFind(last);
        const bool fromThem = header != headers.constEnd() ? *header == key(supplier) : theirs.contains(last);
        if (fromThem) goods.insert(key(st.value(0).toString()));
    }
    return goods;
}

// ------------------------------------------------------------ results

const SizeItem* SizeAnalysis::item(const QString& code) const {
    const auto found = byCode_.constFind(key(code));
    return found == byCode_.constEnd() ? nullptr : &items_[*found];
}

const SizeCategory& SizeAnalysis::category(const QString& code) const {
    const auto found = categories_.constFind(key(code));
    return found == categories_.constEnd() ? none_ : *found;
}

SizeFigures SizeAnalysis::listedTotals() const {
    SizeFigures totals{zeros(sizeCount()), zeros(sizeCount()), zeros(sizeCount())};
    for (const SizeItem& item : items_) totals.add(item.figures);
    return totals;
}

int SizeAnalysis::rangeDays() const { return std::max(0, int(criteria_.from.daysTo(criteria_.to)) + 1); }

namespace {

QStringList sizeFields(int n) { return schema::sizeSlotColumns("sl").mid(0, n); }

QStringList sizeTitles(const QStringList& labels) {
    QStringList titles;
    for (const QString& label : labels) titles.append("尺码|" + label);
    return titles;
}

// The five rows of one item or one category.
QList<QVariantList> figureRows(const QVariantList& lead, const SizeFigures& f) {
    const int n = int(f.sold.size());
    QList<QVariantList> rows;
    for (int measure = 0; measure < 5; ++measure) {
        QVariantList row = measure == 0 ? lead : QVariantList(lead.size());
        row.append(kItemRows[measure]);
        for (int i = 0; i <= n; ++i) {
            const bool total = i == n;
            const double sold = total ? f.soldTotal() : f.sold[i];
            const double stock = total ? f.stockTotal() : f.stock[i];
            switch (measure) {
            case 0: row.append(sold); break;
            case 1: row.append(total ? std::accumulate(f.received.begin(), f.received.end(), 0.0) : f.received[i]); break;
            case 2: row.append(stock); break;
            case 3: row.append(sizes::percent(sizes::sellThrough(sold, stock))); break;
            case 4: row.append(sizes::percent(sizes::share(sold, f.soldTotal()))); break;
            }
        }
        rows.append(row);
    }
    return rows;
}

}  // namespace

SizeTable SizeAnalysis::salesTable() const {
    SizeTable t;
    t.rows.reserve((items_.size() + categories_.size()) * kBlockRows);
    t.fields = QStringList{"Spbm", "Spmc", "ArtNo", "lbmc", "xm"} + sizeFields(sizeCount()) + QStringList{"hj", "lbbm"};
    t.titles = QStringList{"商品编码", "商品名称", "货号", "类别", "项目"} + sizeTitles(labels_) + QStringList{"合计", "类别编码"};
    for (int i = 0; i < items_.size(); ++i) {
        const SizeItem& item = items_[i];
        const SizeCategory& c = category(item.category);
        for (QVariantList row : figureRows({item.code, item.name, item.artNo, c.name}, item.figures)) {
            row.append(item.category);
            t.rows.append(row);
        }
        const bool lastOfCategory = i + 1 == items_.size() || key(items_[i + 1].category) != key(item.category);
        if (!lastOfCategory) continue;
        for (QVariantList row : figureRows({QString(), "小计", QString(), c.name.isEmpty() ? item.category : c.name}, c.figures)) {
            row.append(item.category);
            t.rows.append(row);
        }
    }
    return t;
}

QList<SizeAnalysis::Missing> SizeAnalysis::missing(double threshold) const {
    QList<Missing> found;
    for (const SizeItem& item : items_) {
        if (item.stock <= 0) continue;
        const SizeCategory& c = category(item.category);
        const double categorySold = c.figures.soldTotal();
        Missing m{&item, {}, 0, std::nullopt, 0};
        for (int i = 0; i < sizeCount(); ++i) {
            const std::optional<double> share = sizes::share(c.figures.sold.value(i), categorySold);
            if (share && *share >= threshold - 1e-12 && item.figures.stock[i] <= 0) {
                m.sizes.append(i);
                m.missingSold += item.figures.sold[i];
            } else {
                m.restStock += item.figures.stock[i];
            }
        }
        if (m.sizes.isEmpty()) continue;
        if (item.lastSale.isValid() && criteria_.asOf.isValid()) m.daysSinceSale = int(item.lastSale.daysTo(criteria_.asOf));
        found.append(m);
    }
    return found;
}

SizeTable SizeAnalysis::missingTable(double threshold) const {
    SizeTable t;
    t.fields = QStringList{"Spbm", "Spmc", "ArtNo", "lbmc", "qm", "qmxl", "wxts", "qykc"} + sizeFields(sizeCount());
    t.titles = QStringList{"商品编码", "商品名称", "货号", "类别", "缺码", "缺码销量", "未销售天数", "其余库存"}
               + sizeTitles(labels_);
    for (const Missing& m : missing(threshold)) {
        QStringList missingLabels;
        for (int i : m.sizes) missingLabels.append(labels_.value(i));
        QVariantList row{m.item->code, m.item->name, m.item->artNo, category(m.item->category).name,
                         missingLabels.join("、"), m.missingSold,
                         m.daysSinceSale ? QVariant(*m.daysSinceSale) : QVariant(), m.restStock};
        for (double stock : m.item->figures.stock) row.append(stock);
        t.rows.append(row);
    }
    return t;
}

SizeAnalysis::Suggestion SizeAnalysis::split(const SizeItem& item, int total) const {
    const QList<double>& own = item.figures.sold;
    const QList<double>& theirs = category(item.category).figures.sold;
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
    return {&item, Basis::Cover, sizes::cover(item.figures.sold, item.figures.stock, rangeDays(), days)};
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
    SizeTable t;
    t.fields = QStringList{"Spbm", "Spmc", "ArtNo", "yj"} + sizeFields(sizeCount()) + QStringList{"hj"};
    t.titles = QStringList{"商品编码", "商品名称", "货号", "依据"} + sizeTitles(labels_) + QStringList{"合计"};
    for (const Suggestion& s : suggestions) {
        QVariantList row{s.item->code, s.item->name, s.item->artNo, basisText(s.basis)};
        for (int q : s.quantities) row.append(q);
        row.append(s.total());
        t.rows.append(row);
    }
    return t;
}

}  // namespace queries
