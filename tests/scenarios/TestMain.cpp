// The window tests run on one application object, connected once, and end
// as the program does, through the message loop.

#include "CalculatorFacts.h"
#include "Driver.h"
#include "Forms.h"

#include <gtest/gtest.h>

namespace {

class Desktop : public ::testing::Environment {
public:
    void SetUp() override { platform::Application->Initialize(CalculatorFacts()); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Desktop);
    const int status = RUN_ALL_TESTS();
    scenarios::QuitLoopWhenIdle();
    platform::Application->Run();
    return status;
}
