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

const Place* FindPlace(const Places& places, std::string_view name) {
    return FindByName(places.Controls, name);
}

Control Placed(const Control& designed, const Place& place) {
    Control placed = designed;
    placed.Bounds = place.Bounds;
    placed.Align = place.Align;
    placed.Anchors = place.Anchors;
    placed.Margins = place.Margins;
    placed.AutoSize = place.AutoSize;
    placed.FontHeight = place.FontHeight;
    placed.Columns = place.Columns;
    placed.WordWrap = place.WordWrap;
    placed.ChildSizing = place.ChildSizing;
    placed.EditLabelWidth = place.EditLabelWidth;
    placed.EditLabelHeight = place.EditLabelHeight;
    placed.EditLabelFontHeight = place.EditLabelFontHeight;
    placed.LabelSpacing = place.LabelSpacing;
    return placed;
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

std::vector<String> ValidatePlaces(const Form& designed, const Places& places) {
    std::vector<String> problems;
    std::set<std::string_view> placed;
    for (const Place& p : places.Controls) {
        if (FindByName(designed.Controls, p.Name) == nullptr) {
            problems.push_back("a place for a control the designed layout does not have: " +
                               String(p.Name));
        } else if (!placed.insert(p.Name).second) {
            problems.push_back(String(p.Name) + ": placed twice");
        }
    }
    return problems;
}

} // namespace platform::layout
