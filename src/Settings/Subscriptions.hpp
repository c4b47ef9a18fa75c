#pragma once
// Several subscriptions held as one: a pane's view model hands its view a single subscription to everything
// the pane shows. Main thread only.

#include "Base/Observable.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace velto {

class Subscriptions final {
public:
    void add(Subscription subscription) { held_->push_back(std::move(subscription)); }

    // One subscription that ends all of them; this collection is empty afterwards.
    [[nodiscard]] Subscription combined() {
        auto held = std::exchange(held_, std::make_shared<std::vector<Subscription>>());
        return Subscription([held] { held->clear(); });
    }

private:
    std::shared_ptr<std::vector<Subscription>> held_ = std::make_shared<std::vector<Subscription>>();
};

} // namespace velto
