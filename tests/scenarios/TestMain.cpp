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
int density = 96;

} // namespace

int scenarios::Density() {
    return density;
}

void scenarios::SetDensity(int dpi) {
    density = dpi;
}

int scenarios::OnAPhone() {
    return phoneWidth;
}

void scenarios::SetOnAPhone(int width) {
    phoneWidth = width;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view phone = "--touch-layout=";
        constexpr std::string_view dpi = "--dpi=";
        if (const std::string_view arg = argv[i]; arg.starts_with(phone)) {
            scenarios::SetOnAPhone(std::atoi(arg.substr(phone.size()).data()));
        } else if (arg.starts_with(dpi)) {
            scenarios::SetDensity(std::atoi(arg.substr(dpi.size()).data()));
        }
    }
    scenarios::PrepareScreen();
    ::testing::AddGlobalTestEnvironment(new Desktop);
    const int status = RUN_ALL_TESTS();
    scenarios::QuitLoopWhenIdle();
    platform::Application->Run();
    return status;
}
