/*
 * Printing, previewing, export and the record buttons all go through gridPrint(), which the
 * derived window answers afresh on each call, so they act on whichever grid it names at that
 * moment. printGrid settles the title, hides the columns marked not to print only while the
 * printer is made, then shows them again. activated re-reads the row sets the window lists,
 * skipping any that are being edited.
 */
#include "grid/forms/listwindow.h"

#include "database/rowset.h"
#include "grid/forms/datagrid.h"
#include "shell/forms/buttonrow.h"

ListWindow::ListWindow(const AppContext& context, QWidget* parent) : ChildWindow(parent), context_(context) {}

Prompter& ListWindow::prompter() const { return context_.prompter; }

void ListWindow::activated() {
    for (RowSet* rows : rereadOnActivation())
        if (!rows->isEditing()) rows->refresh();
}

void ListWindow::printGrid(bool toPreview) {
    GridPrint job = gridPrint();
    job.layout.title = job.askTitle ? GridPrinter::askTitle(prompter(), job.defaultTitle) : job.defaultTitle;
    // Must come before the printer is made: the printer takes the grid's visible columns when it
    // is constructed, so hiding them afterwards would not change the printout.
    if (job.leaveOutUnprinted) HideUnprintedColumns(*job.grid);
    const GridPrinter printer(*job.grid, job.layout);
    if (toPreview) printer.preview(prompter(), this);
    else printer.print(prompter());
    // Runs after a preview or a print, whether or not print() succeeded, so the grid on screen
    // gets its columns back.
    if (job.leaveOutUnprinted) ShowUnprintedColumns(*job.grid);
}

void ListWindow::exportGrid() { ExportGrid(*gridPrint().grid, prompter()); }

void ListWindow::focusNewRow() {
    if (DataGrid* grid = gridPrint().grid) grid->setFocus();
}

void ListWindow::addRecordButtons(ButtonRow& row, std::function<RowSet&()> rows, int which) {
    struct Button {
        RecordButton kind;
        const char* name;
        const char* caption;
        void (*run)(RowSet&);
    };
    static const Button buttons[] = {
        {Prior, "btnPrior", "上一条[&P]", [](RowSet& r) { r.prior(); }},
        {Next, "btnNext", "下一条[&N]", [](RowSet& r) { r.next(); }},
        {Insert, "btnInsert", "增加[&I]", [](RowSet& r) { r.insert(); }},
        {Delete, "btnDelete", "删除[&L]", [](RowSet& r) { r.remove(); }},
        {Save, "btnSave", "保存[&O]", [](RowSet& r) { r.post(); }},
        {Cancel, "btnCancel", "取消[&C]", [](RowSet& r) { r.cancel(); }},
    };
    // Buttons are added in the table's order, not in the order of the bits in `which`; for
    // example, Insert | Save (20) adds the insert button first, then the save button.
    for (const Button& b : buttons)
        if (which & b.kind)
            row.add(
                b.name, b.caption,
                [this, rows, run = b.run, insert = b.kind == Insert] {
                    // rows() is called on every press, so each press acts on the row set the
                    // callback gives at that moment.
                    run(rows());
                    // A new row is typed at once, wherever the focus was.
                    if (insert) focusNewRow();
                },
                b.kind == Cancel ? ButtonRow::TypedText::Drop : ButtonRow::TypedText::Keep);
}
