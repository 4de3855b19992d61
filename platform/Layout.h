#pragma once

// The stored layout of a form: plain constant data that names every control,
// its settings and the handlers bound to its events. Every backend builds the
// same window from it. Another layout of the same window, for another kind of
// screen, states only where its controls stand there.

#include "Controls.h"
#include "FormTypes.h"

#include <span>
#include <string_view>
#include <vector>

namespace platform {

class TForm;

namespace layout {

enum class ControlKind { RadioGroup, LabeledEdit, GroupBox, Label, CheckBox };

struct Control {
    ControlKind Kind;
    std::string_view Name;
    std::string_view Parent = {}; // empty: the form itself
    TRect Bounds;
    // How it follows its parent's size (Align.h); by default it stays where
    // Bounds put it.
    TAlign Align = alNone;
    TAnchors Anchors = {akLeft, akTop};
    TMargins Margins = {};
    bool AutoSize = false;
    // The font's height (as TFontData's); 0: the parent's.
    int FontHeight = 0;
    // For a radio group: the columns its items stand in.
    int Columns = 1;
    // For a label: its caption broken into lines to fit its width.
    bool WordWrap = false;
    // For a container: how it lines up its children.
    TChildSizing ChildSizing = {};
    std::string_view Caption = {};
    std::span<const std::string_view> Items = {};
    int ItemIndex = -1;
    // For a check box: whether it starts checked.
    bool Checked = false;
    int TabOrder = -1;
    bool ReadOnly = false;
    TCursor Cursor = crDefault;
    // For a labelled edit: the caption label's text and size, and the gap above the box.
    std::string_view EditLabelCaption = {};
    int EditLabelWidth = 0;
    int EditLabelHeight = 0;
    int EditLabelFontHeight = 0; // 0: the form's
    int LabelSpacing = 3;
    // Handler names; empty: not bound.
    std::string_view OnClick = {};
    std::string_view OnMouseEnter = {};
    std::string_view OnMouseLeave = {};
};

struct Form {
    std::string_view Name;
    std::string_view Caption;
    int ClientWidth;
    int ClientHeight;
    TBorderStyle BorderStyle;
    TBorderIcons BorderIcons;
    TPosition Position;
    TColor Color;
    TFontData Font;
    // Aligned to the top: the whole width of the room its screen gives it,
    // at its top. Sized to its contents: as high as its controls aligned to
    // the top stand.
    TAlign Align = alNone;
    bool AutoSize = false;
    std::string_view OnCreate;
    std::span<const Control> Controls;
};

// Where a control of a designed layout stands in another layout of the same
// window, and the rules, size and font it follows there: what
// TControl::LoadPlace and its overrides read of a stored control, and
// nothing else, so that the other layout cannot say anything but where
// things go. A field LoadPlace comes to read is added here and in Placed.
struct Place {
    std::string_view Name; // the designed control's
    TRect Bounds;
    TAlign Align = alNone;
    TAnchors Anchors = {akLeft, akTop};
    TMargins Margins = {};
    bool AutoSize = false;
    int FontHeight = 0;
    int Columns = 1;
    bool WordWrap = false;
    TChildSizing ChildSizing = {};
    int EditLabelWidth = 0;
    int EditLabelHeight = 0;
    int EditLabelFontHeight = 0;
    int LabelSpacing = 3;
};

// Another layout of a designed window (the touch layout), as what it changes:
// the form's size and the rules it follows, and the place of each control it
// names, which replaces that control's designed place whole. A control it
// does not name keeps its designed place. Which controls there are, their
// captions, items, choices, tab order and handlers are the designed
// layout's, stated there once.
struct Places {
    int ClientWidth;
    int ClientHeight;
    TAlign Align = alNone;
    bool AutoSize = false;
    std::span<const Place> Controls;
};

// The designed control as it stands in the other layout: its place from
// `place`, everything else its own.
Control Placed(const Control& designed, const Place& place);

// What a form class publishes to its layout: fields that receive the created
// controls, and handlers that events are bound to, each by name.
struct PublishedField {
    std::string_view Name;
    ControlKind Kind;
    void (*Bind)(TForm& form, TControl* control);
};

struct PublishedMethod {
    std::string_view Name;
    void (*Invoke)(TForm& form, TObject* sender);
};

struct Published {
    std::span<const PublishedField> Fields;
    std::span<const PublishedMethod> Methods;
};

template <typename T> struct KindOf;
template <> struct KindOf<TRadioGroup> {
    static constexpr ControlKind value = ControlKind::RadioGroup;
};
template <> struct KindOf<TLabeledEdit> {
    static constexpr ControlKind value = ControlKind::LabeledEdit;
};
template <> struct KindOf<TGroupBox> {
    static constexpr ControlKind value = ControlKind::GroupBox;
};
template <> struct KindOf<TLabel> { static constexpr ControlKind value = ControlKind::Label; };
template <> struct KindOf<TCheckBox> {
    static constexpr ControlKind value = ControlKind::CheckBox;
};

// Every kind of control a stored layout can hold, by the class the loader
// makes for it. A new kind of control adds its class here, its KindOf and
// its own LoadSettings; nothing else in the loader changes.
template <typename... Classes> struct Kinds {};
using StoredKinds = Kinds<TRadioGroup, TLabeledEdit, TGroupBox, TLabel, TCheckBox>;

template <typename Member> struct MemberTraits;
template <typename Class, typename Control> struct MemberTraits<Control * Class::*> {
    using ClassType = Class;
    using ControlType = Control;
};

// Field<&TForm1::RadioGroup1>("RadioGroup1")
template <auto Member> constexpr PublishedField Field(std::string_view name) {
    using Traits = MemberTraits<decltype(Member)>;
    return {name, KindOf<typename Traits::ControlType>::value, [](TForm& form, TControl* control) {
                static_cast<typename Traits::ClassType&>(form).*Member =
                    static_cast<typename Traits::ControlType*>(control);
            }};
}

template <typename Method> struct MethodTraits;
template <typename Class> struct MethodTraits<void (Class::*)(TObject*)> {
    using ClassType = Class;
};

// Method<&TForm1::FormCreate>("FormCreate")
template <auto Handler> constexpr PublishedMethod Method(std::string_view name) {
    using Class = typename MethodTraits<decltype(Handler)>::ClassType;
    return {name,
            [](TForm& form, TObject* sender) { (static_cast<Class&>(form).*Handler)(sender); }};
}

const PublishedMethod* FindMethod(const Published& published, std::string_view name);
const PublishedField* FindField(const Published& published, std::string_view name);
const Place* FindPlace(const Places& places, std::string_view name);

// Every way the stored layout and the published members can disagree: a
// handler or field that does not exist, a field of another kind, a parent
// that is not a container declared earlier, a name used twice. Empty when
// the two fit.
std::vector<String> Validate(const Form& stored, const Published& published);

// Every way the places of another layout do not fit the designed one: a
// place for a control the designed layout does not have, or two for the
// same control. Empty when each names a designed control of its own.
std::vector<String> ValidatePlaces(const Form& designed, const Places& places);

} // namespace layout
} // namespace platform
