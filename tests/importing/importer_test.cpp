/*
 * Drives importing::importCsv and importFile against a test book with three sizes in use, two
 * goods, a supplier and a customer. The files cover goods, parties, and stock-in and stock-out
 * documents, and the tests check the defaults each import writes. Every refused title or cell, and
 * a database failure part-way, must leave every table an import may write exactly as it was. A
 * refusal gives the file line (the title row is 1, and a quoted line break starts a new line), the
 * column title as written in the file, and a reason. Tests compare whole refusal lists against a
 * snapshot taken by book() before the import.
 */
#include "importing/importer.h"

#include "documents/documentrules.h"
#include "masterdata/masterdatarules.h"
#include "stockdocs/stockout.h"
#include "support/gb18030.h"
#include "support/stockbook.h"
#include "support/testdatabase.h"
#include "support/enginefaults.h"
#include "support/joinedrows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace stockbook;
using importing::Kind;
using importing::Outcome;
using importing::Refusal;

namespace importing {
// Compared whole in the tests, printed when they differ.
bool operator==(const Refusal& a, const Refusal& b) {
    // Defined inside importing so EXPECT_EQ finds it by argument-dependent lookup, and PrintTo,
    // found the same way, shows each Refusal when lists differ.
    return a.line == b.line && a.column == b.column && a.reason == b.reason;
}
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << "{" << r.line << ", " << r.column.toStdString() << ", " << r.reason.toStdString() << "}";
}
}  // namespace importing

namespace {

// A book with sizes 36–38 in use, two goods, a supplier and a customer.
class ImportTest : public testing::Test {
protected:
    ImportTest() {
        // SLY = 3 puts sizes 36, 37 and 38 in slots A, B and C, so the files' size titles map to
        // kcslA, kcslB and kcslC.
        db().exec("update System set SLY = 3, SA = '36', SB = '37', SC = '38'");
        // G1 starts with 10 in stock, split 4 and 6 over the first two sizes, with a package size
        // of 12. Its retail price 398 and wholesale price 320 are the prices stock-out falls back
        // on.
        addGoods(db(), {.code = "G1", .kcsl = 10, .kcje = 50, .kcjg = 5, .sizes = {4, 6}, .scale = 12, .xsdj = 398, .pfdj = 320});
        addGoods(db(), {.code = "G2", .name = "袜子", .xsdj = 25, .pfdj = 18});
        addParty(db(), "AGYS", {.code = "S1", .name = "华南鞋业"});
        addParty(db(), "ABMK", {.code = "C1", .name = "阳光体育"});
        options.businessDate = QDate(2004, 3, 15);
        options.operatorName = "张三";
    }
    Database& db() { return t.db(); }
    // The text is encoded as UTF-8 bytes and parsed before importing, with whatever options the
    // test has set by then.
    Outcome import(Kind kind, const QString& csv) { return importing::importCsv(db(), kind, importing::CsvFile::parse(csv.toUtf8()), options); }
    // Everything an import may write.
    QList<QVariantList> book() {
        QList<QVariantList> all;
        // System is included so that a numbering counter moved by a refused file would also show
        // as a change.
        for (const char* table : {"ASPKM", "AGYS", "ABMK", "ASPRKD", "asprkdd", "ASPCKD", "ASPCKDD", "ASPMXZM",
                                  "AGYMXZ", "ABMMXZ", "AXSLSZ", "ABMLSZ", "System"})
            all += tableRows(db(), table);
        return all;
    }
    QVariantList goods(const QString& code, const QString& columns) {
        // Returns the selected columns of one goods row. The list is empty when the code is not in
        // the book, because value(0) on an empty list gives an empty default.
        return db().rows(QString("select %1 from ASPKM where Spbm = :c").arg(columns), {{"c", code}}).value(0);
    }

    TestDatabase t;
    importing::Options options;
};

TEST_F(ImportTest, GoodsAreWrittenWithTheCataloguesDefaultsAndQuotedTexts) {
    // The quoted name keeps its comma, and each doubled quote becomes one quote. The quoted 规格型号
    // cell keeps its line break.
    const Outcome outcome = import(Kind::Goods, "商品编码,商品名称,基本单位,零售价,库存数量,库存单价,36,37,规格型号\n"
                                                "N1,\"慢跑鞋, \"\"轻\"\"款\",双,328,5,20,2,3,\n"
                                                "N2,袜子,,,,,,,\"两行\n规格\"\n");
    ASSERT_TRUE(outcome.written()) << outcome.refusals.value(0).reason.toStdString();
    EXPECT_EQ(outcome.summary, "已导入商品 2 种");
    // kcje is 5 × 20 = 100. Size 36 fills kcslA with 2 and size 37 fills kcslB with 3.
    EXPECT_EQ(goods("N1", "Spmc, Jldw, Xsdj, Kcsl, kcjg, kcje, kcslA, kcslB, Scale"),
              QVariantList({"慢跑鞋, \"轻\"款", "双", 328.0, 5.0, 20.0, 100.0, 2.0, 3.0, 1}))
        << "the stock value follows quantity and price; the package size defaults to 1";
    EXPECT_EQ(goods("N2", "Ggxh, Kcsl, kcslC"), QVariantList({"两行\n规格", 0.0, 0.0}));
}

TEST_F(ImportTest, OneBadRowWritesNothingAndIsReportedWithItsLineAndColumn) {
    const QList<QVariantList> before = book();
    // 编码 and 名称 are accepted as titles. G1 already exists in the book. It is reported on the fifth
    // line because N2's quoted break fills lines three and four.
    const Outcome outcome = import(Kind::Goods, "编码,名称,规格型号\nN1,跑鞋,\nN2,袜子,\"两行\n的规格\"\nG1,重复,\nN3,袜子,\n");
    EXPECT_EQ(outcome.refusals, QList<Refusal>({{5, "编码", "关键字(编码)不能重复!"}}))
        << "the title the file used; line 5 counts the quoted line break";
    EXPECT_EQ(book(), before);
}

TEST_F(ImportTest, EveryRefusedMasterDataRowIsReportedByTheWindowsRules) {
    const QList<QVariantList> before = book();
    // Every row is checked, not just up to the first refusal. Codes are compared regardless of
    // case, both within the file and against the book.
    const Outcome outcome = import(Kind::Goods,
                                   "商品编码,商品名称,转换比例,零售价,库存数量,36,37\n"
                                   "N1,好的,1,1,,,\n"
                                   "n1,同一文件中重复(不分大小写),1,1,,,\n"
                                   "g1,帐套中已有,1,1,,,\n"
                                   ",没有编码,1,1,,,\n"
                                   "N4,比例,201,1,,,\n"
                                   "N5,价格,1,一百,,,\n"
                                   "N6,配码,1,1,5,2,2\n"
                                   "N7890123456789012,编码太长,1,1,,,\n"
                                   "N8,比例和价格,0,x,,,\n");
    // A row with two bad cells, the tenth line, is reported once per cell, in column order. On the
    // eighth line, the sizes 2 + 2 fall short of the quantity 5.
    EXPECT_EQ(outcome.refusals, QList<Refusal>({
                                    {3, "商品编码", "关键字(编码)不能重复!"},
                                    {4, "商品编码", "关键字(编码)不能重复!"},
                                    {5, "商品编码", "编码不能为空，请输入编码!"},
                                    {6, "转换比例", "转换比例必须在 1 到 200 之间!"},
                                    {7, "零售价", "'一百' 不是有效的数值"},
                                    {8, "库存数量", "配码数量与总计数量不一致，请进行纠正！"},
                                    {9, "商品编码", "记录不能保存！\n数据太长：字段 ASPKM.Spbm 最多 16 个字符"},
                                    {10, "转换比例", "转换比例必须在 1 到 200 之间!"},
                                    {10, "零售价", "'x' 不是有效的数值"},
                                }));
    EXPECT_EQ(book(), before);
}

// A number the book could not keep to the cent never gets in: the cell is
// refused naming its column, and nothing of the file is written.
TEST_F(ImportTest, NumbersTheBookCannotKeepToTheCentAreRefusedNamingTheColumn) {
    const QList<QVariantList> before = book();
    const QString tooLarge = "超出数值的范围，绝对值必须小于 1000000000000";
    // NaN and the infinities are refused as not numbers. 1e308 and 1000000000000.01 are over the
    // bound, while 999999999999.99, just below it, is accepted.
    const Outcome outcome = import(Kind::Goods, "商品编码,商品名称,零售价,库存数量\n"
                                                "N1,甲,NaN,\n"
                                                "N2,乙,,inf\n"
                                                "N3,丙,-Infinity,\n"
                                                "N4,丁,1e308,\n"
                                                "N5,戊,,1000000000000.01\n"
                                                "N6,己,999999999999.99,\n");
    EXPECT_EQ(outcome.refusals, QList<Refusal>({
                                    {2, "零售价", "'NaN' 不是有效的数值"},
                                    {3, "库存数量", "'inf' 不是有效的数值"},
                                    {4, "零售价", "'-Infinity' 不是有效的数值"},
                                    {5, "零售价", "'1e308' " + tooLarge},
                                    {6, "库存数量", "'1000000000000.01' " + tooLarge},
                                }));
    // The same checks hold for a supplier's opening balance.
    const Outcome balances = import(Kind::Suppliers, "单位编码,单位名称,年初欠款\nS2,东方,nan\n");
    EXPECT_EQ(balances.refusals, QList<Refusal>({{2, "年初欠款", "'nan' 不是有效的数值"}}));
    // A sale priced 1e308, posted with the file.
    options.post = true;
    options.salesPricesTyped = true;
    // With posting on and typed prices allowed, an oversized price is still refused before
    // anything is posted.
    const Outcome sale = import(Kind::StockOut, "单据,单位编码,商品编码,36,单价\nA,C1,G1,1,1e308\n");
    EXPECT_EQ(sale.refusals, QList<Refusal>({{2, "单价", "'1e308' " + tooLarge}}));
    // None of the three files changed the book.
    EXPECT_EQ(book(), before);
}

// Codes and names are one line of plain text: a control character read from
// a file (NUL, ESC, tab, a quoted line break, DEL) is refused naming its
// column. Other texts may hold a line break.
TEST_F(ImportTest, ControlCharactersInCodesAndNamesAreRefusedNamingTheColumn) {
    const QList<QVariantList> before = book();
    const QString nul(QChar(0));
    // Built separately, because a NUL inside a string literal would end the char* text early.
    const Outcome goods = import(Kind::Goods, "商品编码,商品名称,规格型号\n"
                                              "N1\x1b,跑鞋,\n"
                                              "N2,跑" + nul + "鞋,\n"
                                              "N3,\"两行\n名称\",\n"
                                              "N\t4,跑鞋,\n"
                                              "N5,跑鞋,\"两行\n规格\"\n");
    // The quoted break in 规格型号, on the seventh and eighth lines, is allowed. The one in a name, on
    // the fourth line, is refused. The N4 row lands on the sixth line because of that break.
    EXPECT_EQ(goods.refusals, QList<Refusal>({
                                  {2, "商品编码", masterdata::kControlInCode},
                                  {3, "商品名称", masterdata::kControlInName},
                                  {4, "商品名称", masterdata::kControlInName},
                                  {6, "商品编码", masterdata::kControlInCode},
                              }));
    // The literal is split after \x7f because a hex escape would otherwise take in the following
    // '3' as a digit.
    const Outcome customers = import(Kind::Customers, "单位编码,单位名称\nC2,阳光\x1b[31m体育\nC\x7f" "3,东方\n");
    EXPECT_EQ(customers.refusals, QList<Refusal>({{2, "单位名称", masterdata::kControlInName},
                                                  {3, "单位编码", masterdata::kControlInCode}}));
    EXPECT_EQ(book(), before);
}

TEST_F(ImportTest, AGb18030FileWithChineseNamesIsAccepted) {
    // The text is encoded to GB18030 bytes and written to a real file, so importFile reads
    // non-UTF-8 input from disk.
    const QByteArray gb = toGb18030("单位编码,单位名称,联系人,开户银行\nS2,东方服饰制造厂,陈红,工商银行\n");
    QTemporaryDir dir;
    QFile file(dir.filePath("suppliers.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gb);
    file.close();

    const Outcome outcome = importing::importFile(db(), Kind::Suppliers, file.fileName(), options);
    ASSERT_TRUE(outcome.written()) << outcome.refusals.value(0).reason.toStdString();
    EXPECT_EQ(outcome.summary, "已导入供应商 1 家");
    // The supplier's balances jyje and ncye are written as 0.0 even though the file has no column
    // for them.
    EXPECT_EQ(db().rows("select Mc, Fzry, Khyh, jyje, ncye from AGYS where Bm = 'S2'").value(0),
              QVariantList({"东方服饰制造厂", "陈红", "工商银行", 0.0, 0.0}))
        << "balances start at zero, as a party added in its window";
}

TEST_F(ImportTest, ABadTitleRowWritesNothingAndNamesEachColumn) {
    // 名称 and 单位名称 are refused as the same column, and 手机 is not a known title. When the title row
    // is refused, no data cell is reported.
    const Outcome outcome = import(Kind::Customers, "编码,单位名称,名称,手机,,\nC2,甲,乙,1,,\nC3,丙,,,x,\nC4,丁,,,,,多\n");
    EXPECT_EQ(outcome.refusals, QList<Refusal>({{1, "名称", "与“单位名称”是同一列"}, {1, "手机", "不认识的列标题"}}));
    const Outcome missing = import(Kind::StockIn, "供货单位编码,商品编码\n");
    // A stock-in file without 单据 or 数量 is refused with one entry per missing column, all on the
    // title line.
    EXPECT_EQ(missing.refusals, QList<Refusal>({{1, "单据", "缺少这一列"}, {1, "数量", "缺少这一列"}}));
    const Outcome cells = import(Kind::Customers, "编码,名称,\nC2,甲,\nC3,丙,x\nC4,丁,,多\n");
    // A cell under an empty title, and a cell past the last title, are refused by column position,
    // not by title.
    EXPECT_EQ(cells.refusals,
              QList<Refusal>({{3, "第 3 列", "这一列没有标题"}, {4, "第 4 列", "多出的数据没有列标题"}}));
    EXPECT_EQ(db().scalar("select count(*) from ABMK").toInt(), 2);
}

// Stock-in rows: a document per 单据, its header on the first row.
const QString kStockIn = "单据,供货单位编码,摘要,商品编码,包装类型,数量,单价,36,37,38\n"
                       "1,S1,,G1,,1,6,4,4,4\n"
                       "1,S1,,G2,1,5,2,5,,\n"
                       "2,S1,补货,G2,,2,2,1,1,\n";

TEST_F(ImportTest, StockInDocumentsAreSavedUnpostedAndWithPostAlsoPosted) {
    const Outcome saved = import(Kind::StockIn, kStockIn);
    ASSERT_TRUE(saved.written()) << saved.refusals.value(0).reason.toStdString();
    EXPECT_EQ(saved.summary, "已导入入库单 2 张(3 条分录)，单据号码 000000001 至 000000002");
    // Numbers come from the book's counter, and the date is the business date. A blank note
    // becomes the supplier's default note. BZW "1" marks a saved document that is not posted.
    EXPECT_EQ(db().rows("select DJHM, RQ, KHBM, NOTE, BZW, RYZD from ASPRKD order by DJHM"),
              QList<QVariantList>({{"000000001", QDateTime(QDate(2004, 3, 15), QTime()), "S1", "从华南鞋业进货", "1", "张三"},
                                   {"000000002", QDateTime(QDate(2004, 3, 15), QTime()), "S1", "补货", "1", "张三"}}))
        << "numbered by the counter, dated with the business date, the supplier's default note";
    // G1 takes its package size 12 from the goods: 1 package gives JBSL 12, and at price 6 that
    // makes JE 72. G2, given package 1, takes 5 × 2 = 10.
    EXPECT_EQ(db().rows("select DJHM, FLBH, Spbm, BzLx, JBSL, JE, GGDW from asprkdd order by DJHM, FLBH"),
              QList<QVariantList>({{"000000001", 1, "G1", 12, 12.0, 72.0, "箱(12x)"},
                                   {"000000001", 2, "G2", 1, 5.0, 10.0, "双"},
                                   {"000000002", 1, "G2", 1, 2.0, 4.0, "双"}}))
        << "the package size comes from the goods unless given";
    // The stock-in counter moves to the last number used.
    EXPECT_EQ(db().scalar("select Ykrkdh from System").toInt(), 2);
    EXPECT_EQ(goods("G1", "Kcsl").value(0).toDouble(), 10) << "nothing posted";

    options.post = true;
    // The note is changed so the second file differs from the first. Its numbers carry on from the
    // counter at 3 and 4.
    const Outcome posted = import(Kind::StockIn, QString(kStockIn).replace(",补货,", ",再补货,"));
    ASSERT_TRUE(posted.written()) << posted.refusals.value(0).reason.toStdString();
    EXPECT_EQ(posted.summary, "已导入入库单 2 张(3 条分录)，单据号码 000000003 至 000000004，已记帐");
    // The joined text is each document's number, BZW and posting operator run together. BZW "3"
    // marks a posted document.
    EXPECT_EQ(joinedRows(db(), "select DJHM & BZW & RYJZ from ASPRKD where DJHM > '000000002'", " "),
              "0000000033张三 0000000043张三");
    // Stock grows by the base quantities: G1 10 + 12 = 22 and G2 0 + 5 + 2 = 7. The supplier's
    // balance takes 72 + 10 + 4 = 86.
    EXPECT_EQ(goods("G1", "Kcsl, kcje, kcslA").value(0).toDouble(), 22);
    EXPECT_EQ(goods("G2", "Kcsl").value(0).toDouble(), 7);
    EXPECT_EQ(db().scalar("select jyje from AGYS where Bm = 'S1'").toDouble(), 86);
    // Posting writes one ASPMXZM row per document line.
    EXPECT_EQ(db().scalar("select count(*) from ASPMXZM").toInt(), 3);
}

TEST_F(ImportTest, EveryRefusedDocumentRowIsReportedAndNothingIsWritten) {
    const QList<QVariantList> before = book();
    const Outcome outcome = import(Kind::StockIn,
                                   "单据,日期,供货单位编码,商品编码,包装类型,数量,单价,36,37,38\n"
                                   "1,,S1,G2,1,3,1,1,1,1\n"
                                   "1,,S1,NONE,1,3,1,1,1,1\n"    // goods unknown
                                   "1,,S1,G2,121,3,1,1,1,1\n"    // package size beyond 120
                                   "1,,S1,G2,1,3,1,1,1,\n"       // sizes short of the quantity
                                   "1,,S2,G2,1,1,1,1,,\n"        // another supplier on a later row
                                   "2,,XX,G2,1,1,1,1,,\n"        // supplier unknown: its lines wait
                                   "3,2004-03-16,S1,G2,1,1,1,1,,\n"  // not the business date
                                   ",,S1,G2,1,1,1,1,,\n"         // no document
                                   "4,2004/3/15,S1,G2,1,1.5,1,1,,\n");  // the business date, written otherwise
    // Refusals are not in file order. The row with no document comes first, then the header
    // conflict, then the line checks by line. The unknown supplier is reported once, on its
    // document's first line.
    EXPECT_EQ(outcome.refusals,
              QList<Refusal>({
                  {9, "单据", "单据列不能为空"},
                  {6, "供货单位编码", "与本单据第 2 行的表头不一致"},
                  {3, "商品编码", "编码不存在的商品!\n请重新录入,[F2]代码帮助."},
                  {4, "包装类型", "包装类型 121 超出允许范围(1 - 120)!"},
                  {5, "数量", "配码数量与总数量不一致，请进行纠正！"},
                  {7, "供货单位编码", "不存在的供应商代码!\n请重新录入...."},
                  {8, "日期", DocumentRules::kDateFixed},
                  {10, "数量", "配码数量与总数量不一致，请进行纠正！"},
              }));
    EXPECT_EQ(book(), before);
}

TEST_F(ImportTest, ABookThatLetsDatesBeChangedTakesTheFilesDates) {
    // With DjRqEdit set, a date in the file replaces the business date. 入库日期 is accepted as the
    // date column.
    db().exec("update System set DjRqEdit = 1");
    const Outcome outcome = import(Kind::StockIn, "单据,入库日期,供货单位编码,商品编码,数量,36\n1,2004-02-28,S1,G2,1,1\n");
    ASSERT_TRUE(outcome.written()) << outcome.refusals.value(0).reason.toStdString();
    EXPECT_EQ(db().scalar("select RQ from ASPRKD").toDate(), QDate(2004, 2, 28));
}

const char* kSales = "单据,销售方式,单位编码,单位名称,商品编码,36,37,单价\n"
                     "A,零售,,王先生,G1,1,1,\n"
                     "B,记帐,C1,别的名字,G1,1,,\n";

TEST_F(ImportTest, StockOutTakesTheWindowsDefaultsAndPricesByTheWayOfSale) {
    options.post = true;
    const Outcome outcome = import(Kind::StockOut, kSales);
    ASSERT_TRUE(outcome.written()) << outcome.refusals.value(0).reason.toStdString();
    // With no customer code, A goes to the walk-in code "0000" under the typed name, priced at
    // retail: 2 × 398 = 796. B takes C1's name from the list and the wholesale 320.
    EXPECT_EQ(db().rows("select KHBM, KHMC, SKFS, BZW, Je from ASPCKD order by DJHM"),
              QList<QVariantList>({{"0000", "王先生", "零售", "3", 796.0}, {"C1", "阳光体育", "记帐", "3", 320.0}}))
        << "the walk-in customer by default with the name typed; another customer's name is the list's";
    EXPECT_EQ(db().rows("select SL, DJ from ASPCKDD order by DJHM"), QList<QVariantList>({{2.0, 398.0}, {1.0, 320.0}}))
        << "the quantity is the sum of the sizes";
    // G1 loses 2 + 1 = 3 units, and C1's balance takes the amount of the sale on account.
    EXPECT_EQ(goods("G1", "Kcsl").value(0).toDouble(), 7);
    EXPECT_EQ(db().scalar("select jyje from ABMK where Bm = 'C1'").toDouble(), 320);
}

TEST_F(ImportTest, AStockOutPriceIsTakenOnlyWhenTheShopLetsSalesPricesChange) {
    const QString file = "单据,单位编码,商品编码,36,单价\nA,C1,G1,1,398\nA,C1,G1,1,300\n";
    // Without typed prices, a price equal to the goods' own 398 passes, and 300 is refused.
    EXPECT_EQ(import(Kind::StockOut, file).refusals, QList<Refusal>({{3, "单价", "商品销售价格不允许修改"}}))
        << "the goods' own price may be repeated";
    options.salesPricesTyped = true;
    ASSERT_TRUE(import(Kind::StockOut, file).written());
    EXPECT_EQ(joinedRows(db(), "select DJ from ASPCKDD"), "398,300");
}

TEST_F(ImportTest, AWalkInSaleOnAccountRollsBackTheWholeFileWithItsPostings) {
    options.post = true;
    const QList<QVariantList> before = book();
    const Outcome outcome = import(Kind::StockOut, QString(kSales) + "C,记帐,0000,散客,G1,1,,\nD,赊帐,C1,,G1,1,,\n");
    // Both refusals come after A and B, whose postings are rolled back with the rest of the file.
    EXPECT_EQ(outcome.refusals, QList<Refusal>({{4, "销售方式", stockout::kWalkInOnAccount},
                                               {5, "销售方式", "销售方式只能是零售、现金、记帐"}}));
    EXPECT_EQ(book(), before);
}

TEST_F(ImportTest, AFailureOfTheBookPartWayIsThrownAndLeavesTheBookAsItWas) {
    options.post = true;
    const QList<QVariantList> before = book();
    // The second document's posting fails in the engine, after the first was posted.
    enginefaults::failOn(db(), "insert", "AGYMXZ", "disk trouble", "before", "new.Djhm = '000000002'");
    // A database failure is thrown as DbError, not reported as a refusal.
    EXPECT_THROW(import(Kind::StockIn, kStockIn), DbError);
    EXPECT_EQ(book(), before);
}

}  // namespace
