// WindowRoom: a window opens wide enough for its whole caption in the window
// manager's title bar ("Quorvel商业信息系统" over a short message,
// "设置系统数据处理日期...") and for every column of the grids it shows
// ("当前欠款", "毛利" at the right end), as far as the screen allows.
#pragma once

#include <QObject>

class QWidget;

class WindowRoom : public QObject {
public:
    // Watches the dialogs and grids of the whole application as they show; installed once.
    static void install();
    // The width a window needs to show its caption whole.
    static int captionWidth(const QWidget* window);
    // How much wider the window must be for the grids shown in it to show
    // every column whole (0 when they do).
    static int missingForColumns(const QWidget* window);
    // Widens a dialog or a child window's frame by that much, within the
    // screen or the desktop.
    static void widenForColumns(QWidget* frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
