// The sizes command: the size analysis's tables for a spreadsheet — sales
// by size, the goods missing sizes that sell, the suggested assortment.
#include "database/database.h"
#include "database/schema.h"
#include "grid/exportwriters.h"
#include "queries/sizeanalysis.h"
#include "shell/paths.h"
#include "tools/admintool.h"

#include <QDate>
#include <QFile>

namespace {

using queries::SizeAnalysis;
using queries::SizeTable;

const char* kSizesUsage =
    "用法: quorvel-admin sizes <工作目录> --from YYYY-MM-DD --to YYYY-MM-DD [--category <类别> | --goods <商品编码>]\n"
    "         [--supplier <供应商编码>] [--missing [--threshold <百分数>]] [--suggest <总数> | --cover <天数>] [--csv <文件>]\n"
    "  不带 --missing 和 --suggest/--cover: 尺码销售表; --missing: 断码预警表(界限默认 10%);\n"
    "  --suggest/--cover: 配码建议(有 --missing 时为断码商品, 否则为所列全部商品)\n";

// Presents a SizeTable to the export writers. It holds a reference, so the table must outlive the
// object; here both are locals of runSizesCommand.
class TableExport : public ExportSource {
public:
    explicit TableExport(const SizeTable& table) : table_(table) {}
    int columnCount() const override { return int(table_.fields.size()); }
    QString title(int column) const override { return table_.titles[column]; }
    int rowCount() const override { return table_.rowCount; }
    QVariant value(int row, int column) const override { return table_.value(row, column); }

private:
    const SizeTable& table_;
};

}  // namespace

int runSizesCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty() || args[0].startsWith("--")) {
        err << kSizesUsage;
        return 2;
    }
    queries::SizeCriteria criteria;
    // Stock is judged as of today; no option changes this date.
    criteria.asOf = QDate::currentDate();
    bool missing = false;
    // Without --threshold, the library default applies.
    double threshold = SizeAnalysis::kDefaultThreshold;
    int suggestTotal = 0, coverDays = 0;
    QString csv;
    auto bad = [&](const QString& why) {
        err << why << '\n' << kSizesUsage;
        return 2;
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString& option = args[i];
        if (option == "--missing") {
            missing = true;
            continue;
        }
        // Every option except --missing takes the next argument as its value, so "--csv" at the
        // very end is refused here.
        if (i + 1 >= args.size()) return bad("参数缺少取值: " + option);
        const QString value = args[++i];
        bool ok = true;
        if (option == "--from" || option == "--to") {
            const QDate date = QDate::fromString(value, "yyyy-MM-dd");
            if (!date.isValid()) return bad("日期无效(应为 YYYY-MM-DD): " + value);
            (option == "--from" ? criteria.from : criteria.to) = date;
        } else if (option == "--category") {
            criteria.category = value;
        } else if (option == "--goods") {
            criteria.goods = value;
        } else if (option == "--supplier") {
            criteria.supplier = value;
        } else if (option == "--threshold") {
            // The percentage becomes a fraction: "25" gives 0.25. 0 and anything above 100 are
            // refused, while "100" gives 1 and is accepted.
            threshold = value.toDouble(&ok) / 100;
            if (!ok || threshold <= 0 || threshold > 1) return bad("缺码界限应为 0 到 100 之间的百分数: " + value);
        } else if (option == "--suggest" || option == "--cover") {
            const int n = value.toInt(&ok);
            // Zero, negative and non-numeric values are refused. The result is stored in
            // suggestTotal or coverDays, both of which start at 0, meaning unused.
            if (!ok || n < 1) return bad(option + " 需要一个正整数");
            (option == "--suggest" ? suggestTotal : coverDays) = n;
        } else if (option == "--csv") {
            csv = value;
        } else {
            return bad("不认识的参数: " + option);
        }
    }
    // These checks run before the database is opened, so a mistake costs nothing.
    if (!criteria.from.isValid() || !criteria.to.isValid()) return bad("需要 --from 和 --to");
    if (criteria.from > criteria.to) return bad("起始日期不能晚于截止日期");
    if (!criteria.category.isEmpty() && !criteria.goods.isEmpty()) return bad("--category 和 --goods 只能给出一个");
    // Because 0 means unused, both options being non-zero is the conflict.
    if (suggestTotal && coverDays) return bad("--suggest 和 --cover 只能给出一个");

    Database db;
    // Unlike the import command, this one neither catches a DbError nor checks the book's
    // soundness.
    db.open(paths::databaseFile(args[0]));
    schema::upgrade(db);
    SizeAnalysis analysis(db);
    analysis.run(criteria);
    // When the analysis finds nothing counted by size, no table is produced and the command exits
    // 2.
    if (!analysis.bySize()) {
        err << SizeAnalysis::kNothingBySize << '\n';
        return 2;
    }

    SizeTable table;
    // Suggestions go to either the missing goods at the threshold or all listed goods. Each good
    // is split by a total (--suggest) or covered for a number of days (--cover).
    if (suggestTotal || coverDays) {
        QList<const queries::SizeItem*> goods;
        // The pointers refer to items held by analysis, so they are used only while analysis is
        // alive.
        if (missing)
            for (const SizeAnalysis::Missing& m : analysis.missing(threshold)) goods.append(m.item);
        else
            for (const queries::SizeItem& item : analysis.items()) goods.append(&item);
        QList<SizeAnalysis::Suggestion> suggestions;
        for (const queries::SizeItem* item : goods)
            suggestions.append(suggestTotal ? analysis.split(*item, suggestTotal) : analysis.cover(*item, coverDays));
        table = analysis.suggestionTable(suggestions);
    } else {
        table = missing ? analysis.missingTable(threshold) : analysis.salesTable();
    }

    const TableExport source(table);
    if (!csv.isEmpty()) {
        QFile file(csv);
        // Failing to open the file and failing to write it both report the same message and exit
        // 1.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !exportwriters::write(exportwriters::Format::Csv, source, file)) {
            err << "文件不能写入: " << csv << '\n';
            return 1;
        }
        out << QString("已写入 %1 行: %2\n").arg(table.rowCount).arg(csv);
        return 0;
    }
    // On the screen: tab-separated, the titles first, as the sql command prints.
    out << table.titles.join('\t') << '\n';
    for (int r = 0; r < table.rowCount; ++r) {
        QStringList cells;
        // Doubles are printed with 12 significant digits in 'g' form, so 0.1+0.2 prints as "0.3".
        // Other values use toString.
        for (const QVariant& v : table.row(r)) cells.append(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 12) : v.toString());
        out << cells.join('\t') << '\n';
    }
    return 0;
}
