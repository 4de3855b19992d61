#pragma once

// A small window of a test's own, built from a stored list of controls: a
// fixed frame with a close box, at the size the test asks, in the font and
// place it asks (by default the design's Tahoma, where the layout puts it).

#include "Layout.h"

#include <span>
#include <string_view>

namespace scenarios {

inline platform::layout::Form TestForm(std::string_view name, int width, int height,
                                       std::span<const platform::layout::Control> controls,
                                       platform::TPosition position = platform::poDesigned,
                                       platform::TFontData font = {.Name = "Tahoma",
                                                                   .Height = -11}) {
    using namespace platform;
    return {.Name = name,
            .Caption = name,
            .ClientWidth = width,
            .ClientHeight = height,
            .BorderStyle = bsSingle,
            .BorderIcons = {biSystemMenu},
            .Position = position,
            .Color = clBtnFace,
            .Font = font,
            .OnCreate = {},
            .Controls = controls};
}

} // namespace scenarios
