/*
 * Places one header box: names and enables the control, puts its caption in the grid column before
 * it, and wraps the control in a row layout for buttons.
 */
#include "documents/forms/headerlayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

QHBoxLayout* placeHeaderBox(QGridLayout& grid, const HeaderBox& box, QWidget* control) {
    control->setObjectName(box.field);
    control->setEnabled(box.enabled);
    auto* caption = new QLabel(box.label, control->parentWidget());
    caption->setBuddy(control);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(2);
    cell->addWidget(control, 1);
    grid.addWidget(caption, box.row, box.column * 2, Qt::AlignRight);
    // Column 1, span 2: caption in grid column 2, control from column 3 over three columns.
    grid.addLayout(cell, box.row, box.column * 2 + 1, 1, box.span * 2 - 1);
    return cell;
}
