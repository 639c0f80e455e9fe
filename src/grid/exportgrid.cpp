/*
 * Runs an export from start to end. It asks for a file using the filter list built from one table
 * and maps the chosen filter to a writer format. It then writes through a QSaveFile behind a wait
 * box, with the grid's repainting switched off when a setRefreshing callback is given.
 */
#include "grid/exportgrid.h"

#include "grid/exportwriters.h"
#include "shell/prompter.h"

#include <QSaveFile>

#include <iterator>
#include <optional>

namespace {

// The save dialog's entries and what each writes; the database formats none.
struct Filter {
    const char* text;
    std::optional<exportwriters::Format> format;
};
// The order matters: the dialog's filter index selects the entry, so the first six entries have a
// writer and the last four have none.
const Filter kFilters[] = {
    {"Excel 格式 (*.XLS)", exportwriters::Format::Excel},
    // The workbook today's spreadsheet programs save by default, beside the older one.
    {"Excel 2007 格式 (*.XLSX)", exportwriters::Format::Xlsx},
    {"CSV格式(*.CSV)", exportwriters::Format::Csv},
    {"HTML格式 (*.HTM)", exportwriters::Format::Html},
    {"RTF格式 (*.RTF)", exportwriters::Format::Rtf},
    {"文本格式(*.TXT)", exportwriters::Format::Text},
    {"Paradox 格式 (*.DB)", std::nullopt},
    {"FoxPro 2.5格式 (*.DBF)", std::nullopt},
    {"dBase格式 (*.DBF)", std::nullopt},
    {"文本数据库(*.TXT)", std::nullopt},
};

}  // namespace

QStringList exportFilters() {
    QStringList out;
    for (const Filter& f : kFilters) out.append(f.text);
    return out;
}

bool ExportGrid(const ExportSource& source, Prompter& prompter, const std::function<void(bool)>& setRefreshing) {
    const auto choice = prompter.chooseSaveFile(exportFilters(), {});
    if (!choice) {
        prompter.message("取消数据导出");
        return false;
    }
    const int chosen = choice->filterIndex;
    // An index outside the table is treated like the formats without a writer.
    const std::optional<exportwriters::Format> format =
        chosen >= 0 && chosen < int(std::size(kFilters)) ? kFilters[chosen].format : std::nullopt;
    // The message names the format by its text before "(": "Paradox 格式 (*.DB)" is shown as
    // "Paradox 格式".
    if (!format) {
        // The database formats are offered as they always were, but have no writer.
        prompter.message(QString("%1不能导出，没有写出文件。请选择 Excel、CSV、HTML、RTF 或文本格式。")
                             .arg(exportFilters().value(chosen).section('(', 0, 0).trimmed()));
        return true;
    }
    bool ok = false;
    {
        WaitBox wait(prompter, "正在进行数据导出，请等待....");
        if (setRefreshing) setRefreshing(false);
        QSaveFile file(exportwriters::withExtension(choice->path, *format));
        // Each step runs only if the one before succeeded, and QSaveFile replaces the target only
        // on commit(), so a failed write leaves any existing file as it was.
        ok = file.open(QIODevice::WriteOnly) && exportwriters::write(*format, source, file) && file.commit();
    }
    // Repainting is switched back on after the wait box has closed, whether or not the write
    // succeeded.
    if (setRefreshing) setRefreshing(true);
    if (!ok) prompter.message("数据导出失败!");
    return ok;
}
