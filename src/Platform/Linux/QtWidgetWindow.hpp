#pragma once
// One of the program's ordinary windows (a Qt widget's top-level window) as the window server sees it, so
// that the Space guard can pull it onto the desktop the user looks at. Asks the window manager through its
// own reading of the desktops; a window that is gone reads as not visible and ignores every request. Main
// thread only.

#include "Platform/ManagedWindow.hpp"

#include <QPointer>

#include <cstdint>
#include <memory>

class QWidget;

namespace velto {

class X11Desktops;

class QtWidgetWindow final : public ManagedWindow {
public:
    explicit QtWidgetWindow(QWidget& widget);
    ~QtWidgetWindow() override;
    QtWidgetWindow(const QtWidgetWindow&) = delete;
    QtWidgetWindow& operator=(const QtWidgetWindow&) = delete;

    bool isVisible() const override;
    bool isKeyWindow() const override;
    Rect frame() const override;
    bool isOnActiveSpace() const override;
    unsigned collectionBehaviour() const override { return behaviour_; }
    // Joining all desktops is the window manager's sticky state.
    void setCollectionBehaviour(unsigned behaviour) override;
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    void orderOut() override;
    bool isOcclusionVisible() const override;
    std::optional<bool> windowListShowsOnScreen() const override;

private:
    std::uint32_t windowId() const;

    QPointer<QWidget> widget_;
    std::unique_ptr<X11Desktops> desktops_;
    unsigned behaviour_ = 0;
};

} // namespace velto
