// The platform layer hands the desktop the id its program names, once the
// application object is initialised, so the desktop can match its windows to
// the entry of that name. This test program names one of its own.

#include "Forms.h"
#include "Program.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(DesktopId, InitialisedApplicationReportsTheIdItsProgramNames) {
    static const platform::ProgramFacts facts{.Name = "desktop-id-tests", .DesktopId = DESKTOP_ID};
    platform::Application->Initialize(facts);
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), DESKTOP_ID);
}
