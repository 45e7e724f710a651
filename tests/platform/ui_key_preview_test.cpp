// The window's key preview: a key reaches the handler once, before the
// control that has the focus, also when the handler moves the focus away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/key_preview.h"
#include "platform/ui/keys.h"

namespace {

TEST(KeyPreview, EachKeyReachesTheHandlerOnce) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QWidget;
    auto* inner = new QVBoxLayout(panel);
    auto* box = new QLineEdit;
    auto* other = new QLineEdit;
    inner->addWidget(box);
    layout->addWidget(panel);
    layout->addWidget(other);
    QStringList seen;
    // F2 takes the focus out of the window's controls, F3 hides the panel
    // that holds the box, as a command that closes or hands over does.
    new Ui::KeyPreview(&window, [&](int& code, int) {
        seen << QString::number(code);
        if (code == Ui::vbKeyF1 + 1) box->clearFocus();
        if (code == Ui::vbKeyF1 + 2) panel->hide();
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        Qt::Key key;
        const char* expected;
    } cases[] = {{Qt::Key_F2, "113"}, {Qt::Key_F3, "114"}, {Qt::Key_A, "65"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        panel->show();
        box->setFocus();
        seen.clear();
        QTest::keyClick(box, c.key);
        EXPECT_EQ(seen, QStringList{QString::fromLatin1(c.expected)});
    }
    // Two presses of one key are two keys.
    box->setFocus();
    seen.clear();
    QTest::keyClick(box, Qt::Key_F2);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F2);
    EXPECT_EQ(seen, QStringList({"113", "113"}));
}

// A handler that lets pending events run (as a hand-back does between its
// lines) may see the key's release go by before the press has finished
// travelling; when it also closes the window, the press still reaches the
// handler once.
TEST(KeyPreview, AReleaseSeenWhileTheHandlerRunsDoesNotRepeatTheKey) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit;
    layout->addWidget(box);
    int seen = 0;
    new Ui::KeyPreview(&window, [&](int&, int) {
        ++seen;
        QCoreApplication::processEvents();
        window.hide();
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // The release waits in the queue, as the window system delivers it.
    QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier));
    QTest::keyPress(box, Qt::Key_F2);
    EXPECT_EQ(seen, 1);
}

}  // namespace
