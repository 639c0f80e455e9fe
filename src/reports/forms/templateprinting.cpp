/*
 * Turns a TemplatePrintJob into a printout or a preview. It checks the print rule first, then
 * loads the template, builds an engine over the job's sources and reports names it does not know.
 * It then prepares the pages with progress and wraps them as a TemplateDocument for the preview
 * dialog or the current printer. designTemplate only loads the template and opens the designer.
 */
#include "reports/forms/templateprinting.h"

#include "reports/forms/reportdesigner.h"
#include "reports/forms/reportpreview.h"
#include "shell/prompter.h"

namespace {

reports::PreparedReport prepareWithProgress(const reports::ReportEngine& engine, const TemplatePrintJob& job,
                                            QWidget* parent) {
    // The job's own callback wins; otherwise a page-counting box answers the engine at each page.
    if (job.progress) return engine.prepare(job.progress);
    PageProgress box("正在准备报表: 第 %1 页", 0, parent);
    return engine.prepare([&box](int page) { return box.step(page); });
}

}  // namespace

bool printWithTemplate(const TemplatePrintJob& job, bool preview, Prompter& prompter, QWidget* parent) {
    // Blocked only when all three hold: the rule applies to this job, it is switched on, and the
    // status is "1".
    if (job.printRuleApplies && job.printRuleOn && job.documentStatus == "1") {
        prompter.message("单据未经审核记帐，不能进行打印!");
        return false;
    }
    const auto report = reports::loadTemplate(job.file);
    if (!report) {
        prompter.message("报表文件没有找到！");
        return false;
    }
    const reports::ReportEngine engine(*report, job.sources);
    if (const QStringList unknown = engine.unknownNames(); !unknown.isEmpty())
        prompter.message("报表中有不能识别的数据项: " + unknown.join(", "));
    const reports::PreparedReport pages = prepareWithProgress(engine, job, parent);
    if (pages.cancelled) {
        prompter.message(preview ? job.abortPreview : job.abortPrint);
        return false;
    }
    // The document only refers to the pages, so both must stay in this scope while the preview or
    // print runs.
    const TemplateDocument document(pages, job.documentName);
    if (preview) {
        ReportPreview window(document, prompter, parent);
        window.exec();
        return true;
    }
    return printOnCurrentPrinter(prompter, document);
}

bool designTemplate(const TemplatePrintJob& job, Prompter& prompter, QWidget* parent) {
    auto report = reports::loadTemplate(job.file);
    if (!report) {
        prompter.message("报表文件不存在！");
        return false;
    }
    ReportDesigner designer(job.file, *report, job.sources, prompter, parent);
    designer.exec();
    return true;
}
