#include "Unit1Layout.h"

#include "PriceModel.h"

#include <array>

using namespace platform;
using Kind = layout::ControlKind;

namespace {

// The lists show the price tables' own captions, in table order.
template <typename Row, std::size_t N>
constexpr std::array<std::string_view, N> CaptionsOf(const std::array<Row, N>& table) {
    std::array<std::string_view, N> captions{};
    for (std::size_t i = 0; i < N; ++i) {
        captions[i] = table[i].Caption;
    }
    return captions;
}

constexpr auto MaterialItems = CaptionsOf(pricing::MaterialTable);
constexpr auto FormatItems = CaptionsOf(pricing::FormatTable);

constexpr layout::Control Link(std::string_view name, std::string_view caption, int top, int width,
                               std::string_view onClick) {
    return {.Kind = Kind::Label,
            .Name = name,
            .Parent = "GroupBox1",
            .Bounds = {10, top, width, 13},
            .Caption = caption,
            .Cursor = crHandPoint,
            .OnClick = onClick,
            .OnMouseEnter = "Label1MouseEnter",
            .OnMouseLeave = "Label1MouseLeave"};
}

constexpr layout::Control Controls[] = {
    {.Kind = Kind::RadioGroup,
     .Name = "RadioGroup1",
     .Bounds = {8, 8, 233, 161},
     .Caption = " МАТЕРИАЛ ИЗГОТОВЛЕНИЯ ",
     .Items = MaterialItems,
     .ItemIndex = 0,
     .TabOrder = 0,
     .OnClick = "RadioGroup1Click"},
    {.Kind = Kind::RadioGroup,
     .Name = "RadioGroup2",
     .Bounds = {247, 8, 66, 113},
     .Caption = " ФОРМАТ ",
     .Items = FormatItems,
     .ItemIndex = 2,
     .TabOrder = 1,
     .OnClick = "RadioGroup2Click"},
    {.Kind = Kind::LabeledEdit,
     .Name = "LabeledEdit1",
     .Bounds = {247, 148, 66, 21},
     .TabOrder = 2,
     .ReadOnly = true,
     .EditLabelCaption = "Цена",
     .EditLabelWidth = 26,
     .EditLabelHeight = 13,
     .LabelSpacing = 3},
    {.Kind = Kind::GroupBox,
     .Name = "GroupBox1",
     .Bounds = {8, 175, 305, 130},
     .Caption = " ПОЛЕЗНЫЕ ССЫЛКИ ",
     .TabOrder = 3},
    Link("Label1", "Разработка плакатов", 17, 110, "Label1Click"),
    Link("Label2", "Изготовление плакатов", 36, 122, "Label2Click"),
    Link("Label3", "Прайс-лист [бланк-заявка]", 55, 137, "Label3Click"),
    Link("Label4", "Каталог плакатов [pdf]", 74, 120, "Label4Click"),
    Link("Label5", "Рамки и перекидные для плакатов", 93, 178, "Label5Click"),
    Link("Label6", "Интернет-магазин", 112, 93, "Label6Click"),
};

} // namespace

const layout::Form Unit1Layout{
    .Name = "Form1",
    .Caption = "Калькулятор плакатов на заказ",
    .ClientWidth = 317,
    .ClientHeight = 310,
    .BorderStyle = bsSingle,
    .BorderIcons = {biSystemMenu, biMinimize},
    .Position = poDesktopCenter,
    .Color = clBtnFace,
    .Font = {.Name = "Tahoma", .Height = -11, .Charset = DEFAULT_CHARSET, .Color = clWindowText},
    .OnCreate = "FormCreate",
    .Controls = Controls,
};
