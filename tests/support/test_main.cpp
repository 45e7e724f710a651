#include "support/scripted_dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "common/aplicacion.h"

// Every test runs headless: the platform is chosen before the application is
// created, so listing the tests at build time needs no display either.
namespace {
// Each test starts with an empty script and no recorded boxes.
class ResetDialogs : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { scriptedDialogs().clear(); }
};
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The program's own application: a handler's failure is reported as it is there.
    Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fermiat"));
    scriptedDialogs();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetDialogs);
    return RUN_ALL_TESTS();
}
