#include "stockdocs/stocksummary.h"

namespace stocksummary {
namespace {

const char* kQuantity = "0;-0;#";
const char* kMoney = "0.00;-0.00;#";

using Footer = Column::Footer;

// Goods columns shared by the by-goods queries of both summaries.
QList<Column> goodsColumns(const QString& nameFooter) {
    return {{"spbm", "商品编码"},
            {"spmc", "商品名称", {}, nameFooter.isEmpty() ? Footer::None : Footer::Text, nameFooter},
            {"artno", "货号"},
            {"ggxh", "规格型号"},
            {"jldw", "单位"}};
}

// The cost columns of the stock-out summary: the goods' current average cost.
QList<Column> costColumns() {
    return {{"jhjg", "平均进价|单价", kMoney}, {"jhje", "平均进价|金额", kMoney}, {"mlje", "毛利", kMoney}};
}

// Gross profit: the sales amount less the cost at the current average cost.
std::function<void(RowSet&)> profitFrom(const QString& amount) {
    return [amount](RowSet& rows) {
        rows.addCalculatedField("mlje", [amount](const RowView& row) {
            return QVariant(row.value(amount).toDouble() - row.value("jhje").toDouble());
        });
    };
}

// The posted lines of the documents the condition takes in, totalled per
// goods item once: a subquery "t" of the item's code and its totals. The
// header status is tested (the by-category summaries) or the line status
// (the by-goods ones); the condition names the header's date and poster
// and the line's document number.
QStringList itemTotals(const QString& lines, const QString& headers, bool lineStatus, const QString& totals) {
    return {QString("(select a.spbm,%1 from %2 as a,%3 as b").arg(totals, lines, headers),
            QString(" where a.djhm=b.djhm and %1.bzw='3'").arg(lineStatus ? "a" : "b"),
            kConditionLine,
            " group by a.spbm) as t"};
}

// By category and goods: each item's row from its totals, looked up in the
// goods once; the category subtotals and the grand total added up from the
// items' totals by category, each category named once. The grand total row
// is there even when nothing was posted. Stock-out adds the current average
// cost and the quantity valued at it.
QStringList byCategoryAndGoods(const QString& lines, const QString& headers, bool withCost) {
    const QString totals = "sum(a.jbsl) as sl,sum(a.je) as je";
    return QStringList{QString("select 0 as hzxh,c.splb,0 as lbxh,t.spbm as spbm,c.spmc,c.artno,c.ggxh,c.color,c.jldw,%1t.sl,t.je%2")
                           .arg(withCost ? "c.kcjg as jhjg," : "", withCost ? ",c.kcjg*t.sl as jhje" : ""),
                       "from"}
           + itemTotals(lines, headers, false, totals)
           + QStringList{",aspkm as c where t.spbm=c.spbm",
                         "union all",
                         QString("select case when v.k=2 then 9 else 0 end,coalesce(case when v.k=1 then y.splb end,''),9,'',"
                                 "case when v.k=2 then '　合　　计' else case when v.k=1 then y.lbmc end end,"
                                 "case when v.k=2 then '' else '　小　　计' end,'','','',%1sum(y.sl),sum(y.je)%2")
                             .arg(withCost ? "0," : "", withCost ? ",sum(y.jhje)" : ""),
                         "from (select 1 as k union all select 2) as v left join",
                         " (select s.splb,d.bm as lbbm,d.mc as lbmc,s.sl,s.je" + QString(withCost ? ",s.jhje" : ""),
                         "  from (select c.splb,sum(t.sl) as sl,sum(t.je) as je" + QString(withCost ? ",sum(c.kcjg*t.sl) as jhje" : ""),
                         "   from"}
           + itemTotals(lines, headers, false, totals)
           + QStringList{"   ,aspkm as c where t.spbm=c.spbm group by c.splb) as s",
                         "  left join asplb as d on s.splb=d.bm) as y",
                         " on v.k=2 or y.lbbm is not null",
                         "group by v.k,case when v.k=1 then y.splb end,case when v.k=1 then y.lbmc end",
                         "having v.k=2 or count(y.lbbm)>0",
                         "order by hzxh,splb,lbxh,spbm"};
}

// By goods: each item's totals with its goods columns and `priced`, looked
// up once, in code order.
QStringList byGoods(const QString& lines, const QString& headers, const QString& priced) {
    return QStringList{QString("select t.spbm as spbm,b.spmc,b.artno,b.ggxh,b.color,b.jldw,t.rksl,t.rkje,%1").arg(priced),
                       "from aspkm as b cross join"}
           + itemTotals(lines, headers, true, "sum(a.jbsl) as rksl,sum(a.je) as rkje")
           + QStringList{"where t.spbm=b.spbm", "order by b.spbm"};
}

Kind makeStockIn() {
    Kind k;
    k.dialogName = "frmhzrkd";
    k.dialogCaption = "商品入库统计汇总...";
    k.resultName = "frmhzrkdcx";
    k.resultCaption = "Quorvel商业信息系统商品入库汇总查询....";
    k.reportTitle = "商品入库单汇总表";
    k.headerTable = "ASPRKD";

    Query q1{"Q1", "方式一[&1]", "入库单汇总表....", byCategoryAndGoods("asprkdd", "asprkd", false),
             goodsColumns({}) + QList<Column>{{"sl", "入库数量", kQuantity}, {"je", "入库金额", kMoney}},
             true};

    Query q2{"Q2", "方式二[&2]", "入库单汇总表....",
             byGoods("asprkdd", "asprkd", "b.pfdj,b.xsdj"),
             goodsColumns("合　　计") + QList<Column>{{"rksl", "数量", kQuantity, Footer::Sum, kQuantity},
                                                     {"rkje", "金额", kMoney, Footer::Sum, kMoney},
                                                     {"pfdj", "进批差价|批发价", kMoney},
                                                     {"pfje", "进批差价|批发金额", kMoney, Footer::Sum, kMoney},
                                                     {"jpcj", "进批差价|差价金额", kMoney, Footer::Sum, kMoney}}};
    // What came in, valued at the current wholesale price, and the difference.
    q2.addComputedColumns = [](RowSet& rows) {
        auto wholesale = [](const RowView& row) { return row.value("rksl").toDouble() * row.value("pfdj").toDouble(); };
        rows.addCalculatedField("pfje", [wholesale](const RowView& row) { return QVariant(wholesale(row)); });
        rows.addCalculatedField("jpcj", [wholesale](const RowView& row) {
            return QVariant(wholesale(row) - row.value("rkje").toDouble());
        });
    };

    Query q3{"Q3", "方式三[&3]", {},
             {"select a.khbm as bm,b.mc as mc,sum(a.je) as je",
              "from asprkd as a,agys as b",
              "where a.khbm=b.bm and a.bzw='3'",
              kConditionLine,
              "group by a.khbm,b.mc",
              "union",
              "select \"9999\" as bm,\"　合 　计\" as mc,sum(a.je) as je",
              "from asprkd as a,agys as b",
              "where a.khbm=b.bm and a.bzw='3'",
              kConditionLine},
             {{"bm", "单位编码"}, {"mc", "单位名称"}, {"je", "金　额", kMoney}}};

    k.queries = {q1, q2, q3};
    return k;
}

Kind makeStockOut() {
    Kind k;
    k.dialogName = "frmhzckd";
    k.dialogCaption = "商品出库统计汇总...";
    k.resultName = "frmhzckdcx";
    k.resultCaption = "Quorvel商业信息系统商品出库汇总查询....";
    k.reportTitle = "商品出库汇总表";
    k.headerTable = "ASPCKD";

    Query c1{"C1", "出库汇总[&1]", "出库商品汇总表....", byCategoryAndGoods("aspckdd", "aspckd", true),
             goodsColumns({}) + QList<Column>{{"sl", "出库数量", kQuantity}, {"je", "出库金额", kMoney}} + costColumns(),
             true, profitFrom("je")};

    Query c2{"C2", "金额汇总[&2]", "出库单汇总表....",
             {"select 0 as hzxh,skfs,sum(je) as je from aspckd as a",
              "where bzw='3'",
              kConditionLine,
              "group by skfs",
              "union",
              "select 9 as hzxh,'合计' as skfs,sum(je) as je from aspckd as a",
              "where bzw='3'",
              kConditionLine,
              "order by hzxh"},
             {{"skfs", "项目"}, {"je", "金　额", kMoney}}};

    Query c3{"C3", "部门汇总[&3]", {},
             {"select a.khbm as khbm,b.mc as khmc,sum(je) as je  from aspckd as a,abmk as b ",
              "where bzw='3' and a.khbm=b.bm",
              kConditionLine,
              "group by a.khbm,b.mc",
              "union",
              "select 'ZZZZZ' as khbm,'合计' as khmc,sum(je) as je from aspckd as a",
              "where bzw='3'",
              kConditionLine,
              ""},
             {{"khmc", "单位名称"}, {"je", "金额", kMoney}}};

    Query c4{"C4", "方式四[&4]", {}, byGoods("aspckdd", "aspckd", "b.kcjg as jhjg,b.kcjg*t.rksl as jhje"),
             goodsColumns("合　　计") + QList<Column>{{"rksl", "数量", {}, Footer::Sum, kQuantity},
                                                     {"rkje", "金额", kMoney, Footer::Sum, kMoney}} + costColumns(),
             false, profitFrom("rkje")};

    k.queries = {c1, c2, c3, c4};
    return k;
}

}  // namespace

QString paddedNumber(const QString& typed) {
    const QString number = typed.trimmed();
    return number.size() >= 9 ? number : number.rightJustified(9, '0');
}

Condition condition(const Criteria& c) {
    Condition w;
    if (!c.poster.isEmpty()) {
        w.text = "and ryjz = :ryjz ";
        w.params.insert("ryjz", c.poster);
    }
    if (c.by == Criteria::By::Number) {
        w.text += " and (a.djhm>=:djhmfrom and a.djhm<=:djhmto)";
        w.params.insert("djhmfrom", paddedNumber(c.numberFrom));
        w.params.insert("djhmto", paddedNumber(c.numberTo));
    } else {
        w.text += QString(" and (rq>=#%1# and rq<#%2#)")
                      .arg(c.from.toString("yyyy-MM-dd"), c.to.addDays(1).toString("yyyy-MM-dd"));
    }
    return w;
}

QString statement(const Query& query, const QString& condition) {
    QStringList lines = query.lines;
    for (QString& line : lines)
        if (line == kConditionLine) line = condition;
    return lines.join('\n');
}

const Kind& stockIn() {
    static const Kind kind = makeStockIn();
    return kind;
}

const Kind& stockOut() {
    static const Kind kind = makeStockOut();
    return kind;
}

SummaryRun::SummaryRun(Database& db, const Kind& kind) : db_(db), kind_(kind) {
    for (const Query& q : kind.queries) {
        auto rows = std::make_unique<RowSet>(db_);
        if (q.addComputedColumns) q.addComputedColumns(*rows);
        rows_.push_back(std::move(rows));
    }
}

SummaryRun::~SummaryRun() = default;

void SummaryRun::run(const Criteria& criteria) {
    const Condition w = condition(criteria);
    // The tabs of one summary add up to each other only when they read the same book.
    Database::ReadTransaction snapshot(db_);
    for (size_t i = 0; i < rows_.size(); ++i) {
        RowSet& rows = *rows_[i];
        rows.close();
        rows.setQuery(statement(kind_.queries[qsizetype(i)], w.text));
        for (auto it = w.params.begin(); it != w.params.end(); ++it) rows.setParam(it.key(), it.value());
        rows.open();
    }
}

void SummaryRun::showDetail(int query, bool on) {
    if (on) rows(query).clearFilter();
    else rows(query).setFilter([](const RowView& row) { return row.value("lbxh").toInt() == 9; });
}

}  // namespace stocksummary
