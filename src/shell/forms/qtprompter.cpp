/*
 * Implements Prompter with modal Qt dialogs, each parented to the window that is active and run
 * with exec, so every call returns only once the user answers. Each answer comes from the button
 * that was clicked. Wait boxes stack up: showWaitBox appends a box and hideWaitBox deletes the
 * newest.
 */
#include "shell/forms/qtprompter.h"

#include "shell/forms/uGetPwd.h"
#include "shell/forms/uwait.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

// This is null when none of the application's windows is active, and the dialogs then open with no
// parent.
QWidget* QtPrompter::parent() { return QApplication::activeWindow(); }

void QtPrompter::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kCaption, text, QMessageBox::Ok, parent());
    box.exec();
}

bool QtPrompter::question(const QString& text) {
    QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::NoButton, parent());
    QPushButton* yes = box.addButton("是(&Y)", QMessageBox::YesRole);
    // No is the default button, so pressing Enter alone never answers yes.
    box.setDefaultButton(box.addButton("否(&N)", QMessageBox::NoRole));
    box.exec();
    // Only the yes button gives true; closing the box in any other way gives false.
    return box.clickedButton() == yes;
}

bool QtPrompter::confirm(const QString& text) {
    QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::NoButton, parent());
    QPushButton* ok = box.addButton("确定", QMessageBox::AcceptRole);
    // Cancel is the default button, so confirming needs an explicit choice of OK.
    box.setDefaultButton(box.addButton("取消", QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == ok;
}

Prompter::Answer QtPrompter::questionWithCancel(const QString& text) {
    QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::NoButton, parent());
    QPushButton* yes = box.addButton("是(&Y)", QMessageBox::YesRole);
    QPushButton* no = box.addButton("否(&N)", QMessageBox::NoRole);
    // Escape gives Cancel, and so does any close that is neither yes nor no.
    box.setEscapeButton(box.addButton("取消", QMessageBox::RejectRole));
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    return box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

std::optional<QString> QtPrompter::inputText(const QString& prompt, const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent(), kCaption, prompt, QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString QtPrompter::inputPassword(const QString& prompt) {
    TfGetPwd dialog(parent());
    return dialog.ask(prompt);
}

std::optional<Prompter::FileChoice> QtPrompter::chooseSaveFile(const QStringList& filters, const QString& initialName) {
    QFileDialog dialog(parent(), kCaption, initialName, filters.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // This is the chosen filter's index in the given list, or -1 when the dialog reports a filter
    // that is not in it.
    return FileChoice{dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter()))};
}

std::optional<QString> QtPrompter::chooseOpenFile(const QStringList& filters) {
    const QString file = QFileDialog::getOpenFileName(parent(), kCaption, {}, filters.join(";;"));
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

void QtPrompter::showWaitBox(const QString& text) { waitBoxes_.append(openWaitBox(text)); }

void QtPrompter::hideWaitBox() {
    if (waitBoxes_.isEmpty()) return;
    // takeLast removes the newest box; data() is null if that box was already destroyed, and
    // deleting null does nothing.
    delete waitBoxes_.takeLast().data();
}
