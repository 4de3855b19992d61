#pragma once

// A fresh calculator window for each test, created and shown the way the
// program does it, and its widgets found by control name.

#include "PriceModel.h"
#include "Unit1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

class CalculatorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pricing::ResetState();
        platform::Application->CreateForm(Form1);
        Form1->Show();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Form1")) {
                window = w;
            }
        }
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
    }

    template <typename W = QWidget> W* Find(const char* name) const {
        W* widget = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QList<QRadioButton*> Buttons(const char* group) const {
        return Find<QGroupBox>(group)->findChildren<QRadioButton*>();
    }
    QLineEdit* PriceBox() const { return Find<QLineEdit>("LabeledEdit1"); }
    QString Price() const { return PriceBox()->text(); }

    QWidget* window = nullptr;
};
