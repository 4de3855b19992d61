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
    .NoPlatformPlugin = "дисплей есть, но нет модуля Qt для него: «%s» (установите пакет "
                        "qt6-wayland или выберите другой модуль в QT_QPA_PLATFORM)",
    .CannotConnect = "не удалось подключиться к дисплею «%s»",
    .ToolkitFailure = "%s",
    .DisplayLost = "потеряно соединение с дисплеем «%s», окно закрыто",
    .CopyCommand = "Копировать",
    .SelectAllCommand = "Выделить все",
    .FallbackFontFiles = kFallbackFonts,
};

} // namespace

const platform::ProgramFacts& CalculatorFacts() {
    return kFacts;
}
