#pragma once
// A panel window on a Qt desktop: a frameless tool window above ordinary ones, out of the task bar, with an
// alpha channel where the screen has one, whose size follows its content widget. On X11 the desktops and
// the focus go through EWMH (X11Desktops): "on all desktops" is the sticky state, a forced move puts it on
// the current desktop, and hiding gives the keyboard back to the window that had it before the panel took
// it, so that typed or pasted text lands where the user was typing. Coordinates convert once, here, from
// Qt's (y downward) to the program's (y upward). Main thread only.

#include "Platform/Linux/X11Desktops.hpp"
#include "Platform/PanelWindow.hpp"
#include "Platform/PanelWindows.hpp"

#include <memory>
#include <optional>

class QWidget;

namespace velto {

class QtPanelWindow final : public PanelWindow {
public:
    QtPanelWindow(const PanelWindows::Style& style, X11Desktops& desktops);
    ~QtPanelWindow() override;
    QtPanelWindow(const QtPanelWindow&) = delete;
    QtPanelWindow& operator=(const QtPanelWindow&) = delete;

    bool isVisible() const override;
    bool isKeyWindow() const override;
    Rect frame() const override;
    bool isOnActiveSpace() const override;
    unsigned collectionBehaviour() const override { return behaviour_; }
    void setCollectionBehaviour(unsigned behaviour) override;
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    void orderOut() override;
    bool isOcclusionVisible() const override;
    std::optional<bool> windowListShowsOnScreen() const override;

    void setFrameOrigin(Point origin) override;
    void setContentSize(Size size) override;
    void layoutIfNeeded() override;
    std::optional<Size> fittingSize() const override;
    void setContent(std::shared_ptr<PanelContent> content) override;
    std::shared_ptr<PanelContent> content() const override { return content_; }

    // The top-level widget (for tests that look at it).
    QWidget* widget() const;

    class Surface;
    class FocusWatcher;

private:
    void checkKeyLoss();
    void orderFront(bool takesKey);
    std::uint32_t windowId() const;
    void applyBlur();

    PanelWindows::Style style_;
    X11Desktops& desktops_;
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<FocusWatcher> focusWatcher_;
    std::shared_ptr<PanelContent> content_;
    unsigned behaviour_;
    // The window that had the keyboard when the panel took it.
    std::optional<std::uint32_t> previousFocus_;
    friend class Surface;
    friend class FocusWatcher;
};

} // namespace velto
