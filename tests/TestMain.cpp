// The window tests run on one application object, connected once.

#include "Forms.h"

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
    return RUN_ALL_TESTS();
}
