// Entry of the window tests: a QApplication (offscreen, set by CTest), a
// private VORAN_HOME and a recording message service. It takes the place of
// the support library's entry, which has only a QCoreApplication.
#include <QApplication>
#include "core/db/db_openers.h"

#include <gtest/gtest.h>

namespace voran::test {
void installTestEnvironment();
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    voran::test::installTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The components database stays open between look-ups; its connection
    // must go before the application object, not among the static objects.
    voran::CloseComponentsDatabase();
    return result;
}
