#include "Platform/Sim/SimPanelWindow.hpp"

#include <fmt/format.h>

namespace velto {

SimPanelWindow::SimPanelWindow(const PanelWindows::Style& recipe)
    : style(recipe), frameValue{{0, 0}, recipe.contentSize}, behaviour(recipe.collectionBehaviour) {}

void SimPanelWindow::setCollectionBehaviour(unsigned value) {
    behaviour = value;
    calls.push_back(fmt::format("behaviour {}", value));
}

void SimPanelWindow::orderFront() {
    if (!visible || !onActiveSpace) {
        bool forced = (behaviour & moveToActiveSpace) != 0;
        onActiveSpace = forced ? forcedMoveLands : landsOnActiveSpace;
    }
    visible = true;
}

void SimPanelWindow::makeKeyAndOrderFront() {
    calls.push_back("makeKeyAndOrderFront");
    orderFront();
    if (style.canBecomeKey) {
        key = true;
    }
}

void SimPanelWindow::orderFrontRegardless() {
    calls.push_back("orderFrontRegardless");
    orderFront();
}

void SimPanelWindow::orderOut() {
    calls.push_back("orderOut");
    if (key) {
        loseKey();
    }
    visible = false;
}

void SimPanelWindow::loseKey() {
    if (!key) {
        return;
    }
    key = false;
    if (onDidResignKey) {
        onDidResignKey();
    }
}

void SimPanelWindow::setFrameOrigin(Point origin) {
    frameValue.origin = origin;
    calls.push_back(fmt::format("origin ({}, {})", origin.x, origin.y));
}

void SimPanelWindow::setContentSize(Size size) {
    bool changed = !(frameValue.size == size);
    frameValue.size = size;
    if (changed && onDidResize) {
        onDidResize();
    }
}

void SimPanelWindow::layoutIfNeeded() {
    if (auto size = pendingLayoutSize) {
        pendingLayoutSize.reset();
        setContentSize(*size);
    }
}

std::optional<Size> SimPanelWindow::fittingSize() const {
    if (!contentValue) {
        return std::nullopt;
    }
    return contentFittingSize;
}

void SimPanelWindow::resizeContent(Size size) {
    contentFittingSize = size;
    setContentSize(size);
}

} // namespace velto
