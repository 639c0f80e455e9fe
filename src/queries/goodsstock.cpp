/*
 * GoodsStock runs the goods stock window: a goods table with a category-name lookup and two
 * calculated columns, and two detail queries (the stock-movement and sales ledgers) that follow
 * the current goods item by its spbm. open() must come before anything else: it opens the tables
 * and then sets their display formats. applyFilter checks an expression with filterAllowed before
 * it re-reads the goods, so a refused or failing filter leaves the list empty. Find and find-next
 * search the goods name column.
 */
#include "queries/goodsstock.h"

#include "masterdata/masterdatarules.h"
#include "masterdata/namesearch.h"
#include "queries/goodsfilter.h"
#include "shell/prompter.h"

namespace queries {

namespace {

// Display formats in three sections, for positive, negative and zero values.
const char* kQuantity = "0;-0;#";
const char* kMoney = "0.00;-0.00;#";

// A package holds more than one base unit; Null, 1, 0 or less is no package
// (0 would divide the stock by nothing).
bool hasPackage(const QVariant& scale) { return !scale.isNull() && scale.toLongLong() > 1; }

// Every Double field, and bzsl whatever its type, gets kMoney when its name is in money (compared
// without regard to case), else the other format.
void formatDoubles(RowSet& rows, const QStringList& money, const QString& otherwise) {
    for (int i = 0; i < rows.fieldCount(); ++i) {
        RowSet::Field& f = rows.field(rows.field(i).name);
        if (f.type != FieldType::Double && f.name != "bzsl") continue;
        f.displayFormat = money.contains(f.name, Qt::CaseInsensitive) ? kMoney : otherwise;
    }
}

}  // namespace

// With base unit "双", package unit "箱" and scale 12 this gives "箱(12ｘ)"; with a scale of Null or 1
// it gives "双".
QString packageUnitText(const QVariant& baseUnit, const QVariant& packageUnit, const QVariant& scale) {
    if (!hasPackage(scale)) return baseUnit.toString();
    return packageUnit.toString() + "(" + QString::number(scale.toLongLong()) + "ｘ)";
}

// A stock of 30 at scale 12 gives 2.5; a Null stock stays Null.
QVariant packageQuantity(const QVariant& stock, const QVariant& scale) {
    if (!hasPackage(scale) || stock.isNull()) return stock;
    return stock.toDouble() / scale.toDouble();
}

GoodsStock::GoodsStock(Database& db, Prompter& prompter)
    : dbspk(db), dbsplb(db), sqlmxz(db), sqllsz(db), db_(db), prompter_(prompter) {
    dbsplb.setTable("ASPLB", "Bm");
    dbspk.addLookupField("lbmc", "Splb", &dbsplb, "Bm", "Mc");
    dbspk.addCalculatedField("dwgg", [](const RowView& r) {
        return QVariant(packageUnitText(r.value("Jldw"), r.value("hzdw"), r.value("Scale")));
    });
    dbspk.addCalculatedField("bzsl", [](const RowView& r) { return packageQuantity(r.value("Kcsl"), r.value("Scale")); });
    // What is typed into the goods boxes is saved as it stands: the
    // catalogue's checks are not this window's; a refusal of the database is told.
    dbspk.hooks.onWriteError = masterdata::writeErrorMessages(prompter);

    sqlmxz.setQuery("select * from aspmxzm\nwhere spbm=:spbm\norder by idno");
    sqlmxz.setMaster(&dbspk, {"spbm"});
    sqllsz.setQuery("select * from axslsz\nwhere spbm=:spbm\norder by idno");
    sqllsz.setMaster(&dbspk, {"spbm"});
}

// The table is closed before the new where is set and reopened; the sort is set only once it is
// open.
void GoodsStock::readGoods(const QString& where) {
    dbspk.close();
    dbspk.setTable("ASPKM", "Spbm", where);
    dbspk.open();
    dbspk.setSort("Spbm  ASC");
}

// The categories open before the goods so the lbmc lookup can resolve. Formats are set after
// opening because the fields exist only then; Kcje then replaces its format with one that shows
// 0.00 for zero.
void GoodsStock::open() {
    dbsplb.open();
    readGoods({});
    sqlmxz.open();
    sqllsz.open();
    formatDoubles(dbspk, {"Xsdj", "Pfdj", "kcjg", "kcje", "bzsl"}, kQuantity);
    formatDoubles(sqlmxz, {"Rkje", "Ckje", "Kcjg"}, kQuantity);
    sqlmxz.field("Kcje").displayFormat = "0.00;-0.00;0.00";
    formatDoubles(sqllsz, {"dj", "je"}, kQuantity);
    for (RowSet* rows : {&dbspk, &sqlmxz, &sqllsz})
        for (int i = 0; i < rows->fieldCount(); ++i)
            if (rows->field(i).type == FieldType::DateTime) rows->field(rows->field(i).name).displayFormat = "yyyy-mm-dd";
}

// An unfinished edit is posted, or else dropped, before the re-read. An expression that is blank
// once trimmed reads all goods. A DbError during the read also counts as invalid.
bool GoodsStock::applyFilter(const QString& expression) {
    if (!dbspk.endEditing()) dbspk.cancel();
    expression_ = expression;
    WaitBox wait(prompter_, "正在执行处理，请等待....");
    bool valid = filterAllowed(db_, expression);
    if (valid) {
        try {
            readGoods(expression.trimmed().isEmpty() ? QString() : expression);
        } catch (const DbError&) {
            valid = false;
        }
    }
    if (!valid) readGoods("0");  // nothing listed until a valid filter is applied
    wait.hide();
    if (!valid) prompter_.message("无效的过滤表达式!");
    return valid;
}

void GoodsStock::find(const QString& text) { namesearch::find(dbspk, "spmc", text, prompter_); }

void GoodsStock::findNext(const QString& text) { namesearch::findNext(dbspk, "spmc", text); }

}  // namespace queries
