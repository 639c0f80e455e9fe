#include "shell/forms/windowroom.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {
// The title bar's icon and its minimise, maximise and close buttons.
constexpr int kTitleBarButtons = 150;
const char* kWidened = "windowRoomGiven";

int fullWidth(const QTableView* table) {
    const int indicator = table->verticalHeader()->isHidden() ? 0 : table->verticalHeader()->sizeHint().width();
    return table->horizontalHeader()->length() + indicator + 2 * table->frameWidth() +
           table->verticalScrollBar()->sizeHint().width();
}
}  // namespace

void WindowRoom::install() {
    static WindowRoom* installed = nullptr;
    if (installed || !qApp) return;
    installed = new WindowRoom(qApp);
    qApp->installEventFilter(installed);
}

int WindowRoom::captionWidth(const QWidget* window) {
    // Title bars are commonly set in a bold face of the program's size.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarButtons;
}

int WindowRoom::missingForColumns(const QWidget* window) {
    int missing = 0;
    for (const QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisibleTo(window) && table->width() > 0)
            missing = std::max(missing, fullWidth(table) - table->width());
    return missing;
}

void WindowRoom::widenForColumns(QWidget* frame) {
    // A dialog within the screen; a child window within its desktop, unless maximised.
    int bound = frame->screen() ? frame->screen()->availableGeometry().width() : QWIDGETSIZE_MAX;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
        if (sub->isMaximized() || sub->isMinimized() || !sub->mdiArea()) return;
        bound = sub->mdiArea()->viewport()->width();
    }
    const int wanted = std::min({frame->width() + missingForColumns(frame), bound, frame->maximumWidth()});
    if (frame->width() < wanted) frame->resize(wanted, frame->height());
}

bool WindowRoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) return false;
    if (auto* table = qobject_cast<QTableView*>(watched); table && !table->isWindow()) {
        // A page of a window shown later (another tab): its grid is measured
        // once the page is laid out, the first time only (a window the user
        // made narrower stays so).
        if (table->property(kWidened).toBool()) return false;
        table->setProperty(kWidened, true);
        QWidget* frame = table->window();
        for (QWidget* w = table->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(w)) frame = w;
        if (qobject_cast<QDialog*>(frame) || qobject_cast<QMdiSubWindow*>(frame))
            QTimer::singleShot(0, frame, [frame = QPointer<QWidget>(frame)] {
                if (frame && frame->isVisible()) widenForColumns(frame);
            });
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || (dialog->windowFlags() & Qt::FramelessWindowHint)) return false;
    const int screen = dialog->screen() ? dialog->screen()->availableGeometry().width() : QWIDGETSIZE_MAX;
    const int caption = dialog->windowTitle().isEmpty() ? 0 : captionWidth(dialog);
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // A message box fixes its own size from its layout as it shows: the
        // room goes into the layout, once.
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        if (grid && caption && !box->property(kWidened).toBool()) {
            const QMargins margins = grid->contentsMargins();
            grid->addItem(new QSpacerItem(std::min(caption, screen) - margins.left() - margins.right(), 0,
                                          QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
            box->setProperty(kWidened, true);
        }
        return false;
    }
    const int wanted = std::min({std::max(caption, dialog->width() + missingForColumns(dialog)), screen,
                                 dialog->maximumWidth()});
    if (dialog->width() < wanted) dialog->resize(wanted, dialog->height());
    return false;
}
