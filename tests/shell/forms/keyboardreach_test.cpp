// The keyboard in the main window: letters several holders share, the
// keyboard given back after dialogs, child windows reopened as they were,
// date boxes typed part by part, windows wide enough for what they show.
#include "app/commands.h"
#include "shell/forms/childwindow.h"
#include "shell/forms/datebox.h"
#include "shell/forms/desktoparea.h"
#include "shell/forms/qtprompter.h"
#include "shell/forms/umain.h"
#include "shell/forms/windowroom.h"
#include "support/keyboard.h"
#include "support/modal.h"
#include "support/openbook.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A child window with a box, a button only it has (保存[&O]) and one whose
// letter the main menu's 综合查询[&B] has too.
class LetterChild : public ChildWindow {
public:
    LetterChild() {
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        layout->addWidget(box);
        for (QPushButton** b : {&find, &save}) {
            *b = new QPushButton(b == &find ? "查找[&B]" : "保存[&O]", this);
            layout->addWidget(*b);
        }
        connect(find, &QPushButton::clicked, this, [this] { ++found; });
        connect(save, &QPushButton::clicked, this, [this] { ++saved; });
    }
    QLineEdit* box;
    QPushButton* find;
    QPushButton* save;
    int found = 0, saved = 0;
};

// A table whose columns together are wider than the window it opens in.
QTableView* wideTable(QWidget* parent) {
    auto* model = new QStandardItemModel(3, 8, parent);
    auto* table = new QTableView(parent);
    table->setModel(model);
    for (int c = 0; c < 8; ++c) table->setColumnWidth(c, 60);
    return table;
}

bool lastColumnWhole(QTableView* table) {
    const int last = table->model()->columnCount() - 1;
    return table->columnViewportPosition(last) + table->columnWidth(last) <= table->viewport()->width();
}

class KeyboardReachTest : public testing::Test, protected OpenBook {
protected:
    KeyboardReachTest() : main(context, registerCommands) {
        main.resize(780, 580);
        showActive(&main);
    }
    QWidget* popup() { return QApplication::activePopupWidget(); }
    void closeMenus() {
        while (QWidget* p = popup()) p->close();
    }
    LetterChild* openLetterChild() {
        auto* child = static_cast<LetterChild*>(main.showChild("letters", [] { return new LetterChild; }));
        child->box->setFocus();
        return child;
    }
    Tfrmmain main;
};

// 文件[&F] and 月末月初[&F]: each Alt+F opens the next of them in turn.
TEST_F(KeyboardReachTest, TwoMenuTitlesWithOneLetterTakeTurns) {
    ASSERT_TRUE(main.menu("MenuYmYc")->menuAction()->isVisible());
    alt('F');
    EXPECT_EQ(popup(), main.menu("MenuFile"));
    alt('F');
    EXPECT_EQ(popup(), main.menu("MenuYmYc"));
    EXPECT_EQ(main.menu("MenuYmYc")->activeAction(), main.command("alXtYm")) << "its first entry ready for Enter";
    alt('F');
    EXPECT_EQ(popup(), main.menu("MenuFile"));
    closeMenus();
    alt('E');  // a letter one title has opens it as ever
    EXPECT_EQ(popup(), main.menu("MenuCjgl"));
    closeMenus();
}

// The child window's own holder comes first and only takes the focus; the
// next Alt+B opens 综合查询; the next comes back. A letter only the window
// has still presses its button.
TEST_F(KeyboardReachTest, AChildsLetterComesFirstThenTheMenuTitleWithIt) {
    LetterChild* child = openLetterChild();
    alt('B');
    EXPECT_EQ(QApplication::focusWidget(), child->find);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(child->found, 0) << "a shared letter runs nothing";
    alt('B');
    EXPECT_EQ(popup(), main.menu("MenuCx"));
    alt('B');
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), child->find);
    key(Qt::Key_Space);
    EXPECT_EQ(child->found, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(child->found, 2) << "Enter presses the button the letter went to";

    child->box->setFocus();
    alt('O');
    EXPECT_EQ(child->saved, 1);
    EXPECT_EQ(QApplication::focusWidget(), child->box);
}

// A letter no button, page or menu has does nothing at all: it is not typed
// into the box that has the focus, in a child window or in a dialog.
TEST_F(KeyboardReachTest, ALetterNobodyHoldsIsNotTypedIntoTheBox) {
    LetterChild* child = openLetterChild();
    child->box->setText("板鞋");
    alt('J');
    key(Qt::Key_7, Qt::AltModifier);
    EXPECT_EQ(child->box->text().toStdString(), "板鞋");
    EXPECT_EQ(popup(), nullptr);

    QDialog dialog(&main);
    auto* box = new QLineEdit("板鞋", &dialog);
    showActive(&dialog);
    box->setFocus();
    alt('I');
    EXPECT_EQ(box->text().toStdString(), "板鞋");
    key(Qt::Key_X);
    EXPECT_EQ(box->text().toStdString(), "板鞋x") << "plain letters are still typed";
}

// A dialog that shows a message and closes (the period dialogs): the main
// window is active again, the box that had the keyboard has it, and Alt
// letters work at once.
TEST_F(KeyboardReachTest, TheKeyboardComesBackAfterADialogAndItsMessage) {
    LetterChild* child = openLetterChild();
    QDialog dialog(&main);
    QtPrompter boxes;
    answerModal<QDialog>([&boxes](QDialog* d) {
        answerModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
        boxes.message("开工成功!");
        d->accept();
    });
    dialog.exec();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(QApplication::focusWidget(), child->box);
    alt('B');
    EXPECT_EQ(QApplication::focusWidget(), child->find);
}

// A window reopened by its command comes forward; the maximised windows stay
// maximised, none is made smaller.
TEST_F(KeyboardReachTest, ReopeningAWindowLeavesEverySizeAsItWas) {
    auto open = [this](const QString& key) {
        return main.showChild(key, [key] {
            auto* w = new ChildWindow;
            w->setWindowTitle(key);
            return w;
        })->parentWidget();
    };
    QWidget* first = open("first");
    QWidget* second = open("second");
    static_cast<QMdiSubWindow*>(second)->showMaximized();
    ASSERT_TRUE(second->isMaximized());
    open("first");
    EXPECT_EQ(main.desktop()->activeSubWindow(), first);
    EXPECT_TRUE(first->isMaximized());
    open("second");
    EXPECT_TRUE(second->isMaximized());
    first->showMinimized();
    open("first");
    EXPECT_FALSE(first->isMinimized()) << "a minimised window comes back";
}

// Typed part by part, Left and Right between the parts.
TEST_F(KeyboardReachTest, DateBoxesAreTypedPartByPart) {
    QDialog dialog;
    auto* date = new DateBox(QDate(2006, 12, 3), &dialog);
    auto* next = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(date);
    layout->addWidget(next);
    showActive(&dialog);
    date->setFocus(Qt::TabFocusReason);
    typeText("20040301");
    EXPECT_EQ(date->date(), QDate(2004, 3, 1));
    EXPECT_EQ(date->text(), "2004-03-01");

    next->setFocus();
    date->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::YearSection) << "coming in, the year";
    key(Qt::Key_Right);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::MonthSection);
    key(Qt::Key_Right);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::DaySection);
    typeText("15");
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::YearSection);
    key(Qt::Key_Left);
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::YearSection) << "the year is the first part";
    EXPECT_EQ(date->date(), QDate(2004, 3, 15));
    EXPECT_EQ(QApplication::focusWidget(), date) << "Left and Right stay in the box";
}

// Message boxes and dialogs show their caption whole; a dialog or child
// window opens wide enough for every column of the grid it shows.
TEST_F(KeyboardReachTest, WindowsOpenWideEnoughForCaptionAndColumns) {
    int width = 0, wanted = 0;
    answerModal<QMessageBox>([&](QMessageBox* box) {
        width = box->width();
        wanted = WindowRoom::captionWidth(box);
        box->accept();
    });
    QtPrompter().message("开工成功!");
    EXPECT_GE(width, wanted);

    QDialog dialog;
    dialog.setWindowTitle("设置系统数据处理日期...");
    QTableView* table = wideTable(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(table);
    dialog.resize(300, 200);
    dialog.show();
    QTest::qWait(20);
    EXPECT_TRUE(lastColumnWhole(table));
    EXPECT_GE(dialog.width(), WindowRoom::captionWidth(&dialog));

    QTableView* inChild = nullptr;
    main.showChild("wide", [&inChild] {
        auto* w = new ChildWindow;
        inChild = wideTable(w);
        (new QVBoxLayout(w))->addWidget(inChild);
        w->resize(300, 200);
        return w;
    });
    QTest::qWait(20);
    EXPECT_TRUE(lastColumnWhole(inChild));
}

}  // namespace
