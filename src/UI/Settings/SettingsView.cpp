#include "UI/Settings/SettingsView.hpp"

#include "Launcher/SymbolGlyphs.hpp"
#include "UI/LauncherFonts.hpp"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace velto {

namespace {

// A tab's symbol, drawn from the icon font in the tab text's colour.
QIcon symbolIcon(const char* name, const QColor& colour) {
    const qreal ratio = 2;
    QPixmap pixmap(QSize(18, 18) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(colour);
    painter.setFont(LauncherFonts::symbols(16));
    painter.drawText(QRectF(0, 0, 18, 18), Qt::AlignCenter, QString::fromStdString(SymbolGlyphs::text(name)));
    return QIcon(pixmap);
}

} // namespace

SettingsView::SettingsView(VeltoController& controller, const std::array<PaneFactory, 5>& factories,
                           QWidget* parent)
    : QTabWidget(parent) {
    setObjectName("settingsView");
    setDocumentMode(true);
    setIconSize(QSize(18, 18));
    for (const auto& info : tabs) {
        const auto& factory = factories[std::size_t(info.tab)];
        QWidget* pane = factory ? factory(controller) : nullptr;
        if (!pane) {
            pane = new QWidget;
        }
        addTab(pane, symbolIcon(info.symbol, palette().color(QPalette::WindowText)),
               QString::fromUtf8(info.label));
    }
    setFixedWidth(contentWidth);
    setMinimumHeight(contentMinimumHeight);
}

QWidget* SettingsView::pane(Tab tab) const {
    return widget(int(tab));
}

void SettingsView::setPane(Tab tab, QWidget* pane) {
    const int index = int(tab);
    const bool current = currentIndex() == index;
    QWidget* old = widget(index);
    const QIcon icon = tabIcon(index);
    const QString label = tabText(index);
    removeTab(index);
    insertTab(index, pane, icon, label);
    if (current) {
        setCurrentIndex(index);
    }
    delete old;
}

} // namespace velto
