#include "LinkPanel.h"

#include "Controls.h"
#include "Shell.h"

const std::string_view ShopSite = "http://" SHOP_HOST;

std::string LinkAddress(std::size_t row) {
    return std::string(ShopSite) + std::string(LinkTable.at(row).Path);
}

void OpenLink(std::size_t row) {
    platform::ShellExecute(nullptr, "open", LinkAddress(row), "", "", platform::SW_SHOW);
}

void ShowLinkAddresses(const platform::TComponent& window) {
    for (std::size_t row = 0; row < LinkTable.size(); ++row) {
        if (auto* label =
                dynamic_cast<platform::TLabel*>(window.FindComponent(LinkTable[row].Label))) {
            label->SetAddress(LinkAddress(row));
        }
    }
}
