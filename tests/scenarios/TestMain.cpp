// The window tests run on one application object, connected once, and end
// as the program does, through the message loop.

#include "CalculatorFacts.h"
#include "Driver.h"
#include "Forms.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

class Desktop : public ::testing::Environment {
public:
    void SetUp() override { platform::Application->Initialize(CalculatorFacts()); }
};

bool onAPhone = false;

} // namespace

bool scenarios::OnAPhone() {
    return onAPhone;
}

void scenarios::SetOnAPhone() {
    onAPhone = true;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--touch-layout") {
            scenarios::SetOnAPhone();
        }
    }
    ::testing::AddGlobalTestEnvironment(new Desktop);
    const int status = RUN_ALL_TESTS();
    scenarios::QuitLoopWhenIdle();
    platform::Application->Run();
    return status;
}
