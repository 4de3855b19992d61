// The window tests run on one application object, connected once, and end
// as the program does, through the message loop.

#include "CalculatorFacts.h"
#include "Driver.h"
#include "Forms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

class Desktop : public ::testing::Environment {
public:
    void SetUp() override { platform::Application->Initialize(CalculatorFacts()); }
};

int phoneWidth = 0;

} // namespace

int scenarios::OnAPhone() {
    return phoneWidth;
}

void scenarios::SetOnAPhone(int width) {
    phoneWidth = width;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view flag = "--touch-layout=";
        if (const std::string_view arg = argv[i]; arg.starts_with(flag)) {
            scenarios::SetOnAPhone(std::atoi(arg.substr(flag.size()).data()));
        }
    }
    ::testing::AddGlobalTestEnvironment(new Desktop);
    const int status = RUN_ALL_TESTS();
    scenarios::QuitLoopWhenIdle();
    platform::Application->Run();
    return status;
}
