#pragma once
// A panel window in memory. The test scripts where ordering front leaves it (on the active Space or not,
// and whether a forced move brings it over), what covers it and how big its content is; it records what
// was asked of it. Ordering out a key panel takes its key status away at once, as the window server does,
// so the resign-key notice arrives while the order-out is still under way.

#include "Platform/PanelWindow.hpp"
#include "Platform/PanelWindows.hpp"

#include <string>
#include <vector>

namespace velto {

class SimPanelWindow final : public PanelWindow {
public:
    explicit SimPanelWindow(const PanelWindows::Style& style);

    bool isVisible() const override { return visible; }
    bool isKeyWindow() const override { return key; }
    Rect frame() const override { return frameValue; }
    bool isOnActiveSpace() const override { return onActiveSpace; }
    unsigned collectionBehaviour() const override { return behaviour; }
    void setCollectionBehaviour(unsigned value) override;
    void makeKeyAndOrderFront() override;
    void orderFrontRegardless() override;
    void orderOut() override;
    bool isOcclusionVisible() const override { return visible && occlusionVisible; }
    std::optional<bool> windowListShowsOnScreen() const override { return windowListFlag; }

    void setFrameOrigin(Point origin) override;
    void setContentSize(Size size) override;
    void layoutIfNeeded() override;
    std::optional<Size> fittingSize() const override;
    void setContent(std::shared_ptr<PanelContent> value) override { contentValue = std::move(value); }
    std::shared_ptr<PanelContent> content() const override { return contentValue; }

    // The content changes size (as a view growing would), telling the panel.
    void resizeContent(Size size);
    // Another window takes the keyboard.
    void loseKey();

    PanelWindows::Style style;
    bool visible = false;
    bool key = false;
    Rect frameValue;
    unsigned behaviour = 0;
    bool onActiveSpace = true;
    // Where ordering front leaves the panel: on the active Space, unless told otherwise.
    bool landsOnActiveSpace = true;
    // Whether an order-front with "move to the active Space" brings it over.
    bool forcedMoveLands = true;
    bool occlusionVisible = true;
    std::optional<bool> windowListFlag = true;
    // The content's fitting size; none: the content asks for nothing.
    std::optional<Size> contentFittingSize;
    // Layout that is pending until layoutIfNeeded: the content's size then.
    std::optional<Size> pendingLayoutSize;
    std::shared_ptr<PanelContent> contentValue;
    // What was asked, in order: "makeKeyAndOrderFront", "orderFrontRegardless", "orderOut",
    // "behaviour 337", "origin (x, y)".
    std::vector<std::string> calls;

private:
    void orderFront();
};

} // namespace velto
