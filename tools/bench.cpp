#include "tools/admintool.h"
#include "tools/plainstatement.h"
#include "tools/syntheticbook.h"
#include "tools/writtensummaries.h"

#include "audit/audit.h"
#include "database/displayformat.h"
#include "database/rowset.h"
#include "database/schema.h"
#include "documents/posting.h"
#include "moneydocs/moneydocs.h"
#include "moneydocs/moneysummary.h"
#include "period/monthend.h"
#include "period/routine.h"
#include "queries/goodsstock.h"
#include "shell/paths.h"
#include "shell/unattendedprompter.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"
#include "stockdocs/stocksummary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <map>
#include <optional>

namespace {

template <typename Work>
double timeMs(Work&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The fastest of a few runs: the figure least disturbed by whatever else the machine does.
template <typename Work>
double bestMs(int runs, Work&& work) {
    double best = timeMs(work);
    for (int i = 1; i < runs; ++i) best = std::min(best, timeMs(work));
    return best;
}

// A figure of the kernel's own count of this process's memory, in MB: "VmRSS" now, "VmHWM" at its peak.
double memoryMb(const QByteArray& key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// One row of the table: an operation as the program does it and the same
// work done by plain statements through the engine.
struct Row {
    QString operation;
    double programMs;
    double engineMs;
};

using syntheticbook::goodsCode;

// The first screen of a grid's rows formatted as the grid shows them.
void formatFirstScreen(const RowSet& rows, int screen = 30) {
    for (int row = 0; row < std::min(screen, rows.recordCount()); ++row)
        for (int f = 0; f < rows.fieldCount(); ++f)
            displayformat::format(rows.valueAt(row, f), rows.field(f).displayFormat);
}

const QString kCatalogueSql = "select * from [ASPKM] order by Spbm";
const QString kGoodsLedgerSql = "select * from aspmxzm\nwhere spbm=:spbm\norder by idno";
const QString kSalesLedgerSql = "select * from axslsz\nwhere spbm=:spbm\norder by idno";

// The goods catalogue as its window opens it (the categories for the name
// column, the goods by code, the first screen formatted), and a title click
// on the name column, which sorts the rows held in memory.
void benchCatalogue(Database& db, QList<Row>& table) {
    std::optional<RowSet> categories, catalogue;
    const double openMs = bestMs(3, [&] {
        catalogue.reset();
        categories.emplace(db);
        catalogue.emplace(db);
        categories->setTable("ASPLB", "Bm");
        categories->open();
        catalogue->setTable("ASPKM", "Spbm");
        catalogue->addLookupField("lbmc", "Splb", &*categories, "Bm", "Mc");
        catalogue->open();
        catalogue->setSort("Spbm  ASC");
        formatFirstScreen(*catalogue);
    });
    const double engineMs = bestMs(3, [&] {
        stepThrough(db, "select * from ASPLB order by Bm");
        stepThrough(db, kCatalogueSql);
    });
    table.append({QString("打开商品档案(%1 种商品)").arg(catalogue->recordCount()), openMs, engineMs});

    bool descending = false;
    const double sortMs = bestMs(3, [&] {
        descending = !descending;
        catalogue->setSort(descending ? "Spmc  DESC" : "Spmc  ASC");
        formatFirstScreen(*catalogue);
    });
    const double engineSortMs = bestMs(3, [&] { stepThrough(db, "select * from [ASPKM] order by Spmc desc"); });
    table.append({"商品档案点击标题按名称排序", sortMs, engineSortMs});
}

// One goods item's ledgers, the goods ledger and the sales ledger as the
// goods stock query reads them, over a few hundred items.
void benchItemLedgers(Database& db, int goods, QList<Row>& table) {
    const int items = std::min(goods, 200);
    auto code = [&](int k) { return goodsCode(int(qint64(k) * 7907 % goods) + 1); };
    const double programMs = timeMs([&] {
        for (int k = 0; k < items; ++k) {
            RowSet ledger(db), sales(db);
            ledger.setQuery(kGoodsLedgerSql);
            ledger.setParam("spbm", code(k));
            ledger.open();
            sales.setQuery(kSalesLedgerSql);
            sales.setParam("spbm", code(k));
            sales.open();
            formatFirstScreen(ledger);
            formatFirstScreen(sales);
        }
    });
    const double engineMs = timeMs([&] {
        for (int k = 0; k < items; ++k) {
            stepThrough(db, kGoodsLedgerSql, {{"spbm", code(k)}});
            stepThrough(db, kSalesLedgerSql, {{"spbm", code(k)}});
        }
    });
    table.append({"一种商品的保管帐和销售明细帐(平均)", programMs / items, engineMs / items});
}

// Each query of the stock summaries over the year, run by the summary's own
// class alone, next to its statement stepped through; a query the program
// runs rewritten also next to its statement as first written; and each
// summary's whole window next to its statements as first written.
void benchStockSummaries(Database& db, QList<Row>& table) {
    using stocksummary::Criteria;
    Criteria year;
    year.from = QDate(2026, 1, 1);
    year.to = QDate(2026, 12, 31);
    const stocksummary::Condition condition = stocksummary::condition(year);
    for (const stocksummary::Kind* kind : {&stocksummary::stockIn(), &stocksummary::stockOut()}) {
        const QString summary = kind == &stocksummary::stockIn() ? "入库汇总" : "出库汇总";
        double writtenWindowMs = 0;
        for (const stocksummary::Query& query : kind->queries) {
            stocksummary::Kind one = *kind;
            one.queries = {query};
            stocksummary::SummaryRun run(db, one);
            const double programMs = bestMs(2, [&] { run.run(year); });
            const double engineMs =
                bestMs(2, [&] { stepThrough(db, stocksummary::statement(query, condition.text), condition.params); });
            table.append({QString("%1 %2(全年, %3 行)").arg(summary, query.name).arg(run.rows(0).recordCount()),
                          programMs, engineMs});
            stocksummary::Query written = query;
            written.lines = writtensummaries::lines(query);
            if (written.lines == query.lines) {
                writtenWindowMs += engineMs;
                continue;
            }
            const double writtenMs =
                bestMs(2, [&] { stepThrough(db, stocksummary::statement(written, condition.text), condition.params); });
            writtenWindowMs += writtenMs;
            table.append({QString("%1 %2 对原写法语句").arg(summary, query.name), programMs, writtenMs});
        }
        stocksummary::SummaryRun window(db, *kind);
        const double windowMs = bestMs(2, [&] { window.run(year); });
        table.append({QString("%1整个窗口(全年) 对原写法语句").arg(summary), windowMs, writtenWindowMs});
    }
}

// The receipt and payment summaries over the year, as their dialog runs them.
void benchMoneySummaries(Database& db, QList<Row>& table) {
    const moneydocs::SummaryRange year{.fromDate = QDate(2026, 1, 1), .toDate = QDate(2026, 12, 31)};
    for (const auto& [name, kind] : {std::pair{"收款汇总", &moneydocs::receiptSummary()},
                                     std::pair{"付款汇总", &moneydocs::paymentSummary()}}) {
        const moneydocs::SummaryStatement statement = moneydocs::summaryStatement(*kind, year);
        int rows = 0;
        const double programMs = bestMs(3, [&] {
            RowSet totals(db);
            totals.setQuery(statement.sql);
            for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it) totals.setParam(it.key(), it.value());
            totals.open();
            rows = totals.recordCount();
        });
        const double engineMs = bestMs(3, [&] { stepThrough(db, statement.sql, statement.params); });
        table.append({QString("%1(全年, %2 行)").arg(name).arg(rows), programMs, engineMs});
    }
}

// The goods stock query: opening it (goods by code with their category
// names and computed columns, the two ledgers of the first goods item, the
// first screens formatted), and a step from one goods item to the next,
// which reads both ledgers of the new item.
void benchGoodsStock(Database& db, QList<Row>& table) {
    UnattendedPrompter prompter;  // the windows' questions are not asked in a benchmark
    std::optional<queries::GoodsStock> query;
    const double openMs = bestMs(3, [&] {
        query.reset();
        query.emplace(db, prompter);
        query->open();
        for (const RowSet* rows : {&query->dbspk, &query->sqlmxz, &query->sqllsz}) formatFirstScreen(*rows);
    });
    const QString first = query->dbspk.value("spbm").toString();
    const double engineOpenMs = bestMs(3, [&] {
        stepThrough(db, "select * from ASPLB order by Bm");
        stepThrough(db, kCatalogueSql);
        stepThrough(db, kGoodsLedgerSql, {{"spbm", first}});
        stepThrough(db, kSalesLedgerSql, {{"spbm", first}});
    });
    table.append({"打开商品库存查询", openMs, engineOpenMs});

    const int steps = std::min(1000, query->dbspk.recordCount() / 2 - 1);
    const int start = query->dbspk.recordCount() / 2;
    query->dbspk.moveTo(start);
    QStringList codes;
    const double stepsMs = timeMs([&] {
        for (int i = 0; i < steps; ++i) {
            query->dbspk.next();
            codes.append(query->dbspk.value("spbm").toString());
            formatFirstScreen(query->sqlmxz);
            formatFirstScreen(query->sqllsz);
        }
    });
    const double engineStepsMs = timeMs([&] {
        for (const QString& code : codes) {
            stepThrough(db, kGoodsLedgerSql, {{"spbm", code}});
            stepThrough(db, kSalesLedgerSql, {{"spbm", code}});
        }
    });
    table.append({"商品库存查询移到下一种商品(平均)", stepsMs / steps, engineStepsMs / steps});
}

// What the posting service runs for one document, each statement with the
// values of its parameters, recorded in a transaction that is then undone.
// Recorded through a connection of its own: undoing a transaction drops
// pages from its connection's cache, which would leave the replay that
// follows reading and decrypting them again.
QList<std::pair<QString, QVariantList>> postingStatements(Database& recorder, const DocumentKind& kind,
                                                          const QString& number) {
    QList<std::pair<QString, QVariantList>> statements;
    Database::Transaction undone(recorder);
    recorder.watchStatements([&](const QString& sql, const QVariantList& values) { statements.append({sql, values}); });
    const auto unwatch = qScopeGuard([&] { recorder.watchStatements({}); });
    const posting::Result result = posting::post(recorder, kind, number, "bench");
    if (!result.posted()) throw DbError(DbError::Kind::Other, "性能测试的单据未能记帐: " + result.message);
    return statements;
}

// The same statements run plainly in one transaction, their values bound by
// position, each prepared once for every replay of a kind, as the service
// keeps its own.
using PlainStatements = std::map<QString, std::unique_ptr<PlainStatement>>;
void replay(Database& db, const QList<std::pair<QString, QVariantList>>& statements, PlainStatements& prepared) {
    Database::Transaction tx(db);
    for (const auto& [sql, values] : statements) {
        std::unique_ptr<PlainStatement>& plain = prepared[sql];
        if (!plain) plain = std::make_unique<PlainStatement>(db, sql);
        plain->values(values).stepThrough();
    }
    tx.commit();
}

// 100-line documents posted by the posting service and, on twins of them,
// by the very statements the service runs for each twin, replayed plainly;
// the fastest of a few of each.
void benchPosting(Database& db, int goods, int bookDocuments, QList<Row>& table) {
    const int runs = 3;
    Database recorder;
    recorder.open(db.path());
    for (const DocumentKind* kind : {&stockin::kind(), &stockout::kind()}) {
        const int first = bookDocuments + 1;
        syntheticbook::addUnposted(db, *kind, first, 2 * runs, goods);
        PlainStatements prepared;
        double programMs = -1, engineMs = -1;
        for (int r = 0; r < runs; ++r) {
            const double p = timeMs([&] {
                const posting::Result result = posting::post(db, *kind, documentNumber(first + 2 * r - 1), "bench");
                if (!result.posted()) throw DbError(DbError::Kind::Other, "性能测试的单据未能记帐: " + result.message);
            });
            const auto statements = postingStatements(recorder, *kind, documentNumber(first + 2 * r));
            const double e = timeMs([&] { replay(db, statements, prepared); });
            programMs = programMs < 0 ? p : std::min(programMs, p);
            engineMs = engineMs < 0 ? e : std::min(engineMs, e);
        }
        table.append({kind == &stockin::kind() ? "100 行入库单记帐" : "100 行出库单记帐", programMs, engineMs});
    }
}

// Month-end with its backup: the service (checks, the eight inserts, the
// copy and the state in one unit, the copy synced and renamed into place)
// next to its floor, the same eight inserts committed through the engine
// alone and a plain copy of the book's file, each run on the book as it was.
void benchMonthEnd(Database& db, const QString& workingDirectory, QList<Row>& table) {
    const QDate date(2026, 12, 31);
    const QString copy = paths::resolve(workingDirectory, "data\\plain.MDB");
    // Back to the book before the month-end: its rows, the state, no copies.
    auto undo = [&] {
        for (const char* ledger : {"aspmxzm", "axslsz", "abmmxz", "agymxz"})
            db.exec(QString("delete from %1 where zyxx in ('本月合计', '本月累计') and Rq = :d").arg(ledger),
                    {{"d", date.toString("yyyy-MM-dd 00:00:00")}});
        period::setWorkState(db, "1");
        QFile::remove(copy);
        QFile::remove(period::MonthEnd(db, workingDirectory, date).backupPath());
    };
    const QStringList inserts = period::MonthEnd::summaryStatements();
    const int runs = 2;
    double engineMs = -1, programMs = -1;
    for (int run = 0; run < runs; ++run) {
        undo();
        const double e = timeMs([&] {
            const Params month{{"xrq", date.toString("yyyy-MM-dd 00:00:00")}};
            Database::Transaction tx(db);
            for (const QString& sql : inserts) PlainStatement(db, sql).bind(month).run();
            tx.commit();
            if (!QFile::copy(db.path(), copy)) throw DbError(DbError::Kind::Other, "性能测试无法复制数据库文件");
        });
        undo();
        const double p = timeMs([&] { period::MonthEnd(db, workingDirectory, date).run(true); });
        engineMs = engineMs < 0 ? e : std::min(engineMs, e);
        programMs = programMs < 0 ? p : std::min(programMs, p);
    }
    undo();
    table.append({"月末数据处理(含数据库备份)", programMs, engineMs});
}

// The audit next to its reads stepped through: the documents and their
// lines, the goods' and parties' balances and ledgers' last rows, the ledger
// rows grouped by document, the codes and the counters.
void benchAudit(Database& db, QList<Row>& table) {
    int findings = 0;
    const double programMs = timeMs([&] { findings = int(audit::run(db).findings.size()); });
    QStringList reads;
    for (const DocumentKind* kind : {&stockin::kind(), &stockout::kind(), &moneydocs::receipt(), &moneydocs::payment()}) {
        reads.append(QString("select [%1], [%2], BZW, Je from [%3]").arg(kind->numberField, kind->partyField, kind->headerTable));
        reads.append(QString("select Bm from [%1]").arg(kind->partyTable));
        if (kind->lineTable.isEmpty()) continue;
        reads.append(QString("select DJHM, Spbm, count(*) from [%1] group by DJHM, Spbm").arg(kind->lineTable));
        reads.append(QString("select DJHM, FLBH, Spbm, BZW, JE from [%1] order by DJHM, FLBH").arg(kind->lineTable));
    }
    reads.append("select Spbm, Kcsl, kcje, kcjg from ASPKM order by Spbm");
    reads.append("select Spbm from ASPKM");
    for (const char* party : {"ABMK", "AGYS"}) reads.append(QString("select Bm, ncye, bnjf, bndf, jyje from [%1] order by Bm").arg(party));
    for (const auto& [ledger, key, balances] : {std::tuple{"ASPMXZM", "Spbm", "Kcsl, Kcje, Kcjg"},
                                                std::tuple{"ABMMXZ", "Dwbh", "Jyje"}, std::tuple{"AGYMXZ", "Dwbh", "Jyje"}}) {
        reads.append(QString("select [%1], Djhm, Zyxx, %2 from [%3] where Djhm is not null or Zyxx = '上期结转' order by Idno")
                         .arg(key, balances, ledger));
        reads.append(QString("select distinct [%1] from [%2] where Djhm is null and Zyxx = '上期结转'").arg(key, ledger));
    }
    for (const auto& [ledger, key] : {std::pair{"ASPMXZM", "Spbm"}, std::pair{"AXSLSZ", "Spbm"}, std::pair{"ABMLSZ", "Dwbh"},
                                      std::pair{"ABMMXZ", "Dwbh"}, std::pair{"AGYMXZ", "Dwbh"}})
        reads.append(QString("select Djhm, [%1], count(*), min(Idno) from [%2] where Djhm is not null "
                             "group by Djhm, [%1] order by min(Idno)").arg(key, ledger));
    reads.append("select * from System");
    reads.append("select DJHM from AOrders");
    const double engineMs = timeMs([&] {
        for (const QString& sql : reads) stepThrough(db, sql);
    });
    table.append({QString("帐套一致性检查(%1 处问题)").arg(findings), programMs, engineMs});
}

QString figure(double ms) { return QString::number(ms, 'f', ms < 10 ? 2 : ms < 100 ? 1 : 0); }

}  // namespace

int runBenchmark(const QString& workingDirectory, const BenchSizes& sizes, QTextStream& out) {
    QDir(workingDirectory).mkpath("DATA");
    const QString file = paths::databaseFile(workingDirectory);
    schema::createDatabase(file, "bench");
    Database db;
    db.open(file);

    const double buildMs = timeMs([&] { syntheticbook::build(db, sizes); });
    const auto count = [&](const char* table) { return db.scalar(QString("select count(*) from %1").arg(table)).toInt(); };
    out << QString("帐套: %1 种商品, %2 个客户, %3 个供应商, %4 行已记帐分录(%5 张入库单和出库单, 2026 全年), "
                   "%6 行商品保管帐, %7 张收款单和付款单; 建立用时 %8 ms\n\n")
               .arg(count("ASPKM"))
               .arg(count("ABMK"))
               .arg(count("AGYS"))
               .arg(count("asprkdd") + count("ASPCKDD"))
               .arg(count("ASPRKD") + count("ASPCKD"))
               .arg(count("ASPMXZM"))
               .arg(count("ASKD") + count("AFKD"))
               .arg(buildMs, 0, 'f', 0);
    out.flush();

    QList<Row> table;
    benchCatalogue(db, table);
    benchItemLedgers(db, sizes.goods, table);
    benchStockSummaries(db, table);
    benchMoneySummaries(db, table);
    benchGoodsStock(db, table);
    for (const BenchFigure& f : benchSizeAnalysis(db)) table.append({f.operation, f.programMs, f.engineMs});
    benchPosting(db, sizes.goods, syntheticbook::stockDocuments(sizes), table);
    benchAudit(db, table);
    benchMonthEnd(db, workingDirectory, table);

    out << "| 操作 | 程序 ms | 引擎 ms | 比值 |\n|---|---:|---:|---:|\n";
    for (const Row& row : table)
        out << QString("| %1 | %2 | %3 | %4 |\n")
                   .arg(row.operation, figure(row.programMs), figure(row.engineMs),
                        QString::number(row.programMs / row.engineMs, 'f', 2));
    out << QString("\n常驻内存 VmRSS %1 MB, 峰值 VmHWM %2 MB\n").arg(memoryMb("VmRSS"), 0, 'f', 0).arg(memoryMb("VmHWM"), 0, 'f', 0);
    return 0;
}
