#include "UI/BoundSubscription.hpp"

namespace velto {

BoundSubscription::BoundSubscription(QObject* owner, Subscription subscription)
    : QObject(owner), subscription_(std::move(subscription)) {}

void BoundSubscription::bind(QObject* owner, Subscription subscription) {
    new BoundSubscription(owner, std::move(subscription));
}

} // namespace velto
