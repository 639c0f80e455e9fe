/*
 * Drives the stock-in document rules through the same four row sets a window would use (header,
 * lines, goods and suppliers), with the rules installed before the sets are opened, and checks
 * what the user is told through the test prompter. The fixture seeds goods G1 with package size 12
 * and G6 with 6, supplier S1 and three size slots in use. Lines are tied to the header by DJHM, so
 * moving or renumbering the header changes the lines shown. The tests cover taking numbers from
 * the System counter, line arithmetic, size-slot totals, deletion order, freezing posted
 * documents, the leave-document questions, posting with its once-per-login book check, and
 * duplicate goods codes through the goods cursor.
 */
#include "database/bookhealth.h"
#include "database/rowset.h"
#include "stockdocs/stockin.h"
#include "support/damagedbook.h"
#include "support/openbook.h"
#include "support/stockbook.h"
#include "support/enginefaults.h"

#include <gtest/gtest.h>

using namespace stockbook;

namespace {

// The stock-in window's row sets and rules, without the window.
class StockInRulesTest : public testing::Test {
protected:
    // b is declared before the row sets, so it exists when they are built on its connection.
    StockInRulesTest() : header(b.dbm.dbapp), lines(b.dbm.dbapp), goods(b.dbm.dbapp), suppliers(b.dbm.dbapp) {
        b.session.setOperator("zhang", "张三", {});
        b.session.setBusinessDate(QDate(2004, 3, 15));
        setSlotsInUse(3);
        addGoods(db(), {.code = "G1", .scale = 12});
        addGoods(db(), {.code = "G6", .scale = 6});
        // The supplier's name carries surrounding spaces; the default-note test shows them
        // trimmed.
        addParty(db(), "AGYS", {.code = "S1", .name = " 某厂 "});
        open();
    }
    // The rules read the slot count from the cached configuration, hence the refresh; the slot
    // test also calls open() again after each change so new rules are built.
    void setSlotsInUse(int sly) {
        db().exec("update System set SLY = :sly", {{"sly", sly}});
        b.dbm.config.refresh();
    }
    void open() {
        goods.setTable("ASPKM", "Spbm");
        suppliers.setTable("AGYS", "Bm");
        header.setTable("ASPRKD", "ASPRKD#PX");
        // rfkhmc shows the supplier's Mc, found by matching the header's KHBM against Bm in
        // suppliers.
        header.addLookupField("rfkhmc", "KHBM", &suppliers, "Bm", "Mc");
        lines.setTable("asprkdd", "DJHM", "DJHM = :DJHM");
        // The master link binds :DJHM from the header's current DJHM, so lines show only the
        // current document's rows.
        lines.setMaster(&header, {"DJHM"});
        addGoodsLookups(lines, goods);
        // Calling open() again replaces the rules, destroying the previous ones.
        rules = std::make_unique<StockInRules>(
            DocumentRules::Context::of(b.context),
            header, lines, goods, suppliers);
        rules->install();
        for (RowSet* r : {&goods, &suppliers, &header, &lines}) r->open();
    }
    Database& db() { return b.dbm.dbapp; }
    qint64 counter() { return db().scalar("select Ykrkdh from System").toLongLong(); }
    // A saved document for supplier S1 with its first line open.
    void newDocumentWithLine() {
        ASSERT_TRUE(header.append());
        header.setValue("KHBM", "S1");
        // enterLines saves the header first and then opens a first line in Insert state.
        ASSERT_TRUE(rules->enterLines());
        ASSERT_EQ(lines.state(), RowSet::State::Insert);
    }
    void typeLine(const QString& code, double sl, double dj, QList<double> sizes = {}) {
        lines.setValue("Spbm", code);
        lines.setValue("SL", sl);
        lines.setValue("DJ", dj);
        // sizes[i] goes to the i-th size-slot column of the "sl" family, so the first value lands
        // in slot A.
        for (int i = 0; i < sizes.size(); ++i) lines.setValue(schema::sizeSlotColumns("sl")[i], sizes[i]);
    }

    OpenBook b;
    RowSet header, lines, goods, suppliers;
    std::unique_ptr<StockInRules> rules;
};

TEST_F(StockInRulesTest, ANumberIsShownAtStartAndTakenAtTheFirstSave) {
    // With the counter at 41 the new header shows 000000042, zero-padded to nine digits, but the
    // counter is raised only when the document is saved, so cancelling leaves it at 41.
    db().exec("update System set Ykrkdh = 41");
    ASSERT_TRUE(header.append());
    EXPECT_EQ(header.value("DJHM").toString(), "000000042");
    EXPECT_EQ(header.value("BZW").toString(), "1");
    EXPECT_EQ(header.value("RQ").toDate(), QDate(2004, 3, 15));
    header.cancel();
    EXPECT_EQ(counter(), 41) << "a cancelled document leaves its number free";

    ASSERT_TRUE(header.append());
    EXPECT_EQ(header.value("DJHM").toString(), "000000042");
    header.setValue("KHBM", "S1");
    ASSERT_TRUE(header.post());
    EXPECT_EQ(counter(), 42);
    EXPECT_EQ(db().scalar("select RYZD from ASPRKD").toString(), "张三");
    // config.value shows 42 with no explicit refresh, so saving updates the cached configuration
    // too.
    EXPECT_EQ(b.dbm.config.value("Ykrkdh").toInt(), 42) << "the configuration row shows the raised counter";
}

TEST_F(StockInRulesTest, ANumberTakenMeanwhileGivesTheNextFreeOneAndTheUserIsTold) {
    ASSERT_TRUE(header.append());
    ASSERT_EQ(header.value("DJHM").toString(), "000000001");
    // Another workstation saved number 1 meanwhile; a stray document holds 2.
    db().exec("update System set Ykrkdh = 1");
    addDocument(db(), "ASPRKD", "asprkdd", "000000002", "S1", {});
    header.setValue("KHBM", "S1");
    ASSERT_TRUE(header.post());
    EXPECT_EQ(header.value("DJHM").toString(), "000000003");
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(b.prompter.messages, QStringList({"单据号码 000000001 已被使用，本单据的号码改为 000000003。"}));
}

TEST_F(StockInRulesTest, AHeaderNeedsAnExistingSupplierAndAFailedSaveKeepsTheCounter) {
    ASSERT_TRUE(header.append());
    header.setValue("KHBM", "S9");
    // An unknown supplier refuses the save, keeps the header in Insert and leaves the counter at
    // 0.
    EXPECT_FALSE(header.post());
    EXPECT_EQ(b.prompter.messages, QStringList({"不存在的供应商代码!\n请重新录入...."}));
    EXPECT_EQ(header.state(), RowSet::State::Insert);
    EXPECT_EQ(counter(), 0);
    // The write itself fails (an over-long invoice number): the counter is not raised either.
    header.setValue("KHBM", "S1");
    // failOn makes the insert into ASPRKD fail with the given error; the second message is the
    // general cannot-save one, and the counter still reads 0.
    enginefaults::failOn(db(), "insert", "ASPRKD", "disk full");
    EXPECT_FALSE(header.post());
    EXPECT_EQ(b.prompter.messages.mid(1, 1), QStringList({"单据不能保存！"}));
    EXPECT_EQ(counter(), 0);
}

TEST_F(StockInRulesTest, LineArithmeticAndUnitText) {
    newDocumentWithLine();
    lines.setValue("SL", 3);
    // G6 packs 6, so 3 packages give 18 base units in JBSL; switching to G1 gives 3 × 12 = 36, and
    // JE is JBSL times the price, 36 × 2.5 = 90.
    lines.setValue("Spbm", "G6");  // its package size recomputes from the quantity already typed
    EXPECT_EQ(lines.value("BzLx").toInt(), 6);
    EXPECT_DOUBLE_EQ(lines.value("JBSL").toDouble(), 18);
    lines.setValue("Spbm", "G1");
    lines.setValue("DJ", 2.5);
    EXPECT_EQ(lines.value("BzLx").toInt(), 12);
    EXPECT_DOUBLE_EQ(lines.value("JBSL").toDouble(), 36);
    EXPECT_DOUBLE_EQ(lines.value("JBDJ").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(lines.value("JE").toDouble(), 90);
    // A package size above 1 shows the package unit with its size in brackets; size 1 shows the
    // single unit.
    EXPECT_EQ(lines.value("GGDW").toString(), "箱(12x)");
    lines.setValue("BzLx", 1);
    EXPECT_EQ(lines.value("GGDW").toString(), "双");
    // setValue returns false for a size outside 1 to 120, and the old size 1 stays.
    EXPECT_FALSE(lines.setValue("BzLx", 121)) << "a package holds 1 to 120";
    EXPECT_EQ(lines.value("BzLx").toInt(), 1);
}

TEST_F(StockInRulesTest, TheSlotsInUseMustAddUpToTheBaseQuantity) {
    struct Case {
        int sly;
        double sl;  // packages of 12
        QList<double> sizes;
        bool saves;
    };
    // With 3 slots and 3 packages of 12 the base quantity is 36: 10 + 20 + 6 saves, 10 + 20 + 5 =
    // 35 is refused, and the 99 and 7 in later slots do not enter the sum. With no slots in use,
    // quantity 0 saves while quantity 1 cannot be matched and is refused.
    const Case cases[] = {
        {3, 3, {10, 20, 6}, true},
        {3, 3, {10, 20, 5}, false},
        {3, 3, {10, 20, 6, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, true},  // D..P not counted
        {0, 0, {}, true},
        {0, 1, {}, false},
    };
    for (const Case& c : cases) {
        setSlotsInUse(c.sly);
        open();
        newDocumentWithLine();
        typeLine("G1", c.sl, 1, c.sizes);
        b.prompter.messages.clear();
        EXPECT_EQ(lines.post(), c.saves) << c.sly << " " << c.sl;
        // Whether saved or refused, untyped slot columns now read 0, not null.
        EXPECT_FALSE(lines.value("slE").isNull()) << "empty slots became 0";
        if (!c.saves) {
            EXPECT_EQ(b.prompter.messages, QStringList({"配码数量与总数量不一致，请进行纠正！"}));
            // A refused line is cancelled so the next case starts clean.
            lines.cancel();
        }
    }
}

TEST_F(StockInRulesTest, AnUnknownGoodsCodeIsToldWhenTypedAndRefusedWhenSaved) {
    newDocumentWithLine();
    lines.setValue("SL", 0);
    QString focused;
    // focusLineColumn is the view hook the rules call to move the cursor to a line column; here it
    // records which one.
    rules->view.focusLineColumn = [&](const QString& f) { focused = f; };
    lines.setValue("Spbm", "NOPE");
    // Typing an unknown code tells the user at once and takes no package size; saving the line
    // refuses it with a second message and moves focus to Spbm.
    EXPECT_EQ(b.prompter.messages, QStringList({"编码不存的商品!\n请重新录入,[F2]代码帮助."}));
    EXPECT_EQ(lines.value("BzLx").toInt(), 1) << "the package size is not taken";
    EXPECT_FALSE(lines.post());
    EXPECT_EQ(b.prompter.messages.last(), "编码不存在的商品!\n请重新录入,[F2]代码帮助.");
    EXPECT_EQ(focused, "Spbm");
}

TEST_F(StockInRulesTest, EnteringTheLinesSavesTheHeaderAndOpensAFirstLine) {
    ASSERT_TRUE(header.append());
    header.setValue("KHBM", "S9");
    // enterLines saves the header first, so an unknown supplier stops it; once it names S1 the
    // save takes number 1 and the first line opens with FLBH 1 and the header's DJHM.
    EXPECT_FALSE(rules->enterLines()) << "the header must name an existing supplier first";
    header.setValue("KHBM", "S1");
    ASSERT_TRUE(rules->enterLines());
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(lines.state(), RowSet::State::Insert);
    EXPECT_EQ(lines.value("FLBH").toInt(), 1);
    EXPECT_EQ(lines.value("DJHM").toString(), "000000001");
}

TEST_F(StockInRulesTest, NewLinesNumberOnAfterTheLastEvenWithOneDeletedBetween) {
    newDocumentWithLine();
    for (int i = 0; i < 3; ++i) {
        if (i) {
            ASSERT_TRUE(lines.append());
        }
        typeLine("G1", 0, 1);
        ASSERT_TRUE(lines.post());
    }
    lines.first();
    // expectQuestion answers the next delete confirmation with yes.
    b.prompter.expectQuestion("是否要删除当前分录?", true);
    ASSERT_TRUE(lines.remove());
    ASSERT_TRUE(lines.append());
    EXPECT_EQ(lines.value("FLBH").toInt(), 4);
}

TEST_F(StockInRulesTest, TheDefaultNoteNamesTheSupplierOnlyWhenEmpty) {
    ASSERT_TRUE(header.append());
    header.setValue("KHBM", "S1");
    // noteEntered fills an empty NOTE with text built around the supplier's trimmed name; a note
    // already typed is kept.
    rules->noteEntered();
    EXPECT_EQ(header.value("NOTE").toString(), "从某厂进货");
    header.setValue("NOTE", "补货");
    rules->noteEntered();
    EXPECT_EQ(header.value("NOTE").toString(), "补货");
}

TEST_F(StockInRulesTest, AHeaderWithLinesIsDeletedOnlyAfterItsLines) {
    newDocumentWithLine();
    typeLine("G1", 0, 1);
    ASSERT_TRUE(lines.post());
    // A header with a saved line refuses deletion; a declined confirmation keeps the line, and
    // once the line is deleted the header can go after its own confirmation.
    EXPECT_FALSE(header.remove());
    EXPECT_EQ(b.prompter.messages.last(), "要删除单据应首先删除此单据所有分录!");
    b.prompter.expectQuestion("是否要删除当前分录?", false);
    EXPECT_FALSE(lines.remove());
    b.prompter.expectQuestion("是否要删除当前分录?", true);
    ASSERT_TRUE(lines.remove());
    b.prompter.expectQuestion("是否要删除当前单据?", true);
    EXPECT_TRUE(header.remove());
    EXPECT_EQ(db().scalar("select count(*) from ASPRKD").toInt(), 0);
}

TEST_F(StockInRulesTest, APostedDocumentRefusesEveryChange) {
    addDocument(db(), "ASPRKD", "asprkdd", "000000001", "S1", {{.code = "G1", .sl = 0, .dj = 1}});
    // BZW "3" on header and lines marks the document posted; refresh makes the row sets reread it
    // so the rules see the change.
    db().exec("update ASPRKD set BZW = '3'");
    db().exec("update asprkdd set BZW = '3'");
    header.refresh();
    lines.refresh();
    ASSERT_TRUE(rules->isFrozen());
    EXPECT_EQ(rules->statusText(), "单据已记帐");
    EXPECT_FALSE(header.edit());
    EXPECT_FALSE(lines.edit());
    EXPECT_FALSE(lines.append());
    EXPECT_FALSE(lines.remove());
    EXPECT_FALSE(header.remove());
    // Each refusal tells the user once, in the order tried: the cannot-modify message for editing
    // and appending, the cannot-delete one for both deletions.
    EXPECT_EQ(b.prompter.messages, QStringList({"单据已经记帐，不能修改!", "单据已经记帐，不能修改!",
                                                "单据已经记帐，不能修改!", "单据已经记帐，不能删除!",
                                                "单据已经记帐，不能删除!"}));
    // For a posted document enterLines returns true but leaves lines in Browse.
    EXPECT_TRUE(rules->enterLines()) << "entering the lines of a posted document opens none";
    EXPECT_EQ(lines.state(), RowSet::State::Browse);
}

TEST_F(StockInRulesTest, ANewDocumentNeverShowsAnotherOnesLinesAndItsOwnFollowItsRenumbering) {
    // The counter stands below a posted document's number (set back in the settings).
    addDocument(db(), "ASPRKD", "asprkdd", "000000001", "S1", {{.code = "G1", .sl = 1, .dj = 2}});
    // The counter is 0 while document 1 is posted, so the new header is offered 000000001 although
    // it is taken.
    db().exec("update ASPRKD set BZW = '3'");
    db().exec("update asprkdd set BZW = '3'");
    header.refresh();
    ASSERT_EQ(lines.recordCount(), 1);

    ASSERT_TRUE(header.append());
    ASSERT_EQ(header.value("DJHM").toString(), "000000001") << "the counter's next, though taken";
    // The new header's DJHM equals the posted document's, yet its line set must show none of that
    // document's lines.
    EXPECT_TRUE(lines.isEmpty()) << "the posted document's lines are not this one's";
    header.setValue("KHBM", "S1");
    ASSERT_TRUE(rules->enterLines());
    // The save in enterLines finds 1 taken and renumbers to 000000002, and the new first line
    // follows that number.
    EXPECT_EQ(header.value("DJHM").toString(), "000000002");
    EXPECT_EQ(b.prompter.messages, QStringList({"单据号码 000000001 已被使用，本单据的号码改为 000000002。"}));
    ASSERT_EQ(lines.recordCount(), 1) << "only its own first line";
    EXPECT_EQ(lines.state(), RowSet::State::Insert);
    typeLine("G1", 1, 3, {12});
    ASSERT_TRUE(lines.post());
    // Each document keeps its own first line under its own number; the posted line still has price
    // 2.
    EXPECT_EQ(db().rows("select DJHM, FLBH, DJ from asprkdd order by DJHM"),
              QList<QVariantList>({{"000000001", 1, 2.0}, {"000000002", 1, 3.0}}));
    lines.refresh();
    EXPECT_EQ(lines.recordCount(), 1) << "the lines shown are the renumbered document's";
}

TEST_F(StockInRulesTest, LeavingADocumentAsksOnlyAboutChanges) {
    using Answer = Prompter::Answer;
    struct Case {
        const char* name;
        QString supplier;                 // typed into a new document; empty: nothing typed
        std::optional<Answer> answer;     // none: no question
        bool leaves;
        int saved;
        QString told = {};
    };
    // An untouched new document leaves with no question; a typed supplier is asked about: Yes
    // saves, No drops, Cancel stays, and Yes with an unknown supplier stays with the refusal
    // shown. After each case cancelDocument, deleting every header and a refresh give the next
    // case a clean start.
    for (const Case& c : {Case{"untouched", "", std::nullopt, true, 0}, Case{"Yes saves", "S1", Answer::Yes, true, 1},
                          Case{"No drops", "S1", Answer::No, true, 0}, Case{"Cancel stays", "S1", Answer::Cancel, false, 0},
                          Case{"a refused save stays", "S9", Answer::Yes, false, 0, "不存在的供应商代码!\n请重新录入...."}}) {
        SCOPED_TRACE(c.name);
        b.prompter.messages.clear();
        ASSERT_TRUE(header.append());
        if (!c.supplier.isEmpty()) header.setValue("KHBM", c.supplier);
        if (c.answer) b.prompter.expectQuestion("单据已经修改，是否保存？", *c.answer);
        EXPECT_EQ(rules->leaveDocument(), c.leaves);
        EXPECT_EQ(db().scalar("select count(*) from ASPRKD").toInt(), c.saved);
        EXPECT_EQ(b.prompter.messages.join('|'), c.told);
        if (!c.leaves) {
            EXPECT_EQ(header.state(), RowSet::State::Insert);
            EXPECT_EQ(header.value("KHBM").toString(), c.supplier) << "what was typed is still there";
        }
        rules->cancelDocument();
        db().exec("delete from ASPRKD");
        header.refresh();
    }

    // A line: typed with goods, Yes saves it; an untouched new line goes silently.
    newDocumentWithLine();
    typeLine("G1", 1, 2, {12});
    b.prompter.expectQuestion("单据已经修改，是否保存？", Answer::Yes);
    // Yes saves the typed line; a line just appended and left untouched is then dropped with no
    // question, leaving lines in Browse and still one row in the table.
    EXPECT_TRUE(rules->leaveDocument());
    EXPECT_EQ(db().scalar("select count(*) from asprkdd").toInt(), 1);
    ASSERT_TRUE(lines.append());
    EXPECT_TRUE(rules->leaveDocument());
    EXPECT_EQ(lines.state(), RowSet::State::Browse);
    EXPECT_EQ(db().scalar("select count(*) from asprkdd").toInt(), 1);
}

TEST_F(StockInRulesTest, TheUnsavedLineRuleSavesALineWithGoodsAndDropsOneWithout) {
    newDocumentWithLine();
    lines.setValue("SL", 5);  // half-typed, no goods code yet
    // A line with no goods code is dropped, not saved, and leaving succeeds.
    EXPECT_TRUE(rules->leaveUnsavedLine());
    EXPECT_EQ(db().scalar("select count(*) from asprkdd").toInt(), 0);

    ASSERT_TRUE(lines.append());
    typeLine("G1", 1, 2, {12});  // 12 base units, all in slot A
    EXPECT_TRUE(rules->leaveUnsavedLine());
    EXPECT_EQ(db().scalar("select count(*) from asprkdd").toInt(), 1);

    ASSERT_TRUE(lines.append());
    typeLine("G1", 1, 2);  // sizes do not add up: the save is refused and the command stops
    // When the save of a line with goods is refused, leaveUnsavedLine returns false and the line
    // stays in editing.
    EXPECT_FALSE(rules->leaveUnsavedLine());
    EXPECT_TRUE(lines.isEditing());
}

TEST_F(StockInRulesTest, PostingSavesANewDocumentThenPostsIt) {
    newDocumentWithLine();
    typeLine("G1", 1, 2, {12});  // still being typed
    QStringList statuses;
    // showStatus is the view hook for the status text; here it collects each one.
    rules->view.showStatus = [&](const QString& s) { statuses.append(s); };
    b.prompter.expectQuestion("是否确定要对当前单据记帐？", true);
    // After the Yes, post saves the still-typed line and the header, then posts: one wait text and
    // no wait box are shown, the status is set once, the header shows BZW "3" and the operator in
    // RYJZ, and G1's stock rises by 1 package of 12.
    rules->post();
    EXPECT_TRUE(b.prompter.messages.isEmpty()) << b.prompter.messages.join("|").toStdString();
    EXPECT_EQ(b.prompter.waitTexts, QStringList({"正在进行单据记账，请等待...."}));
    EXPECT_EQ(b.prompter.waitBoxesShown, 0);
    EXPECT_EQ(statuses, QStringList({"正在记帐"}));
    EXPECT_EQ(header.value("BZW").toString(), "3") << "the window shows what posting wrote";
    EXPECT_EQ(header.value("RYJZ").toString(), "张三");
    EXPECT_DOUBLE_EQ(goods.value("Kcsl").toDouble(), 12);
    EXPECT_TRUE(rules->isFrozen());
}

// The first posting of a login reads the whole book: a damaged page is
// refused with what to do, and the file stays as it was; a book found sound
// is not read again until the next login.
TEST_F(StockInRulesTest, TheFirstPostingOfALoginRefusesADamagedBook) {
    newDocumentWithLine();
    typeLine("G1", 1, 2, {12});
    ASSERT_TRUE(rules->saveDocument());
    // damage spoils the file and dbm.open reopens it; the digest taken next lets the test prove
    // posting wrote nothing.
    damagedbook::damage(db());
    b.dbm.open();
    const QByteArray before = damagedbook::digest(b.t.databaseFile());
    b.prompter.expectQuestion("是否确定要对当前单据记帐？", true);
    rules->post();
    ASSERT_EQ(b.prompter.messages.size(), 1);
    EXPECT_TRUE(b.prompter.messages[0].startsWith(bookhealth::kDamaged)) << b.prompter.messages[0].toStdString();
    EXPECT_EQ(b.prompter.waitBoxesShown, 0);
    EXPECT_EQ(damagedbook::digest(b.t.databaseFile()), before);
    // The refused post leaves the document unposted and the book not marked sound for this login.
    EXPECT_EQ(header.value("BZW").toString(), "1");
    EXPECT_FALSE(b.session.bookFoundSound());
}

TEST_F(StockInRulesTest, ABookFoundSoundIsReadOncePerLogin) {
    EXPECT_FALSE(b.session.bookFoundSound());
    // On an undamaged book requireSoundOncePerLogin marks it sound for the session; setOperator
    // starts a new login, which clears the mark.
    b.dbm.requireSoundOncePerLogin();
    EXPECT_TRUE(b.session.bookFoundSound());
    b.session.setOperator("li", "李四", {});
    EXPECT_FALSE(b.session.bookFoundSound()) << "a new login reads the book again";
}

TEST_F(StockInRulesTest, PostingRefusals) {
    ASSERT_TRUE(header.append());
    header.setValue("KHBM", "S1");
    b.prompter.expectQuestion("是否确定要对当前单据记帐？", false);
    rules->post();
    // Confirming next posts a document with no lines: the header is saved but the post is refused
    // as invalid, so BZW stays "1".
    EXPECT_EQ(header.state(), RowSet::State::Insert) << "No leaves the document as it was";

    b.prompter.expectQuestion("是否确定要对当前单据记帐？", true);
    rules->post();
    EXPECT_EQ(b.prompter.messages, QStringList({"无效的单据,不能记帐！"}));
    EXPECT_EQ(db().rows("select BZW from ASPRKD"), QList<QVariantList>({{"1"}})) << "saved, still unposted";

    db().exec("update ASPRKD set BZW = '3'");
    header.refresh();
    // Once BZW reads "3", posting again only says the document is already posted.
    rules->post();
    EXPECT_EQ(b.prompter.messages.last(), "单据已经记帐!");
}

}  // namespace

namespace {

// Goods added or changed through the goods list's dialog are the window's
// goods cursor: a duplicate code is refused in the catalogue's words, a
// code from another goods item too, and the row stays in editing.
TEST_F(StockInRulesTest, ADuplicateGoodsCodeSavedThroughTheWindowsCursorIsToldInItsWords) {
    // goods is the window's own goods cursor, so appending code G1 again goes through the same
    // save checks.
    ASSERT_TRUE(goods.append());
    goods.setValue("Spbm", "G1");
    goods.setValue("Spmc", "重复");
    EXPECT_FALSE(goods.post());
    ASSERT_FALSE(b.prompter.messages.isEmpty());
    EXPECT_EQ(b.prompter.messages.last(), "关键字(编码)不能重复!");
    // The refused row stays in editing, and cancel clears it before the next check.
    EXPECT_TRUE(goods.isEditing());
    goods.cancel();

    ASSERT_TRUE(goods.locate("Spbm", "G6"));
    ASSERT_TRUE(goods.edit());
    goods.setValue("Spbm", "g1");  // codes compare without regard to case
    EXPECT_FALSE(goods.post());
    EXPECT_EQ(b.prompter.messages.last(), "关键字(编码)不能重复!");
    // The refused rename leaves the stored G6 row as it was.
    EXPECT_EQ(db().scalar("select count(*) from ASPKM where Spbm = 'G6'").toInt(), 1);
}

}  // namespace
