#include "support/keyboard.h"

#include <gtest/gtest-spi.h>

namespace {

// With nothing to take it a key fails the one test that sent it, by name,
// rather than ending the whole run.
TEST(KeyboardHelpers, AKeyWithNothingToTakeItFailsTheTestNamingTheKey) {
    ASSERT_EQ(QApplication::activeWindow(), nullptr) << "no window is open yet";
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    EXPECT_NONFATAL_FAILURE(key(Qt::Key_F3), "nothing has the focus to take the key F3");
    EXPECT_NONFATAL_FAILURE(alt('K'), "the key Alt+K");
    EXPECT_NONFATAL_FAILURE(typeText("ab"), "the key 'a' of 'ab'");

    // An active window with no focused widget in it takes the key itself.
    struct Window : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } window;
    showActive(&window);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    key(Qt::Key_F3);
    EXPECT_EQ(window.keys, 1);
}

}  // namespace
