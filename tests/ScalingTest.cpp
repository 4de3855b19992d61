// The window at the screen's pixel density on Qt: ctest runs this at 96, 144
// and 192 dots per inch (--dpi), on a screen wide enough for the designed
// layout. Tahoma's line is 13, 21 and 27 pixels high at 11, 17 and 22
// pixels under Qt, as under Windows: the density rule alone sizes the
// window in those proportions, in the screen's pixels, with no scaling of
// Qt's own on top, the same window as the Windows program's. (That every
// control keeps its place in them and every text stays whole is a
// scenario, on every backend.)

#include "Driver.h"
#include "WindowTest.h"

namespace {

using Scaling = CalculatorWindow;

TEST_F(Scaling, TheWindowIsTheWindowsProgramsAtEachDensity) {
    const int dpi = scenarios::Density();
    const QSize expected = dpi == 192   ? QSize(658, 644)
                           : dpi == 144 ? QSize(512, 501)
                                        : QSize(317, 310);
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), 1.0);
    EXPECT_EQ(window->size(), expected);
}

} // namespace
