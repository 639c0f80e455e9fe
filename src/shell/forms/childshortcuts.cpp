#include "shell/forms/childshortcuts.h"

#include "shell/forms/childwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

namespace {

// Something an Alt letter reaches: a button clicks, a label's buddy, a page
// of a tab bar or a group's first box takes the focus, a title of the menu
// bar opens its menu.
struct Target {
    QWidget* widget = nullptr;
    int tab = -1;
    QWidget* focus = nullptr;  // what takes the focus when the letter has several holders
    QMenuBar* bar = nullptr;   // a title of the menu bar
    QAction* title = nullptr;
};

bool hasLetter(const QString& text, int key) {
    return QKeySequence::mnemonic(text) == QKeySequence(Qt::AltModifier | Qt::Key(key));
}

bool isLetterOrDigit(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

bool reachable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// A group's box the letter goes to: the one the group names as its focus
// proxy (a document's lines grid), else its first in the focus chain.
QWidget* firstFocusableIn(QWidget* group) {
    if (QWidget* proxy = group->focusProxy(); proxy && reachable(proxy)) return proxy;
    for (QWidget* w = group->nextInFocusChain(); w && w != group; w = w->nextInFocusChain())
        if (group->isAncestorOf(w) && reachable(w) && (w->focusPolicy() & Qt::TabFocus)) return w;
    return nullptr;
}

ChildWindow* childOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* child = qobject_cast<ChildWindow*>(w)) return child;
        if (w->isWindow()) return nullptr;  // a dialog of its own
    }
    return nullptr;
}

QList<QMenuBar*> menuBarsOf(QWidget* window) {
    QList<QMenuBar*> out;
    if (!window) return out;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisible()) out.append(bar);
    return out;
}

// The window whose menu bar opened the menu, or none.
QWidget* titleMenuWindow(QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    if (!menu) return nullptr;
    for (QObject* o : menu->menuAction()->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(o); bar && bar->isVisible()) return bar->window();
    return nullptr;
}

// The child's targets of the letter, in focus-chain order.
QList<Target> targetsOf(ChildWindow* child, int key) {
    QList<Target> out;
    for (QWidget* w = child->nextInFocusChain(); w && w != child; w = w->nextInFocusChain()) {
        if (!child->isAncestorOf(w) || !reachable(w)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && hasLetter(button->text(), key)) {
            out.append({button, -1, button->focusPolicy() & Qt::TabFocus ? button : nullptr});
        } else if (auto* label = qobject_cast<QLabel*>(w);
                   label && label->buddy() && reachable(label->buddy()) && hasLetter(label->text(), key)) {
            out.append({label, -1, label->buddy()});
        } else if (auto* group = qobject_cast<QGroupBox*>(w); group && hasLetter(group->title(), key)) {
            if (QWidget* first = firstFocusableIn(group)) out.append({group, -1, first});
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && hasLetter(tabs->tabText(i), key)) out.append({tabs, i, tabs});
        }
    }
    return out;
}

// The titles of the window's menu bar that carry the letter, left to right.
QList<Target> titlesOf(QWidget* window, int key) {
    QList<Target> out;
    for (QMenuBar* bar : menuBarsOf(window))
        for (QAction* title : bar->actions())
            if (title->menu() && title->isVisible() && title->isEnabled() && hasLetter(title->text(), key))
                out.append({bar, -1, nullptr, bar, title});
    return out;
}

// Opens a title's menu as its own letter does, the first entry ready for Enter.
void openMenu(const Target& t) {
    t.bar->setActiveAction(t.title);
    if (QMenu* menu = t.title->menu())
        for (QAction* entry : menu->actions())
            if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator()) {
                menu->setActiveAction(entry);
                break;
            }
}

// A letter only one control has: it acts.
void reach(const Target& t) {
    if (t.title) openMenu(t);
    else if (auto* button = qobject_cast<QAbstractButton*>(t.widget)) button->click();
    else if (auto* tabs = qobject_cast<QTabBar*>(t.widget)) tabs->setCurrentIndex(t.tab);
    else if (t.focus) t.focus->setFocus(Qt::ShortcutFocusReason);
}

bool isCurrent(const Target& t, QWidget* focus, QWidget* popup, QWidget* closedByAlt) {
    if (t.title) return (popup ? popup : closedByAlt) == t.title->menu();
    if (popup) return false;
    if (t.tab >= 0) return focus == t.widget && static_cast<QTabBar*>(t.widget)->currentIndex() == t.tab;
    return t.focus && focus == t.focus;
}

// A letter with several holders: the focus moves on to the next of them,
// the page of a tab is shown, a title opens its menu; nothing runs.
void moveTo(const Target& t) {
    if (t.title) {
        openMenu(t);  // closes the menu open before
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (t.tab >= 0) static_cast<QTabBar*>(t.widget)->setCurrentIndex(t.tab);
    t.focus->setFocus(Qt::ShortcutFocusReason);
}

void moveOn(const QList<Target>& targets, ChildWindow* child, QWidget* closedByAlt) {
    QList<Target> ring;
    for (const Target& t : targets)
        if (t.title || t.focus) ring.append(t);
    if (ring.isEmpty()) return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* popup = QApplication::activePopupWidget();
    for (qsizetype i = 0; i < ring.size(); ++i)
        if (isCurrent(ring[i], focus, popup, closedByAlt)) return moveTo(ring[(i + 1) % ring.size()]);
    // From elsewhere: a page of the window first (its pages are what its
    // letters mostly name), else the window's own holder that follows the
    // focus; the window's controls come before the menu bar's titles.
    for (const Target& t : ring)
        if (t.tab >= 0) return moveTo(t);
    if (child && focus && child->isAncestorOf(focus))
        for (QWidget* w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain())
            for (const Target& t : ring)
                if (!t.title && (t.tab >= 0 ? t.widget : t.focus) == w) return moveTo(t);
    moveTo(ring.first());
}

}  // namespace

void ChildShortcuts::install() {
    static ChildShortcuts* installed = nullptr;
    if (installed || !qApp) return;
    installed = new ChildShortcuts(qApp);
    qApp->installEventFilter(installed);
}

bool ChildShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
        // A button a shared letter went to is pressed with Enter, as in a
        // dialog, not only with the space bar.
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !childOf(button)) return false;
        if (!key->isAutoRepeat()) button->click();
        return true;
    }
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Alt) {
        // Alt closes an open menu; the letter that follows still moves on from it.
        if (QWidget* popup = QApplication::activePopupWidget(); popup && titleMenuWindow(popup)) closedByAlt_ = popup;
        return false;
    }
    if (event->type() == QEvent::KeyPress && key->modifiers() != Qt::AltModifier) closedByAlt_ = nullptr;
    if (key->modifiers() != Qt::AltModifier) return false;
    auto* origin = qobject_cast<QWidget*>(watched);
    if (!origin) return false;
    // With a menu of the menu bar open, the letter belongs to the window
    // under it, and to the control that keeps the focus there.
    // (A menu the Alt closed may still be sent the letter.)
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* window = titleMenuWindow(popup ? popup : origin->window());
    if (popup && !window) return false;
    if (window) {
        QWidget* focus = QApplication::focusWidget();
        origin = focus && focus->window() == window ? focus : window;
    }
    ChildWindow* child = childOf(origin);
    QList<Target> targets;
    if (child) targets = targetsOf(child, key->key());
    const bool own = !targets.isEmpty();
    targets += titlesOf(child ? child->window() : origin->window(), key->key());
    // A letter only the menu bar has, once: the menu bar's own. A letter no
    // one has does nothing: it never becomes text typed into the box or cell
    // that has the focus (a name quietly changed).
    if (targets.isEmpty() || (!own && targets.size() == 1))
        return event->type() == QEvent::KeyPress && targets.isEmpty() && !popup && isLetterOrDigit(key->key());
    if (event->type() == QEvent::ShortcutOverride) {
        // Claiming the letter here keeps the main menu's shortcut from running;
        // the key press that follows then comes to us.
        takenKey_ = key->key();
        key->accept();
        return true;
    }
    if (takenKey_ != key->key() && !popup) return false;
    takenKey_ = 0;
    // A letter held down acts once; its repeats are only kept from the menu.
    if (key->isAutoRepeat()) return true;
    if (targets.size() == 1) reach(targets.first());
    else moveOn(targets, child, closedByAlt_);
    closedByAlt_ = nullptr;
    return true;
}
