#pragma once
// Ties a core subscription to a Qt object's lifetime: the subscription ends when the object is destroyed,
// so no callback of the core outlives the widget it touches. Main thread only.

#include "Base/Observable.hpp"

#include <QObject>

namespace velto {

class BoundSubscription final : public QObject {
public:
    // Becomes a child of owner, which then owns it (and the subscription).
    static void bind(QObject* owner, Subscription subscription);

private:
    BoundSubscription(QObject* owner, Subscription subscription);
    Subscription subscription_;
};

} // namespace velto
