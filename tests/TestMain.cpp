// The window tests run on one application object, connected once.

#include "Forms.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Desktop : public ::testing::Environment {
public:
    void SetUp() override { platform::Application->Initialize(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Desktop);
    const int status = RUN_ALL_TESTS();
    // Let the application end as the program's does, through its loop.
    if (QCoreApplication::instance() != nullptr) {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        platform::Application->Run();
    }
    return status;
}
