#include "Layout.h"

#include <algorithm>
#include <set>

namespace platform::layout {

namespace {

template <typename Entries>
auto FindByName(const Entries& entries, std::string_view name) -> decltype(&entries[0]) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [name](const auto& e) { return e.Name == name; });
    return it != entries.end() ? &*it : nullptr;
}

bool IsContainer(ControlKind kind) {
    return kind == ControlKind::GroupBox;
}

} // namespace

const PublishedMethod* FindMethod(const Published& published, std::string_view name) {
    return FindByName(published.Methods, name);
}

const PublishedField* FindField(const Published& published, std::string_view name) {
    return FindByName(published.Fields, name);
}

std::vector<String> Validate(const Form& stored, const Published& published) {
    std::vector<String> problems;
    auto report = [&problems](std::string_view a, std::string_view b, std::string_view c = {}) {
        problems.push_back(String(a) + String(b) + String(c));
    };
    auto checkHandler = [&](std::string_view owner, std::string_view handler) {
        if (!handler.empty() && FindMethod(published, handler) == nullptr) {
            report(owner, ": no handler named ", handler);
        }
    };

    checkHandler(stored.Name, stored.OnCreate);
    std::set<std::string_view> declared{stored.Name};
    std::set<std::string_view> containers{stored.Name};
    for (const Control& c : stored.Controls) {
        if (c.Name.empty() || !declared.insert(c.Name).second) {
            report("control name used twice or empty: ", c.Name);
        }
        if (!c.Parent.empty() && !containers.contains(c.Parent)) {
            report(c.Name, ": parent is not a container declared earlier: ", c.Parent);
        }
        if (IsContainer(c.Kind)) {
            containers.insert(c.Name);
        }
        if (c.Kind == ControlKind::RadioGroup &&
            (c.ItemIndex < -1 || c.ItemIndex >= static_cast<int>(c.Items.size()))) {
            report(c.Name, ": stored item index outside its items");
        }
        checkHandler(c.Name, c.OnClick);
        checkHandler(c.Name, c.OnMouseEnter);
        checkHandler(c.Name, c.OnMouseLeave);
    }
    for (const PublishedField& f : published.Fields) {
        auto it = std::find_if(stored.Controls.begin(), stored.Controls.end(),
                               [&f](const Control& c) { return c.Name == f.Name; });
        if (it == stored.Controls.end()) {
            report("published field without a control: ", f.Name);
        } else if (it->Kind != f.Kind) {
            report(f.Name, ": published field and control are of different kinds");
        }
    }
    return problems;
}

std::vector<String> ValidateAlternate(const Form& first, const Form& second) {
    std::vector<String> problems;
    auto differs = [&problems](std::string_view owner, std::string_view what) {
        problems.push_back(String(owner) + ": another " + String(what));
    };
    auto sameWindow = [](const Form& a, const Form& b) {
        return a.Name == b.Name && a.Caption == b.Caption && a.BorderStyle == b.BorderStyle &&
               a.BorderIcons == b.BorderIcons && a.Position == b.Position && a.Color == b.Color &&
               a.Font.Name == b.Font.Name && a.Font.Height == b.Font.Height &&
               a.Font.Color == b.Font.Color && a.OnCreate == b.OnCreate;
    };
    if (!sameWindow(first, second)) {
        differs(second.Name, "window");
    }
    if (first.Controls.size() != second.Controls.size()) {
        problems.push_back("not the same number of controls");
    }
    const std::size_t count = std::min(first.Controls.size(), second.Controls.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Control& a = first.Controls[i];
        const Control& b = second.Controls[i];
        if (a.Name != b.Name || a.Kind != b.Kind || a.Parent != b.Parent) {
            differs(b.Name, "control in this place");
            continue;
        }
        if (a.Caption != b.Caption || a.EditLabelCaption != b.EditLabelCaption ||
            !std::equal(a.Items.begin(), a.Items.end(), b.Items.begin(), b.Items.end())) {
            differs(b.Name, "text");
        }
        if (a.ItemIndex != b.ItemIndex || a.TabOrder != b.TabOrder || a.ReadOnly != b.ReadOnly ||
            a.Cursor != b.Cursor) {
            differs(b.Name, "setting");
        }
        if (a.OnClick != b.OnClick || a.OnMouseEnter != b.OnMouseEnter ||
            a.OnMouseLeave != b.OnMouseLeave) {
            differs(b.Name, "handler");
        }
    }
    return problems;
}

} // namespace platform::layout
