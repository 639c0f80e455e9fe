/*
 * Checks, without any window, the save and delete rules that the masterdata module installs on row
 * sets. The parameterised fixture opens the supplier or customer table named by the test parameter
 * and installs the party rules, so each TEST_P runs once per table. The ScriptedPrompter records
 * what the rules say, and tests compare its messages. The later tests set up their own database
 * and run the same checks over every code-keyed list. Empty or blank codes, and control characters
 * in codes or names, are each refused with the matching masterdata message, and the row stays in
 * Insert with what was typed.
 */
#include "database/rowset.h"
#include "masterdata/goodscatalogue.h"
#include "masterdata/masterdatarules.h"
#include "support/scriptedprompter.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

class PartyRulesTest : public testing::TestWithParam<const char*> {
protected:
    // Here the rules are installed after open. The later tests install them before open, so both
    // orders are exercised.
    PartyRulesTest() : parties(t.db()) {
        parties.setTable(GetParam());
        parties.open();
        masterdata::installPartyRules(parties, prompter);
    }
    TestDatabase t;
    ScriptedPrompter prompter;
    RowSet parties;
};

// Six balance fields set to empty text must be stored as numeric zero, not as null. Then jyje is
// typed as 7 while ncye is 100 and bnjf is 50, and the saved 7 shows that posting recomputes
// nothing.
TEST_P(PartyRulesTest, EmptyBalancesAreSavedAsZerosAndNothingIsDerived) {
    parties.append();
    EXPECT_EQ(parties.value("jyje").toDouble(), 0) << "a new row starts at zero";
    parties.setValue("Bm", "P1");
    for (const char* f : {"ncye", "jyje", "bnjf", "bndf", "byjf", "bydf"}) parties.setValue(f, "");
    ASSERT_TRUE(parties.post());
    const QVariantList saved =
        t.db().rows(QString("select ncye, jyje, bnjf, bndf, byjf, bydf from %1 where Bm = 'P1'").arg(GetParam())).value(0);
    // Every one of the six saved values must be non-null and equal to zero.
    for (const QVariant& v : saved) EXPECT_TRUE(!v.isNull() && v.toDouble() == 0);

    parties.edit();
    parties.setValue("ncye", 100);
    parties.setValue("bnjf", 50);
    parties.setValue("jyje", 7);  // not ncye + bnjf - bndf: kept as typed
    ASSERT_TRUE(parties.post());
    EXPECT_EQ(t.db().scalar(QString("select jyje from %1 where Bm = 'P1'").arg(GetParam())).toDouble(), 7);
}

// x1 is saved, then X1 is refused as the same code in another case. Refused rows stay in Insert so
// the code can be corrected. The overlong code is refused too, with a message that starts with the
// text checked below, and the typed value is kept.
TEST_P(PartyRulesTest, DuplicateCodesInEitherCaseAreRefusedAndKeptInEdit) {
    parties.append();
    parties.setValue("Bm", "x1");
    ASSERT_TRUE(parties.post());
    parties.append();
    parties.setValue("Bm", "X1");
    EXPECT_FALSE(parties.post());
    EXPECT_EQ(prompter.messages, QStringList{"关键字(编码)不能重复!"});
    parties.setValue("Bm", "toolongcode1");
    EXPECT_FALSE(parties.post());
    EXPECT_TRUE(prompter.messages.constLast().startsWith("记录不能保存！\n数据太长"));
    EXPECT_EQ(parties.value("Bm").toString(), "toolongcode1");
}

// Runs each TEST_P above once for AGYS and once for ABMK.
INSTANTIATE_TEST_SUITE_P(SuppliersAndCustomers, PartyRulesTest, testing::Values("AGYS", "ABMK"));

// Category 01 is deleted after a Yes to the confirmation, and goods A1 must still hold 01 in Splb.
// Removing a code-table row does not reach into ASPKM.
TEST(CodeTableRules, DeletingACategoryInUseLeavesTheGoodsAlone) {
    TestDatabase t;
    ScriptedPrompter prompter;
    t.db().exec("insert into ASPLB (Bm, Mc) values ('01', '鞋')");
    t.db().exec("insert into ASPKM (Spbm, Splb) values ('A1', '01')");
    RowSet categories(t.db());
    categories.setTable("ASPLB", "bm");
    categories.open();
    masterdata::installCodeTableRules(categories, prompter);
    // The scripted answer is queued before remove, because the confirmation is asked during
    // remove.
    prompter.expectQuestion("是否要删除当前记录？", true);
    EXPECT_TRUE(categories.remove());
    EXPECT_EQ(t.db().scalar("select Splb from ASPKM").toString(), "01");
}

}  // namespace

namespace {

// Master data is keyed by its code: whichever list it is, a row without one
// (or with blanks only) is refused and stays in editing with what was typed.
TEST(MasterDataCodes, ARowWithoutACodeIsRefusedAndStaysInEditing) {
    TestDatabase t;
    ScriptedPrompter prompter;
    struct List {
        const char* table;
        const char* code;
        std::function<void(RowSet&)> install;
    };
    // Declared outside the table so the GoodsCatalogue built by the ASPKM install call lives
    // beyond that call. The lambda returning 0 is passed as its third argument.
    std::unique_ptr<GoodsCatalogue> goodsRules;
    const List lists[] = {
        {"ASPLB", "Bm", [&](RowSet& r) { masterdata::installCodeTableRules(r, prompter); }},
        {"ARYDM", "BM", [&](RowSet& r) { masterdata::installCodeTableRules(r, prompter); }},
        {"AGYS", "Bm", [&](RowSet& r) { masterdata::installPartyRules(r, prompter); }},
        {"ABMK", "Bm", [&](RowSet& r) { masterdata::installPartyRules(r, prompter); }},
        {"ASPKM", "Spbm", [&](RowSet& r) { goodsRules = std::make_unique<GoodsCatalogue>(r, prompter, [] { return 0; }); }},
    };
    for (const List& list : lists) {
        RowSet rows(t.db());
        rows.setTable(list.table);
        list.install(rows);
        rows.open();
        const int count = rows.recordCount();
        // The empty code and the three blanks take the same path: one kEmptyCode message, state
        // still Insert, and the typed name kept. cancel then drops the row so the next try starts
        // clean.
        for (const char* code : {"", "   "}) {
            prompter.messages.clear();
            rows.append();
            rows.setValue(list.code, code);
            rows.setValue(QString(list.table) == "ASPKM" ? "Spmc" : "Mc", "无编码");
            EXPECT_FALSE(rows.post()) << list.table;
            EXPECT_EQ(prompter.messages, QStringList{masterdata::kEmptyCode}) << list.table;
            EXPECT_EQ(rows.state(), RowSet::State::Insert) << list.table;
            EXPECT_EQ(rows.value(QString(list.table) == "ASPKM" ? "Spmc" : "Mc").toString(), "无编码");
            rows.cancel();
        }
        // Nothing was written: the table still holds the count that open read before the tries.
        EXPECT_EQ(t.db().scalar(QString("select count(*) from %1").arg(list.table)).toInt(), count) << list.table;
    }
}

}  // namespace

namespace {

// Codes and names are one line of plain text in every list keyed by a code:
// a control character in either is refused with the field's message and the
// row stays in editing with what was typed. Blanks and full-width letters are
// plain text.
TEST(MasterDataCodes, ControlCharactersInCodesAndNamesAreRefused) {
    TestDatabase t;
    ScriptedPrompter prompter;
    std::unique_ptr<GoodsCatalogue> goodsRules;
    const struct {
        const char* table;
        const char* code;
        const char* name;
        std::function<void(RowSet&)> install;
    } lists[] = {
        {"ASPLB", "Bm", "Mc", [&](RowSet& r) { masterdata::installCodeTableRules(r, prompter); }},
        {"ARYDM", "BM", "MC", [&](RowSet& r) { masterdata::installCodeTableRules(r, prompter); }},
        {"AGYS", "Bm", "Mc", [&](RowSet& r) { masterdata::installPartyRules(r, prompter); }},
        {"ABMK", "Bm", "Mc", [&](RowSet& r) { masterdata::installPartyRules(r, prompter); }},
        {"ASPKM", "Spbm", "Spmc", [&](RowSet& r) { goodsRules = std::make_unique<GoodsCatalogue>(r, prompter, [] { return 0; }); }},
    };
    // The seven texts hold NUL, ESC, tab, line feed, carriage return, DEL and U+0085. The last of
    // these lies outside ASCII.
    const QString controls[] = {QString("A") + QChar(0), "A\x1b", "A\tB", "A\nB", "A\rB", "A\x7f", QString("A") + QChar(0x85)};
    for (const auto& list : lists) {
        RowSet rows(t.db());
        rows.setTable(list.table);
        list.install(rows);
        rows.open();
        // Each text is tried first in the code field, then in the name field. Every try uses a
        // fresh row whose other field holds valid text, so the only fault is the one under test
        // and the expected message names that field.
        for (const auto& [field, message] : {std::pair{list.code, masterdata::kControlInCode},
                                             std::pair{list.name, masterdata::kControlInName}})
            for (const QString& text : controls) {
                prompter.messages.clear();
                rows.append();
                rows.setValue(list.code, "K1");
                rows.setValue(list.name, "名称");
                rows.setValue(field, text);
                EXPECT_FALSE(rows.post()) << list.table << " " << field;
                EXPECT_EQ(prompter.messages, QStringList{message}) << list.table << " " << field;
                EXPECT_EQ(rows.state(), RowSet::State::Insert);
                EXPECT_EQ(rows.value(field).toString(), text);
                rows.cancel();
            }
        // ABMK holds one row before any try. For the other tables the table is expected to be
        // empty, so none of the refused rows reached the table.
        EXPECT_EQ(t.db().scalar(QString("select count(*) from %1").arg(list.table)).toInt(),
                  QString(list.table) == "ABMK" ? 1 : 0) << "the walk-in customer only";
        // A code with an inner blank and a name containing U+3000, the ideographic space, must
        // both save.
        rows.append();
        rows.setValue(list.code, "K 1");
        rows.setValue(list.name, "全　角");
        EXPECT_TRUE(rows.post()) << list.table;
    }
}

}  // namespace
