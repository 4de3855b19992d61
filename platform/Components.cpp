#include "Components.h"

#include <algorithm>

namespace platform {

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
    if (owner_ != nullptr) {
        owner_->components_.push_back(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) {
        std::erase(owner_->components_, this);
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        delete components_.back();
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [name](const TComponent* c) { return c->Name() == name; });
    return it != components_.end() ? *it : nullptr;
}

} // namespace platform
