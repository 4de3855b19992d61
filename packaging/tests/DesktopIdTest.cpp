// A program that carries a desktop id as a resource reports it to the desktop
// once the application object is initialised, so the desktop can match its
// windows to the entry of that name.

#include "Forms.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(DesktopId, InitialisedApplicationReportsTheIdItCarries) {
    platform::Application->Initialize();
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), DESKTOP_ID);
}
