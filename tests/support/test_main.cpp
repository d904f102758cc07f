// Test entry: a QCoreApplication, a private VORAN_HOME and a recording message
// service for every test process.
#include <QCoreApplication>
#include "core/db/db_openers.h"

#include <gtest/gtest.h>

namespace voran::test {
void installTestEnvironment();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    voran::test::installTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The components database stays open between look-ups; its connection
    // must go before the application object, not among the static objects.
    voran::CloseComponentsDatabase();
    return result;
}
