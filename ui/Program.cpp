// The facts about this program that the platform's backends need: its
// names, its start-up messages and where its font may be found.

#include "CalculatorFacts.h"

namespace {

// Debian's fonts-wine ships a free Tahoma in a folder fontconfig does not search.
constexpr std::string_view kFallbackFonts[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

constexpr platform::ProgramFacts kFacts{
    .Name = "poster-calculator",
    .DesktopId = APPLICATION_ID,
    .CannotOpenWindow = "не удалось открыть окно",
    .NoDisplay = "нет доступного дисплея (заданы ли DISPLAY или WAYLAND_DISPLAY?)",
    .NoPlatformPlugin = "нет модуля Qt «%s»; в этой установке Qt есть: %s (выберите один из "
                        "них в QT_QPA_PLATFORM)",
    .NoWaylandPlugin = "нет модуля Qt «%s» для дисплея Wayland: установите пакет qt6-wayland "
                       "(в этой установке Qt есть: %s)",
    .CannotConnect = "не удалось подключиться к дисплею «%s»",
    .ToolkitFailure = "%s",
    .OutOfMemory = "недостаточно памяти",
    .DisplayLost = "потеряно соединение с дисплеем «%s», окно закрыто",
    .CopyCommand = "Копировать",
    .SelectAllCommand = "Выделить все",
    .FallbackFontFiles = kFallbackFonts,
};

} // namespace

const platform::ProgramFacts& CalculatorFacts() {
    return kFacts;
}
