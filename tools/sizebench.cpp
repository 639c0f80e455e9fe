// The size analysis in the benchmark: its three pages over the whole book
// and over one category, next to the statements it reads the book with
// stepped through.
#include "database/database.h"
#include "database/rowset.h"
#include "queries/sizeanalysis.h"
#include "tools/admintool.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

template <typename Work>
double bestOf(int runs, Work&& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

int stepped(Database& db, const QString& sql, const Params& params) {
    Statement st(db, sql, params);
    int rows = 0;
    while (st.next())
        for (int i = 0; i < st.columnCount(); ++i) st.value(i), ++rows;
    return rows;
}

}  // namespace

QList<BenchFigure> benchSizeAnalysis(Database& db) {
    // The synthetic book counts everything in one size; the analysis wants
    // several, so eight are in use while it is measured (the others are empty).
    const QVariant sizesBefore = db.scalar("select SLY from System");
    db.exec("update System set SLY = 8");
    QList<BenchFigure> figures;
    for (const QString& category : {QString(), QString("05")}) {
        queries::SizeCriteria criteria{.from = QDate(2026, 6, 1), .to = QDate(2026, 6, 30), .category = category,
                                       .asOf = QDate(2026, 6, 30)};
        queries::SizeAnalysis analysis(db);
        // The program: what the window does to open its pages, the grids'
        // row sets given the tables as the window gives them.
        RowSet sales(db), missing(db), suggested(db);
        for (RowSet* rows : {&sales, &missing, &suggested}) {
            rows->setRows({}, {});
            rows->open();
        }
        int listed = 0;
        const double programMs = bestOf(3, [&] {
            analysis.run(criteria);
            const queries::SizeTable salesTable = analysis.salesTable();
            const queries::SizeTable missingTable = analysis.missingTable(0.1);
            sales.setRows(salesTable.fields, salesTable.rowCount, salesTable.value);
            missing.setRows(missingTable.fields, missingTable.rowCount, missingTable.value);
            QList<queries::SizeAnalysis::Suggestion> suggestions;
            for (const queries::SizeAnalysis::Missing& m : analysis.missing(0.1)) suggestions.append(analysis.split(*m.item, 12));
            const queries::SizeTable suggestionTable = analysis.suggestionTable(suggestions);
            suggested.setRows(suggestionTable.fields, suggestionTable.rowCount, suggestionTable.value);
            listed = sales.recordCount() + missing.recordCount() + suggested.recordCount();
        });
        // The floor: the very statements the analysis reads the book with, stepped through.
        const queries::SizeAnalysis::Statements statements = analysis.statements(criteria, 8);
        const double engineMs = bestOf(3, [&] {
            for (const QString& sql : {statements.goods, statements.sales, statements.receipts}) stepped(db, sql, statements.params);
        });
        figures.append({QString("尺码分析三页(%1, 一个月, %2 行)").arg(category.isEmpty() ? "全部商品" : "一个类别").arg(listed),
                        programMs, engineMs});
    }
    db.exec("update System set SLY = :n", {{"n", sizesBefore}});
    return figures;
}
