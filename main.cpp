// The calculator's entry: connect to the desktop, create the window, run.

#include "CalculatorFacts.h"
#include "Forms.h"
#include "Unit1.h"

int main() {
    using platform::Application;
    Application->Initialize(CalculatorFacts());
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
