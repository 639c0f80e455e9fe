// Daily business held for every caller while the month is closed: a new
// document of each kind, posting, and documents read in from a file.
#include "documents/dailybusiness.h"

#include "database/rowset.h"
#include "database/schema.h"
#include "documents/posting.h"
#include "importing/importer.h"
#include "moneydocs/moneydocs.h"
#include "moneydocs/orders.h"
#include "stockdocs/stockin.h"
#include "stockdocs/stockout.h"
#include "support/openbook.h"
#include "support/stockbook.h"

#include <gtest/gtest.h>

#include <memory>

using namespace stockbook;

namespace {

// Goods G1, supplier S1, customer C1 and one unposted stock-in document
// 000000001 counted by its counter; one size in use.
class Shop : public OpenBook {
public:
    // The constructor seeds one goods item, one supplier, one customer and one unposted stock-in
    // document, with one size slot in use; config.refresh() is needed so the cached configuration
    // sees the updated System row.
    explicit Shop(const QString& state) {
        session.setOperator("zhang", "张三", {});
        session.setBusinessDate(QDate(2004, 3, 15));
        Database& db = dbm.dbapp;
        addGoods(db, {.code = "G1"});
        addParty(db, "AGYS", {.code = "S1"});
        addParty(db, "ABMK", {.code = "C1"});
        addDocument(db, "ASPRKD", "asprkdd", "000000001", "S1", {{.code = "G1", .sl = 2, .dj = 5}});
        // Ykrkdh = 1 marks number 000000001 as taken, so a new stock-in gets the next one; Sys2
        // holds the state under test, and only "1" lets business proceed in the test below.
        db.exec("update System set SLY = 1, Ykrkdh = 1, Sys2 = :state", {{"state", state}});
        dbm.config.refresh();
    }

    // A new document of `kind` for `party`, saved as a window saves it; what
    // the user was told, empty when it was saved.
    using MakeRules = std::function<std::unique_ptr<DocumentRules>(const DocumentRules::Context&, RowSet& header,
                                                                   RowSet& lines, RowSet& goods, RowSet& parties)>;
    // saveNew builds row sets the way a document window does: lines only when the kind has a line
    // table, tied to the header by its number field so they follow the current header. It returns
    // "not begun" when append or setting the party is refused, an empty string when post succeeds,
    // else the prompter's messages joined by newlines.
    QString saveNew(const DocumentKind& kind, const QString& party, const MakeRules& makeRules) {
        Database& db = dbm.dbapp;
        RowSet header(db), lines(db), goods(db), parties(db);
        goods.setTable("ASPKM", "Spbm");
        parties.setTable(kind.partyTable, "Bm");
        header.setTable(kind.headerTable, "ASPRKD#PX");
        if (!kind.lineTable.isEmpty()) {
            lines.setTable(kind.lineTable, "DJHM", "DJHM = :" + kind.numberField);
            lines.setMaster(&header, {kind.numberField});
        }
        const auto rules = makeRules(DocumentRules::Context::of(context), header, lines, goods, parties);
        // The rules are installed before any row set is opened.
        rules->install();
        for (RowSet* r : {&goods, &parties, &header}) r->open();
        if (!kind.lineTable.isEmpty()) lines.open();
        if (!header.append() || !header.setValue(kind.partyField, party)) return "not begun";
        return header.post() ? QString() : prompter.messages.join('\n');
    }
    QString importAndPost() {
        const importing::Options options{.post = true, .businessDate = QDate(2004, 3, 15), .operatorName = "张三"};
        // One stock-in line for supplier S1 and goods G1, quantity 2 with 2 in slot A, imported
        // with posting turned on.
        const auto outcome = importing::importCsv(dbm.dbapp, importing::Kind::StockIn,
                                                  importing::CsvFile::parse("单据,供货单位编码,商品编码,数量,slA\n1,S1,G1,2,2\n"),
                                                  options);
        // value(0) gives a default refusal with an empty reason when there is none, so a refused
        // import with no listed refusal returns an empty string.
        return outcome.written() ? QString() : outcome.refusals.value(0).reason;
    }
    QString post() {
        const posting::Result result = posting::post(dbm.dbapp, stockin::kind(), "000000001", "张三");
        return result.posted() ? QString() : result.message;
    }
};

// Every row of every table: what a refused caller leaves as it found it.
QList<QVariantList> wholeBook(Database& db) {
    QList<QVariantList> all;
    // Rows of every schema table are concatenated, so comparing two snapshots catches a write
    // anywhere in the book.
    for (const schema::Table& table : schema::tables()) all += tableRows(db, table.name);
    return all;
}

template <typename Rules>
std::unique_ptr<DocumentRules> withLines(const DocumentRules::Context& c, RowSet& h, RowSet& l, RowSet& g, RowSet& p) {
    return std::make_unique<Rules>(c, h, l, g, p);
}
Shop::MakeRules money(const DocumentKind& kind) {
    return [&kind](const DocumentRules::Context& c, RowSet& h, RowSet&, RowSet& g, RowSet& p) {
        return std::unique_ptr<DocumentRules>(std::make_unique<MoneyDocumentRules>(kind, c, h, g, p));
    };
}

TEST(DailyBusinessTest, EveryCallerIsHeldUntilWorkStartsAndNothingIsWritten) {
    const QList<QPair<const char*, std::function<QString(Shop&)>>> callers{
        {"new stock-in", [](Shop& s) { return s.saveNew(stockin::kind(), "S1", withLines<StockInRules>); }},
        {"new stock-out", [](Shop& s) { return s.saveNew(stockout::kind(), "C1", withLines<StockOutRules>); }},
        {"new receipt", [](Shop& s) { return s.saveNew(moneydocs::receipt(), "C1", money(moneydocs::receipt())); }},
        {"new payment", [](Shop& s) { return s.saveNew(moneydocs::payment(), "S1", money(moneydocs::payment())); }},
        {"new order", [](Shop& s) { return s.saveNew(orders::kind(), "S1", withLines<OrderRules>); }},
        {"post", [](Shop& s) { return s.post(); }},
        {"import rkd --post", [](Shop& s) { return s.importAndPost(); }},
    };
    // Each caller runs against a fresh Shop in each of the three states, so one run's writes never
    // reach another's snapshot.
    for (const auto& [caller, run] : callers)
        for (const char* state : {"2", "0", "1"}) {
            SCOPED_TRACE(QString("%1 in state %2").arg(caller, state).toStdString());
            Shop shop(state);
            Database& db = shop.dbm.dbapp;
            const QList<QVariantList> before = wholeBook(db);
            const QString told = run(shop);
            // State "1" must succeed with nothing told and change the book; states "2" and "0"
            // must answer with the closed message and leave every row as it was.
            if (QString(state) == "1") {
                EXPECT_EQ(told.toStdString(), "");
                EXPECT_TRUE(wholeBook(db) != before) << "the business was done";
            } else {
                EXPECT_TRUE(told.contains(dailybusiness::kClosed)) << told.toStdString();
                EXPECT_TRUE(wholeBook(db) == before) << "nothing written";
            }
        }
}

TEST(DailyBusinessTest, GoodsAndPartiesAreStillImportedAfterMonthEnd) {
    Shop shop("2");
    // No .post here: a supplier import is master data, and it must still be written while the
    // state is "2".
    const importing::Options options{.businessDate = QDate(2004, 3, 15), .operatorName = "张三"};
    const auto outcome = importing::importCsv(shop.dbm.dbapp, importing::Kind::Suppliers,
                                              importing::CsvFile::parse("单位编码,单位名称\nS2,远东皮革\n"), options);
    EXPECT_TRUE(outcome.written());
    EXPECT_EQ(shop.dbm.dbapp.scalar("select Mc from AGYS where Bm = 'S2'").toString(), "远东皮革");
}

}  // namespace
