// The size analysis in the benchmark: its three pages over the whole book
// and over one category, next to the same grouped statements stepped through.
#include "database/database.h"
#include "database/schema.h"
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
    const QString sums = [] {
        QStringList s;
        for (const QString& slot : schema::sizeSlotColumns("sl").mid(0, 8)) s.append("sum(" + slot + ")");
        return s.join(", ");
    }();
    const QString stock = schema::sizeSlotColumns("kcsl").mid(0, 8).join(", ");
    QList<BenchFigure> figures;
    for (const QString& category : {QString(), QString("05")}) {
        queries::SizeCriteria criteria{.from = QDate(2026, 6, 1), .to = QDate(2026, 6, 30), .category = category,
                                       .asOf = QDate(2026, 6, 30)};
        queries::SizeAnalysis analysis(db);
        int listed = 0;
        const double programMs = bestOf(3, [&] {
            analysis.run(criteria);
            listed = int(analysis.salesTable().rows.size() + analysis.missingTable(0.1).rows.size());
            QList<queries::SizeAnalysis::Suggestion> suggestions;
            for (const queries::SizeAnalysis::Missing& m : analysis.missing(0.1)) suggestions.append(analysis.split(*m.item, 12));
            listed += int(analysis.suggestionTable(suggestions).rows.size());
        });
        const Params params{{"from", "2026-06-01 00:00:00"}, {"until", "2026-07-01 00:00:00"},
                            {"lo", category}, {"hi", category + QChar(0xFFFF)}};
        const QString within = category.isEmpty() ? QString() : " and +Spbm in (select Spbm from ASPKM where Splb >= :lo and Splb < :hi)";
        const double engineMs = bestOf(3, [&] {
            stepped(db, "select Spbm, Spmc, ArtNo, color, Splb, Scale, Kcsl, lastckrq, " + stock + " from ASPKM"
                            + (category.isEmpty() ? QString() : " where Splb >= :lo and Splb < :hi"),
                    params);
            stepped(db, "select Spbm, " + sums + " from AXSLSZ where Djhm is not null and Rq >= :from and Rq < :until" + within
                            + " group by Spbm",
                    params);
            stepped(db, "select Spbm, " + sums + " from ASPMXZM where Djhm like 'R%' and Rq >= :from and Rq < :until" + within
                            + " group by Spbm",
                    params);
        });
        figures.append({QString("尺码分析三页(%1, 一个月, %2 行)").arg(category.isEmpty() ? "全部商品" : "一个类别").arg(listed),
                        programMs, engineMs});
    }
    db.exec("update System set SLY = :n", {{"n", sizesBefore}});
    return figures;
}
