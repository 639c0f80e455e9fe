// DateBox: the one date box of the program — shown as yyyy-MM-dd, with a
// calendar to drop down; Left and Right move between year, month and day, and
// typing a part's digits in full moves on to the next part, so 2004, 03, 01
// typed in a row give 2004-03-01.
#pragma once

#include <QDateEdit>

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(const QDate& date, QWidget* parent = nullptr);
    explicit DateBox(QWidget* parent = nullptr) : DateBox(QDate::currentDate(), parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
