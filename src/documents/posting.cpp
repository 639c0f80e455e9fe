/*
 * Posts one saved document inside a single transaction. post() reads the header and lines into
 * PostedRow values, checks that the day is open, the document is unposted and its codes exist, and
 * runs the kind's refusal. It then hands a PostingRun to the kind's effects and marks the lines
 * and header posted. PostedRow shares one column map across all rows of a query. LedgerWriter
 * prepares one insert per ledger, and PostingRun carries the header, lines, total and a cached
 * goods lookup.
 */
#include "documents/posting.h"

#include "database/schema.h"
#include "documents/dailybusiness.h"

#include <cmath>

QList<PostedRow> PostedRow::readAll(Database& db, const QString& jetSql, const Params& params) {
    QList<PostedRow> rows;
    Statement st(db, jetSql, params);
    auto columns = std::make_shared<Columns>();
    for (int i = 0; i < st.columnCount(); ++i) {
        const QString name = st.columnName(i);
        columns->insert(name, i);
        // Both spellings are kept, so a column the engine names "Spbm" is found as "Spbm" directly
        // and as "SPBM" or "spbm" through value()'s lower-case fallback.
        columns->insert(name.toLower(), i);
    }
    while (st.next()) {
        PostedRow row;
        row.columns_ = columns;
        row.values_.reserve(st.columnCount());
        for (int i = 0; i < st.columnCount(); ++i) row.values_.append(st.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

QVariant PostedRow::value(const QString& column) const {
    // A default-constructed row has no map, so every value is invalid: text() gives an empty
    // string and number() gives 0.
    if (!columns_) return {};
    auto at = columns_->constFind(column);
    // The exact name is tried first, then the asked name in lower case against the lower-case
    // entries.
    if (at == columns_->constEnd()) at = columns_->constFind(column.toLower());
    return at == columns_->constEnd() ? QVariant() : values_.at(*at);
}

QVariantList PostedRow::numbers(const QStringList& columns) const {
    QVariantList out;
    out.reserve(columns.size());
    for (const QString& column : columns) out.append(number(column));
    return out;
}

namespace {

QString insertSql(const QString& table, const QStringList& columns) {
    QStringList names, markers;
    for (const QString& column : columns) {
        names.append('[' + column + ']');
        // Each marker is numbered by how many came before it, so columns Dwbh, Djhm give "([Dwbh],
        // [Djhm]) values (:p0, :p1)", matching the names insertParams makes.
        markers.append(QString(":p%1").arg(markers.size()));
    }
    return QString("insert into [%1] (%2) values (%3)").arg(table, names.join(", "), markers.join(", "));
}

QStringList insertParams(const QStringList& columns) {
    QStringList params;
    for (int i = 0; i < columns.size(); ++i) params.append(QString("p%1").arg(i));
    return params;
}

}  // namespace

LedgerWriter::LedgerWriter(Database& db, const QString& ledger, const QStringList& columns)
    : insert_(db, insertSql(ledger, columns), insertParams(columns)) {
    for (const QString& column : columns) widths_.append(schema::textWidth(ledger, column));
}

void LedgerWriter::append(QVariantList values) {
    for (qsizetype i = 0; i < values.size() && i < widths_.size(); ++i) {
        // Width 0 marks a column that is not text, and only string values are cut: a 12-character
        // note in a column of width 10 keeps its first 10 characters.
        if (widths_[i] == 0 || values[i].typeId() != QMetaType::QString) continue;
        const QString text = values[i].toString();
        if (text.size() > widths_[i]) values[i] = text.left(widths_[i]);
    }
    insert_.exec(values);
}

PostingRun::Goods PostingRun::goods(const QString& code) {
    // The statement is prepared at the first lookup and reused for every later code in this run.
    if (!goods_)
        goods_ = std::make_unique<KeptStatement>(
            db, "select Kcsl, kcje, kcjg, Spmc, ArtNo, color, Jldw from ASPKM where Spbm = :code", QStringList{"code"});
    const QVariantList row = goods_->firstRow({code});
    // An unknown code gives a Goods of null values and empty texts.
    if (row.isEmpty()) return {};
    return {row[0], row[1], row[2], row[3].toString(), row[4].toString(), row[5].toString(), row[6].toString()};
}

void PostingRun::partyDetail(const QString& ledger, double debit, double credit, const QVariant& balance) {
    // The values follow the order of the column list, and a new writer is prepared for each call.
    LedgerWriter(db, ledger, {"Dwbh", "Djhm", "Rq", "Zyxx", "Jfje", "Dfje", "Jyje"})
        .append({partyCode(), number(), date(), header.text("NOTE"), debit, credit, balance});
}

namespace posting {
namespace {

// The codes the document names that are no longer in the book: its party and
// the goods of the lines still to apply.
QStringList missingCodes(const PostingRun& run) {
    QStringList missing;
    const QString party = run.partyCode();
    if (!run.db.scalar(QString("select count(*) from [%1] where Bm = :code").arg(run.kind.partyTable), {{"code", party}})
             .toInt())
        missing.append(QString("%1 %2").arg(run.kind.partyWord, party));
    QStringList goods;
    KeptStatement goodsCount(run.db, "select count(*) from ASPKM where Spbm = :code", {"code"});
    // Only the lines still to apply are checked, and a missing code is listed once however many
    // lines name it.
    for (const PostedRow& line : run.lines) {
        const QString code = line.text("Spbm");
        if (goods.contains(code)) continue;
        if (!goodsCount.scalar({code}).toInt()) goods.append(code);
    }
    if (!goods.isEmpty()) missing.append("商品 " + goods.join("、"));
    return missing;
}

}  // namespace

Result post(Database& db, const DocumentKind& kind, const QString& number, const QString& operatorName) {
    // The transaction is opened before any read, so every check and write below forms one unit,
    // and a return before commit() leaves the book as it was.
    Database::Transaction unit(db);
    // A closed month takes no more postings: they would be missing from its
    // copy and its summary rows, and month-start could clear them away.
    if (!dailybusiness::isOpen(db)) return {Outcome::DailyBusinessClosed, dailybusiness::kClosed};
    PostingRun run(db, kind, operatorName);
    const QList<PostedRow> headers = PostedRow::readAll(
        db, QString("select * from [%1] where [%2] = :number").arg(kind.headerTable, kind.numberField), {{"number", number}});
    if (headers.isEmpty()) return {Outcome::MissingDocument, QString("单据 %1 不存在!").arg(number)};
    run.header = headers.first();
    // Only a header marked "1" can be posted; any other mark is reported as already posted.
    if (run.header.text("BZW") != "1") return {Outcome::AlreadyPosted, kAlreadyPosted};

    if (!kind.lineTable.isEmpty()) {
        const QList<PostedRow> lines = PostedRow::readAll(
            db, QString("select * from [%1] where DJHM = :number order by FLBH").arg(kind.lineTable), {{"number", number}});
        // This check runs before posted lines are dropped, so a document whose lines are all "3"
        // passes here with nothing left to apply.
        if (lines.isEmpty()) return {Outcome::NoLines, kNoLines};
        // Every line's JE counts toward the total, including lines marked "3". The sum is then
        // rounded to four decimals, so 0.1 + 0.2 = 0.30000000000000004 becomes 0.3.
        double total = 0;
        for (const PostedRow& line : lines) {
            total += line.number("JE");
            if (line.text("BZW") != "3") run.lines.append(line);
        }
        // The total as the amount footer kept it: currency, four decimals.
        run.total = std::round(total * 10000) / 10000;
    } else {
        // Kinds without a line table keep the amount the header already holds.
        run.total = run.header.number("Je");
    }

    const QStringList missing = missingCodes(run);
    if (!missing.isEmpty())
        return {Outcome::MissingCodes, "单据中的编码已不存在，不能记帐：" + missing.join("；")};
    // The kind's own check runs only after the shared checks, with the lines and total already in
    // place.
    if (kind.refuse)
        if (const auto refusal = kind.refuse(run)) return {Outcome::Refused, *refusal};

    kind.post(run);
    // Lines and header are marked only after the kind's effects return, so a failure thrown inside
    // kind.post leaves them unposted.
    if (!kind.lineTable.isEmpty())
        db.exec(QString("update [%1] set BZW = '3' where DJHM = :number").arg(kind.lineTable), {{"number", number}});
    // The poster's name is fitted to the width of RYJZ, and Je is overwritten with the recomputed
    // total.
    db.exec(QString("update [%1] set BZW = '3', RYJZ = :poster, Je = :total where [%2] = :number")
                .arg(kind.headerTable, kind.numberField),
            {{"poster", schema::fitText(kind.headerTable, "RYJZ", operatorName)},
             {"total", run.total},
             {"number", number}});
    unit.commit();
    return {};
}

}  // namespace posting
