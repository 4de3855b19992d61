#pragma once

// The facts about this program that the platform's backends need (its
// names, its messages, where its font may be found), which the program's
// entry hands to the application object.

#include "Program.h"

const platform::ProgramFacts& CalculatorFacts();
