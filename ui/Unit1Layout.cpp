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

// The same window for a thumb, on a screen less than TForm::kTouchWidth
// pixels across: one column filling the screen's width, every target at
// least 44 × 44 and every text at least 16 pixels (the form's own font stays
// the design's, so the density rule scales this layout exactly as it scales
// the designed one). The materials are full-width rows, the formats one row
// of five, the price large below them, and the links two columns of rows
// that wrap a long caption, so that at 360 × 640 the whole window is on the
// screen (a material's row holds its caption in two lines, and the rows
// grow for more). Only the places are stated here: the controls, their
// texts, choices, tab order and handlers are the designed ones above.
constexpr int kTouchFont = -16;
constexpr int kTouchPriceFont = -31; // a 37-pixel line in a 45-pixel box
constexpr int kTouchRow = 44;
constexpr int kTouchCaptionLine = 20;

// The frame lines its links up two to a row, each row an equal share of its
// width; the places below are where they stand in a frame 348 across.
constexpr TChildSizing kTouchLinkRows{.ControlsPerLine = 2,
                                      .LeftRightSpacing = 8,
                                      .TopBottomSpacing = kTouchCaptionLine,
                                      .HorizontalSpacing = 8};

constexpr layout::Place TouchLink(std::string_view name, int row, int column) {
    return {.Name = name,
            .Bounds = {8 + column * 170, kTouchCaptionLine + row * kTouchRow, 162, kTouchRow},
            .AutoSize = true,
            .FontHeight = kTouchFont,
            .WordWrap = true};
}

constexpr layout::Place TouchPlaces[] = {
    {.Name = "RadioGroup1",
     .Bounds = {6, 6, 348, kTouchCaptionLine + 6 * kTouchRow + 2},
     .Align = alTop,
     .Margins = {6, 6, 6, 0},
     .AutoSize = true,
     .FontHeight = kTouchFont},
    {.Name = "RadioGroup2",
     .Bounds = {6, 298, 348, kTouchCaptionLine + kTouchRow + 2},
     .Align = alTop,
     .Margins = {6, 6, 6, 0},
     .AutoSize = true,
     .FontHeight = kTouchFont,
     .Columns = 5},
    // Its caption above it, in the margin: 6, a line and the 3 between.
    {.Name = "LabeledEdit1",
     .Bounds = {6, 392, 348, 44},
     .Align = alTop,
     .Margins = {6, 6 + kTouchCaptionLine + 3, 6, 0},
     .AutoSize = true,
     .FontHeight = kTouchPriceFont,
     .EditLabelWidth = 38,
     .EditLabelHeight = kTouchCaptionLine,
     .EditLabelFontHeight = kTouchFont,
     .LabelSpacing = 3},
    {.Name = "GroupBox1",
     .Bounds = {6, 442, 348, 2 * kTouchCaptionLine + 3 * kTouchRow},
     .Align = alTop,
     .Margins = {6, 6, 6, 6},
     .AutoSize = true,
     .FontHeight = kTouchFont,
     .ChildSizing = kTouchLinkRows},
    TouchLink("Label1", 0, 0),
    TouchLink("Label2", 0, 1),
    TouchLink("Label3", 1, 0),
    TouchLink("Label4", 1, 1),
    TouchLink("Label5", 2, 0),
    TouchLink("Label6", 2, 1),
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

const layout::Places Unit1TouchLayout{
    .ClientWidth = 360,
    .ClientHeight = 622,
    .Align = alTop,
    .AutoSize = true,
    .Controls = TouchPlaces,
};
