/*
 * Rules behind the goods catalogue on its ASPKM cursor. Column titles include one per size slot.
 * Values are kept from the row last scrolled to and can be copied into new rows. New rows get
 * their defaults, and the stock value is recomputed whenever quantity or unit cost changes. A save
 * check makes the size slots add up to the total quantity. The constructor installs these as the
 * cursor's hooks and field handlers, so one GoodsCatalogue must outlive the cursor's use of them.
 */
#include "masterdata/goodscatalogue.h"

#include "database/rowset.h"
#include "database/schema.h"
#include "masterdata/masterdatarules.h"
#include "masterdata/namesearch.h"
#include "shell/prompter.h"
#include "shell/sizeslots.h"

namespace {
// The descriptive text fields that keepCurrentRow remembers; the quantities are not in it, so
// copying never carries stock into a new row.
const char* const kKeptTexts[] = {"Spbm", "Spmc", "ArtNo", "color", "Jldw", "hzdw", "Ggxh", "Splb", "Spcd"};
}

void titleGoodsFields(RowSet& goods, const SizeSlots& sizes) {
    static const QList<QPair<const char*, const char*>> titles{
        {"Spbm", "商品编码"},      {"Spmc", "商品名称"},      {"ArtNo", "货号"},     {"Ggxh", "规格型号"},
        {"Jldw", "基本单位"},      {"hzdw", "包装单位"},      {"Scale", "转换比例"}, {"Xsdj", "零售价"},
        {"Pfdj", "批发价"},        {"Kcsl", "当前库存|数量"}, {"kcjg", "当前库存|单价"}, {"kcje", "当前库存|金额"},
        {"lastprice", "当前进价"}, {"Cbsx", "库存上限"},      {"Cbxx", "库存下限"}};
    // Only fields the cursor actually has get a title; absent ones are skipped rather than
    // created.
    for (const auto& [field, title] : titles)
        if (goods.fieldIndex(field) >= 0) goods.field(field).caption = title;
    const QStringList sizeColumns = schema::sizeSlotColumns("kcsl");
    for (int i = 0; i < sizeColumns.size(); ++i)
        if (goods.fieldIndex(sizeColumns[i]) >= 0) goods.field(sizeColumns[i]).caption = "尺码|" + sizes.labels.value(i);
}

GoodsCatalogue::GoodsCatalogue(RowSet& goods, Prompter& prompter, std::function<int()> slotsInUse)
    : goods_(goods), prompter_(prompter), slotsInUse_(std::move(slotsInUse)) {
    // Called once here so kept_ holds values even before the first scroll.
    keepCurrentRow();
    // These assignments replace the cursor's hooks outright; a later TfrmAddSp chains onto them
    // instead.
    goods.hooks.afterScroll = [this] { keepCurrentRow(); };
    goods.hooks.afterInsert = [this] { newRowDefaults(); };
    goods.hooks.beforePost = [this] { return saveCheck(); };
    goods.hooks.beforeDelete = masterdata::deleteQuestion(prompter);
    goods.hooks.onWriteError = masterdata::writeErrorMessages(prompter);
    auto stockValue = [this] {
        // kcje is always Kcsl times kcjg; for example, 12 units at 3.5 give 42. Either field
        // changing triggers it.
        goods_.setValue("kcje", goods_.value("Kcsl").toDouble() * goods_.value("kcjg").toDouble());
    };
    goods.onFieldChange("Kcsl", stockValue);
    goods.onFieldChange("kcjg", stockValue);
    goods.setValidator("Scale", [this](const QVariant& v) {
        // A Null package size is allowed. Otherwise only 1..200 passes, so 0 or 201 is refused
        // with the message and the value is not taken.
        if (v.isNull() || (v.toLongLong() >= 1 && v.toLongLong() <= 200)) return true;
        prompter_.message("转换比例必须在 1 到 200 之间!");
        return false;
    });
}

void GoodsCatalogue::keepCurrentRow() {
    // Each refresh starts from the defaults: empty texts, package size 1 and zero prices. Fields
    // missing from the previous row therefore do not linger.
    kept_.clear();
    for (const char* f : kKeptTexts) kept_.insert(f, QString());
    kept_.insert("Scale", 1);
    kept_.insert("Xsdj", 0.0);
    kept_.insert("Pfdj", 0.0);
    // With no current row (an empty table) the defaults are what is kept.
    if (goods_.position() < 0) return;
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        const QVariant v = goods_.value(it.key());
        // A Null field in the current row leaves its default in place.
        if (!v.isNull()) it.value() = v;
    }
}

// Every size slot is zeroed, not just the ones in use, so slots later brought into use start at 0
// too.
void setNewGoodsDefaults(RowSet& goods) {
    goods.setValue("Scale", 1);
    goods.setValue("Kcsl", 0);
    for (const QString& slot : schema::sizeSlotColumns("kcsl")) goods.setValue(slot, 0);
}

void GoodsCatalogue::newRowDefaults() {
    setNewGoodsDefaults(goods_);
    if (!copyIntoNewRows) return;
    // The kept Scale and prices overwrite the defaults just set; Kcsl and the slots are not kept
    // and stay 0.
    for (auto it = kept_.constBegin(); it != kept_.constEnd(); ++it) goods_.setValue(it.key(), it.value());
}

bool GoodsCatalogue::saveCheck() {
    if (!masterdata::codeAndNameValid(goods_, "Spbm", "Spmc", prompter_, focusField)) return false;
    // Nulls are turned to 0 before the sum check, so an untouched quantity counts as 0 instead of
    // failing the comparison.
    masterdata::nullsToZero(goods_, {"Kcsl"});
    for (const QString& slot : schema::sizeSlotColumns("kcsl"))
        if (goods_.value(slot).isNull()) goods_.setValue(slot, 0);
    // The total must exactly equal the sum over the slots in use at save time. For example, with 2
    // slots in use, Kcsl 10 and slots 4 and 6 pass, while slots 3 and 6 (9) are refused and focus
    // goes to Kcsl.
    if (goods_.value("Kcsl").toDouble() == sizeSlotSum(goods_, "kcsl", slotsInUse_())) return true;
    prompter_.message("配码数量与总计数量不一致，请进行纠正！");
    if (focusField) focusField("Kcsl");
    return false;
}

void GoodsCatalogue::find(const QString& text) { namesearch::find(goods_, "Spmc", text, prompter_); }

void GoodsCatalogue::findNext(const QString& text) { namesearch::findNext(goods_, "Spmc", text); }
