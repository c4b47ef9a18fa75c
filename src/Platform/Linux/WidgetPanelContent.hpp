#pragma once
// Panel content made of a Qt widget: what the view layer hands a real panel window to host. It owns the
// widget; the hosting window only borrows it. Main thread only.

#include "Platform/PanelContent.hpp"

#include <QPointer>
#include <QWidget>

namespace velto {

class WidgetPanelContent final : public PanelContent {
public:
    // Takes the widget, which has no parent.
    explicit WidgetPanelContent(QWidget* widget) : widget_(widget) {}
    ~WidgetPanelContent() override { delete widget_.data(); }
    WidgetPanelContent(const WidgetPanelContent&) = delete;
    WidgetPanelContent& operator=(const WidgetPanelContent&) = delete;

    QWidget* widget() const { return widget_.data(); }

    // A dynamic property of the widget: true asks for the compositor's blur behind the panel.
    static constexpr const char* blurBehindProperty = "veltoBlurBehind";

private:
    QPointer<QWidget> widget_;
};

} // namespace velto
