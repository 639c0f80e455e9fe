// A kind's header boxes: the caption and field of each and where it sits in
// the header's grid of boxes. Each kind's layout is written once, beside its
// entry window, and laid out by both the entry window and its history browser.
#pragma once

#include <QList>
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QWidget;

struct HeaderBox {
    QString label;
    QString field;
    int row, column, span = 1;
    bool enabled = true;  // false: greyed, a box the system fills in (记帐, 制单)
};
using HeaderLayout = QList<HeaderBox>;

// Puts `control` into the grid where `box` says, its caption before it
// (captions and boxes take alternate grid columns; a span covers the columns
// of the boxes it spans). Returns the cell the control sits in, for buttons
// beside it.
QHBoxLayout* placeHeaderBox(QGridLayout& grid, const HeaderBox& box, QWidget* control);
