#pragma once

// The shop's pages and files behind the six link labels.

#include <array>
#include <string>
#include <string_view>

// The shop's web address: "http://" and the host name this build was
// configured with.
extern const std::string_view ShopSite;

struct LinkRow {
    std::string_view Label; // the label's name in the stored layout
    std::string_view Path;  // appended to ShopSite; begins with "/"
};

inline constexpr std::array<LinkRow, 6> LinkTable{{
    {"Label1", "/?ua=100530"},
    {"Label2", "/?ua=100531"},
    {"Label3", "/prices/kalvestro_poster_price.xls"},
    {"Label4", "/prices/poster_catalog.pdf"},
    {"Label5", "/?ua=39"},
    {"Label6", "/?uid=00065958"},
}};

std::string LinkAddress(std::size_t row);

namespace platform {
class TComponent;
}
// Tells each link label of the window the address its click opens.
void ShowLinkAddresses(const platform::TComponent& window);

// Hands the address of that row to the desktop's default program; the
// outcome is not looked at.
void OpenLink(std::size_t row);
