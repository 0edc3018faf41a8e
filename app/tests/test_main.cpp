#include <gtest/gtest.h>

#include <QCoreApplication>

// Tests drive QCoro tasks through nested event loops, which need an application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quintor"));
    QCoreApplication::setApplicationName(QStringLiteral("app_tests"));
    return RUN_ALL_TESTS();
}
