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

#include <string>
#include <string_view>
#include <type_traits>

class CalculatorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pricing::ResetState();
        platform::Application->CreateForm(Form1);
        Form1->Show();
        window = static_cast<QWidget*>(Form1->Handle());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
    }

    // The widget of the control of that name, or of the form with its own name.
    template <typename W = QWidget> W* Find(const char* name) const {
        const platform::TControl* control = FindControl(*Form1, name);
        if (control == nullptr && Form1->Name() == name) {
            control = Form1;
        }
        W* widget = control != nullptr ? qobject_cast<W*>(WidgetOf(*control)) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The name of the control a widget belongs to.
    static std::string NameOf(const QWidget* widget) {
        if (widget == WidgetOf(*Form1)) {
            return Form1->Name();
        }
        const platform::TControl* c = FindControl(*Form1, widget);
        return c != nullptr ? c->Name() : std::string();
    }
    static QWidget* WidgetOf(const platform::TControl& control) {
        return static_cast<QWidget*>(control.Handle());
    }
    QList<QRadioButton*> Buttons(const char* group) const {
        return Find<QGroupBox>(group)->findChildren<QRadioButton*>();
    }
    QLineEdit* PriceBox() const { return Find<QLineEdit>("LabeledEdit1"); }
    QString Price() const { return PriceBox()->text(); }

    QWidget* window = nullptr;

private:
    // Searches everything the component owns, by name or by widget.
    template <typename Key>
    static const platform::TControl* FindControl(const platform::TComponent& owner,
                                                 const Key& key) {
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            const platform::TComponent* c = owner.Components(i);
            const auto* control = dynamic_cast<const platform::TControl*>(c);
            if constexpr (std::is_convertible_v<Key, std::string_view>) {
                if (control != nullptr && control->Name() == std::string_view(key)) {
                    return control;
                }
            } else if (control != nullptr && WidgetOf(*control) == key) {
                return control;
            }
            if (const platform::TControl* found = FindControl(*c, key)) {
                return found;
            }
        }
        return nullptr;
    }
};
