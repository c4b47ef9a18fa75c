#include "UI/PermissionsSetupView.hpp"

#include "Launcher/SymbolGlyphs.hpp"
#include "UI/BoundSubscription.hpp"
#include "UI/LauncherFonts.hpp"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace velto {

namespace {

constexpr double calloutSize = 13;
constexpr double headlineSize = 13;
constexpr double title2Size = 17;
const QColor orange(0xff, 0x95, 0x00);
const QColor green(0x28, 0xa7, 0x45);

QColor secondary() {
    QColor c = QApplication::palette().color(QPalette::WindowText);
    c.setAlphaF(0.6);
    return c;
}

QLabel* text(const std::string& value, double size, QColor colour, QFont::Weight weight = QFont::Normal,
             bool wraps = true) {
    auto* label = new QLabel(QString::fromStdString(value));
    label->setFont(LauncherFonts::text(size, weight));
    label->setWordWrap(wraps);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A symbol and a text side by side, in one colour.
QWidget* symbolLabel(const char* symbol, const std::string& value, QColor colour,
                     QFont::Weight weight = QFont::Normal) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* glyph = text(SymbolGlyphs::text(symbol), calloutSize, colour, QFont::Normal, false);
    glyph->setFont(LauncherFonts::symbols(calloutSize + 2));
    glyph->setAlignment(Qt::AlignTop);
    layout->addWidget(glyph, 0, Qt::AlignTop);
    layout->addWidget(text(value, calloutSize, colour, weight), 1);
    return row;
}

// The step's number in a ring, or a green check once it is done.
class StepBadge final : public QWidget {
public:
    StepBadge(int number, bool isDone) : number_(number), isDone_(isDone) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (isDone_) {
            painter.setFont(LauncherFonts::symbols(22));
            painter.setPen(green);
            painter.drawText(rect(), Qt::AlignCenter,
                             QString::fromStdString(SymbolGlyphs::text("checkmark.circle.fill")));
            return;
        }
        painter.setPen(QPen(secondary(), 1.5));
        painter.drawEllipse(ring);
        painter.setFont(LauncherFonts::text(12, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
    bool isDone_;
};

QWidget* row(QWidget* badge, QWidget* texts, QWidget* trailing) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(badge, 0, Qt::AlignTop);
    layout->addWidget(texts, 1);
    if (trailing) {
        layout->addWidget(trailing, 0, Qt::AlignTop);
    }
    return widget;
}

QWidget* stack(std::initializer_list<QWidget*> children, int spacing) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (auto* child : children) {
        layout->addWidget(child);
    }
    return widget;
}

} // namespace

PermissionsSetupView::PermissionsSetupView(HotkeyManager& hotkey, VeltoSettings& settings, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<PermissionsSetupModel>(hotkey, settings)),
      column_(new QVBoxLayout(this)) {
    setObjectName("permissionsSetupView");
    setFixedWidth(500);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSizeConstraint(QLayout::SetFixedSize);
    BoundSubscription::bind(
        this, model_->current().subscribe([this](const PermissionsSetupModel::Content&) { rebuild(); }));
    rebuild();
}

PermissionsSetupView::~PermissionsSetupView() = default;

void PermissionsSetupView::rebuild() {
    const auto& c = model_->current().get();
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    body_->setFixedWidth(500);
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    auto* icon = new QLabel;
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(56, 56)
                        : QApplication::windowIcon().pixmap(56, 56));
    icon->setFixedSize(56, 56);
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(14);
    headerLayout->addWidget(icon, 0, Qt::AlignVCenter);
    headerLayout->addWidget(
        stack({text(c.title, title2Size, palette().color(QPalette::WindowText), QFont::DemiBold),
               text(c.subtitle, calloutSize, secondary())},
              4),
        1);
    layout->addWidget(header);
    for (const auto& step : c.steps) {
        layout->addWidget(stepRow(step));
    }
    layout->addWidget(testRow(c));
    if (c.callout) {
        layout->addWidget(callout(*c.callout));
    }
    if (c.resetFailedNote) {
        layout->addWidget(symbolLabel("exclamationmark.triangle.fill", *c.resetFailedNote, orange));
    }
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    layout->addWidget(footer(c));
    column_->addWidget(body_);
    body_->show();
    adjustSize();
    if (window() != this) {
        window()->adjustSize();
    }
}

QWidget* PermissionsSetupView::stepRow(const PermissionsSetupModel::Step& step) {
    auto* texts =
        stack({text(step.title, headlineSize, palette().color(QPalette::WindowText), QFont::DemiBold),
               text(step.detail, calloutSize, secondary())},
              2);
    QWidget* trailing = nullptr;
    if (step.isGranted) {
        trailing = symbolLabel("checkmark.circle.fill", "Allowed", green);
    } else {
        auto* button = new QPushButton(QString::fromStdString(step.buttonTitle));
        button->setObjectName(step.pane == Permissions::SettingsPane::accessibility
                                  ? "requestAccessibility"
                                  : "requestInputMonitoring");
        button->setAutoDefault(false);
        const auto pane = step.pane;
        QObject::connect(button, &QPushButton::clicked, this, [this, pane] { model_->requestAccess(pane); });
        trailing = button;
    }
    return row(new StepBadge(step.number, step.isGranted), texts, trailing);
}

QWidget* PermissionsSetupView::testRow(const PermissionsSetupModel::Content& c) {
    using Style = PermissionsSetupModel::TestStyle;
    QColor colour = c.testStyle == Style::heard   ? green
                    : c.testStyle == Style::ready ? palette().color(QPalette::WindowText)
                                                  : secondary();
    auto* line = text(c.testLine, calloutSize, colour);
    line->setObjectName("testLine");
    return row(
        new StepBadge(3, c.heard),
        stack({text("Try it", headlineSize, palette().color(QPalette::WindowText), QFont::DemiBold), line},
              2),
        nullptr);
}

QWidget* PermissionsSetupView::callout(const PermissionsSetupModel::Callout& callout) {
    auto* box = new QFrame;
    box->setObjectName("callout");
    box->setStyleSheet("#callout { background: rgba(255, 149, 0, 20); border-radius: 8px; }");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(symbolLabel("exclamationmark.triangle.fill", callout.label, orange, QFont::Medium));
    if (!callout.explanation.empty()) {
        layout->addWidget(text(callout.explanation, calloutSize, secondary()));
    }
    if (!callout.buttonTitle.empty()) {
        auto* button = new QPushButton(QString::fromStdString(callout.buttonTitle));
        button->setObjectName("calloutButton");
        button->setAutoDefault(false);
        button->setEnabled(callout.buttonEnabled);
        const auto action = callout.action;
        QObject::connect(button, &QPushButton::clicked, this, [this, action] {
            if (action == PermissionsSetupModel::Callout::Action::reset) {
                model_->reset();
            } else if (action == PermissionsSetupModel::Callout::Action::relaunch) {
                model_->relaunch();
            }
        });
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
    return box;
}

QWidget* PermissionsSetupView::footer(const PermissionsSetupModel::Content& c) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    if (c.resetLink) {
        auto* link = new QPushButton(QString::fromStdString(c.resetLink->title));
        link->setObjectName("resetLink");
        link->setFlat(true);
        link->setAutoDefault(false);
        link->setCursor(Qt::PointingHandCursor);
        link->setToolTip(QString::fromStdString(c.resetLink->tooltip));
        link->setEnabled(c.resetLink->enabled);
        link->setStyleSheet("QPushButton { color: palette(link); border: none; text-align: left; }");
        QObject::connect(link, &QPushButton::clicked, this, [this] { model_->confirmReset(); });
        layout->addWidget(link);
    }
    layout->addStretch(1);
    closeButton_ = new QPushButton(QString::fromStdString(c.closeTitle));
    closeButton_->setObjectName("closeButton");
    closeButton_->setDefault(c.closeIsDefault);
    closeButton_->setAutoDefault(c.closeIsDefault);
    auto* shortcut =
        new QShortcut(c.closeIsDefault ? QKeySequence(Qt::Key_Return) : QKeySequence(Qt::Key_Escape), widget);
    QObject::connect(shortcut, &QShortcut::activated, closeButton_, &QPushButton::click);
    QObject::connect(closeButton_, &QPushButton::clicked, this, [this] {
        if (onClose) {
            onClose();
        }
    });
    layout->addWidget(closeButton_);
    return widget;
}

} // namespace velto
