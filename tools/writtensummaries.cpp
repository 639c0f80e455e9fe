// The by-goods stock summaries' statements as they were first written: every
// line joined with its header and goods item in each part of the statement,
// grouped on the goods' texts. The program runs rewritten statements that
// total each item once (stockdocs/stocksummary.cpp); these stay for the test
// that holds the two equal and for the benchmark that weighs one against the
// other.
#include "tools/writtensummaries.h"

namespace writtensummaries {

using stocksummary::kConditionLine;

// Dispatches on the query's name alone, so a query named Q1, Q2, C1 or C4 gets the fixed lines
// below whatever its own lines say. Each kConditionLine entry marks where the caller puts the
// condition, so a three-part union carries it three times.
QStringList lines(const stocksummary::Query& query) {
    // Item rows (hzxh 0, lbxh 0), one subtotal per category (lbxh 9) and one ungrouped grand total
    // (hzxh 9). The order by places each category's subtotal after its items and the total last:
    // category X's items sort by spbm, then 0,X,9, then 9,'',9.
    if (query.name == "Q1")
        return {"select 0 as hzxh,c.splb,0 as lbxh,a.spbm,c.spmc,c.artno,c.ggxh,c.color,c.jldw,sum(a.jbsl) as sl,sum(a.je) as je",
                "from asprkdd as a,asprkd as b,aspkm as c",
                "where a.djhm=b.djhm and a.spbm=c.spbm and b.bzw='3'",
                kConditionLine,
                "group by c.splb,a.spbm,c.spmc,c.artno,c.ggxh,c.color,c.jldw",
                "union",
                "select 0 as hzxh,c.splb,9 as lbxh,'' as spbm,d.mc as spmc,'　小　　计' as artno,'' as ggxh,'' as color,'' as jldw,sum(a.jbsl) as sl,sum(a.je)",
                "from asprkdd as a,asprkd as b,aspkm as c,asplb as d",
                "where a.djhm=b.djhm and a.spbm=c.spbm and b.bzw='3' and c.splb=d.bm",
                kConditionLine,
                "group by c.splb,d.mc",
                "union",
                "select 9 as hzxh,'' as splb,9 as lbxh,'' as spbm,'　合　　计' as spmc,'' as artno,'' as ggxh,'' as color,'' as jldw,sum(a.jbsl) as sl,sum(a.je)",
                "from asprkdd as a,asprkd as b,aspkm as c",
                "where a.djhm=b.djhm and a.spbm=c.spbm and b.bzw='3'",
                kConditionLine,
                "order by hzxh,splb,lbxh,spbm"};
    // One row per goods item, with no subtotal or total rows. Unlike Q1, it tests bzw on the line
    // table a rather than on the header.
    if (query.name == "Q2")
        return {"select a.spbm,b.spmc,b.artno,b.ggxh,b.color,b.jldw,sum(a.jbsl) as rksl,sum(a.je) as rkje,b.pfdj,b.xsdj",
                "from asprkdd as a,aspkm as b,asprkd as c",
                "where a.spbm=b.spbm and a.djhm=c.djhm and a.bzw='3'",
                kConditionLine,
                "group by a.spbm,b.spmc,b.artno,b.ggxh,b.color,b.jldw,b.pfdj,b.xsdj"};
    // Q1's three-part layout over the aspckdd/aspckd tables, with kcjg added. Item rows also group
    // on kcjg, and jhje sums kcjg times quantity per line: kcjg 2.5 with lines of 4 and 6 gives
    // 25.
    if (query.name == "C1")
        return {"select 0 as hzxh,c.splb,0 as lbxh,a.spbm,c.spmc,c.artno,c.ggxh,c.color,c.jldw,c.kcjg as jhjg,sum(a.jbsl) as sl,sum(a.je) as je,sum(c.kcjg*a.jbsl) as jhje",
                "from aspckdd as a,aspckd as b,aspkm as c",
                "where a.djhm=b.djhm and a.spbm=c.spbm and b.bzw='3'",
                kConditionLine,
                "group by c.splb,a.spbm,c.spmc,c.artno,c.ggxh,c.color,c.jldw,c.kcjg",
                "union",
                "select 0 as hzxh,c.splb,9 as lbxh,'' as spbm,d.mc as spmc,'　小　　计' as artno,'' as ggxh,'' as color,'' as jldw,0 as kcjg,sum(a.jbsl) as sl,sum(a.je),sum(c.kcjg*a.jbsl) as jgje",
                "from aspckdd as a,aspckd as b,aspkm as c,asplb as d",
                "where a.djhm=b.djhm and a.spbm=c.spbm and b.bzw='3' and c.splb=d.bm",
                kConditionLine,
                "group by c.splb,d.mc",
                "union",
                "select 9 as hzxh,'' as splb,9 as lbxh,'' as spbm,'　合　　计' as spmc,'' as artno,'' as ggxh,'' as color,'' as jldw,0 as kcjg,sum(a.jbsl) as sl,sum(a.je),sum(c.kcjg*a.jbsl) as jgje",
                "from aspckdd as a,aspckd as b,aspkm as c",
                "where a.djhm=b.djhm and a.spbm=c.spbm and b.bzw='3'",
                kConditionLine,
                "order by hzxh,splb,lbxh,spbm",
                ""};
    // C4 gives the per-item rows of C1 without subtotals, again testing bzw on the line table.
    if (query.name == "C4")
        return {"select a.spbm,b.spmc,b.artno,b.ggxh,b.color,b.jldw,sum(a.jbsl) as rksl,sum(a.je)as rkje,b.kcjg as jhjg,sum(b.kcjg*a.jbsl)  as jhje",
                "from aspckdd as a,aspkm as b,aspckd as c",
                "where a.spbm=b.spbm and a.djhm=c.djhm and a.bzw='3'",
                kConditionLine,
                "group by a.spbm,b.spmc,b.artno,b.ggxh,b.color,b.jldw,b.kcjg"};
    // Any other name keeps the query's own lines unchanged.
    return query.lines;
}

}  // namespace writtensummaries
