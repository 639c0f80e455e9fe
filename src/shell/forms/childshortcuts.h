// ChildShortcuts: the Alt letters of a child window's own buttons, labels,
// groups and pages win over the main menu's while the focus is in that
// window. A letter given to several of them — within the window, or shared
// with a title of the main menu bar, or given to two titles of the menu bar
// — only moves on to the next of them each time it is pressed (a menu title
// opens its menu), so every one is reachable and nothing is saved, deleted or
// closed that the user did not choose; Enter or the space bar then presses
// the button reached. A letter no one has does nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class ChildShortcuts : public QObject {
public:
    // Watches the whole application; installed once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    int takenKey_ = 0;  // an Alt letter claimed at its shortcut check; its key press is ours
    QPointer<QWidget> closedByAlt_;  // the menu the Alt of the letter pressed closed
};
