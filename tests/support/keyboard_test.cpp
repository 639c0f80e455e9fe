#include "support/keyboard.h"

#include <gtest/gtest-spi.h>

namespace {

// With nothing focused a key fails the one test that sent it, by name,
// rather than ending the whole run.
TEST(KeyboardHelpers, AKeyWithNothingFocusedFailsTheTestNamingTheKey) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_NONFATAL_FAILURE(key(Qt::Key_F3), "no widget has the focus to take the key F3");
    EXPECT_NONFATAL_FAILURE(alt('K'), "the key Alt+K");
    EXPECT_NONFATAL_FAILURE(typeText("ab"), "the key 'a' of 'ab'");
}

}  // namespace
