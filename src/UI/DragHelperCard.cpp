#include "UI/DragHelperCard.hpp"

#include "Launcher/SymbolGlyphs.hpp"
#include "Platform/Linux/WidgetPanelContent.hpp"
#include "Platform/Platform.hpp"
#include "UI/LauncherFonts.hpp"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace velto {

namespace {

// The icon hands over the program's location as a file, as dropping it into a list expects.
class DragIcon final : public QLabel {
public:
    explicit DragIcon(const QString& tooltip) {
        setFixedSize(52, 52);
        setScaledContents(true);
        const QIcon icon = QApplication::windowIcon().isNull()
                               ? style()->standardIcon(QStyle::SP_ComputerIcon)
                               : QApplication::windowIcon();
        setPixmap(icon.pixmap(52, 52));
        setToolTip(tooltip);
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        auto location = platform().application().bundlePath();
        if (event->button() != Qt::LeftButton || !location) {
            return;
        }
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QString::fromStdString(*location))});
        drag->setMimeData(data);
        drag->setPixmap(pixmap().scaled(52, 52));
        drag->exec(Qt::CopyAction);
    }
};

} // namespace

DragHelperCard::DragHelperCard(Permissions::SettingsPane pane, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    setObjectName("dragHelperCard");
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(320);
    const std::string name = Permissions::paneName(pane);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(new DragIcon(QString::fromStdString("Drag into the " + name + " list")), 0,
                      Qt::AlignVCenter);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* headline = new QLabel(QStringLiteral("Velto not in the list?"));
    headline->setFont(LauncherFonts::text(13, QFont::DemiBold));
    auto* line =
        new QLabel(QString::fromStdString("Drag this icon into " + name + ", then switch Velto on."));
    line->setFont(LauncherFonts::text(12));
    line->setWordWrap(true);
    column->addWidget(headline);
    column->addWidget(line);
    layout->addWidget(texts, 1);

    auto* close = new QPushButton(QString::fromStdString(SymbolGlyphs::text("xmark.circle.fill")));
    close->setObjectName("closeCard");
    close->setFont(LauncherFonts::symbols(20));
    close->setFlat(true);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setStyleSheet("QPushButton { border: none; color: palette(mid); }");
    QObject::connect(close, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose) {
            onClose();
        }
    });
    layout->addWidget(close, 0, Qt::AlignVCenter);
    adjustSize();
}

void DragHelperCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(path, palette().color(QPalette::Window));
    painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
    painter.drawPath(path);
}

std::shared_ptr<PanelContent> DragHelperCard::make(Permissions::SettingsPane pane,
                                                   std::function<void()> onClose) {
    return std::make_shared<WidgetPanelContent>(new DragHelperCard(pane, std::move(onClose)));
}

} // namespace velto
