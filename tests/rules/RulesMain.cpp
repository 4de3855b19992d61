// The portable layer's rules, checked on the headless backend: one
// application object, connected once, as the window tests have it.

#include "CalculatorFacts.h"
#include "Forms.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::Application->Initialize(CalculatorFacts());
    return RUN_ALL_TESTS();
}
