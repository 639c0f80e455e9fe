/*
 * Left and Right, with no modifier but the keypad's, step the selected date part and stop at the
 * ends; every other key goes on to QDateEdit.
 */
#include "shell/forms/datebox.h"

#include <QKeyEvent>

#include <algorithm>

DateBox::DateBox(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    setDisplayFormat("yyyy-MM-dd");
    setCalendarPopup(true);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const bool left = event->key() == Qt::Key_Left, right = event->key() == Qt::Key_Right;
    if ((left || right) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Clamped rather than wrapped: with yyyy-MM-dd there are 3 parts, so Right on the day
        // (index 2) stays on the day.
        const int to = std::clamp(currentSectionIndex() + (right ? 1 : -1), 0, sectionCount() - 1);
        setCurrentSectionIndex(to);
        setSelectedSection(currentSection());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}
