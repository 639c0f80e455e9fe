#include "shell/forms/application.h"

#include "database/database.h"
#include "shell/forms/qtprompter.h"

#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>

namespace {

// The platform style's password boxes show a bullet per character; operators
// know a "*".
class PasswordStarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

QuorvelApplication::QuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(new PasswordStarStyle(style()->name()));
}

bool QuorvelApplication::notify(QObject* receiver, QEvent* event) {
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    }
    QtPrompter fallback;
    (prompter_ ? *prompter_ : static_cast<Prompter&>(fallback)).message(text);
    return true;
}

namespace {

// The few texts of Qt's own dialogs that its Chinese translation lacks: the
// kinds of entries the file dialog lists.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        static const QHash<QByteArray, QString> fileKinds{
            {"Folder", "文件夹"},     {"File Folder", "文件夹"}, {"Drive", "驱动器"}, {"File", "文件"},
            {"%1 File", "%1 文件"},   {"Alias", "别名"},         {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileIconProvider") != 0) return {};
        return fileKinds.value(sourceText);
    }
};

}  // namespace

void useChineseLocale() {
    // Qt's own dialogs write dates in the system's locale (a file's date in
    // the file dialog): Chinese here, whatever the machine is set to. An
    // LC_ALL would override it; its other categories stay through LANG.
    if (const QByteArray all = qgetenv("LC_ALL"); !all.isEmpty()) {
        qputenv("LANG", all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "zh_CN.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

bool loadQtTranslations(QCoreApplication& app) {
    // Asked after Qt's own file (the translator installed last is asked
    // first): it answers only what that file lacks.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    auto* translator = new QTranslator(&app);
    if (!translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
