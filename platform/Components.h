#pragma once

// The root of the component tree: named objects owned by other objects, with
// plain notify events.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using String = std::string; // UTF-8 throughout

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component frees the components it owns when it is freed itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const String& Name() const { return name_; }
    virtual void SetName(String name) { name_ = std::move(name); }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const {
        return components_.at(static_cast<std::size_t>(index));
    }
    TComponent* FindComponent(std::string_view name) const;

    // True while the stored layout is being read: settings made then raise no events.
    bool Loading() const { return loading_; }

protected:
    void SetLoading(bool loading) { loading_ = loading; }
    // Frees the owned components now, newest first, so that a control goes
    // before the container it sits in.
    void DestroyComponents();

private:
    TComponent* owner_;
    String name_;
    std::vector<TComponent*> components_;
    bool loading_ = false;
};

} // namespace platform
