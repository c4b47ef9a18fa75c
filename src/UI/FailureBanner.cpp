#include "UI/FailureBanner.hpp"

#include "Launcher/SymbolGlyphs.hpp"
#include "UI/BoundSubscription.hpp"
#include "UI/LauncherFonts.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace velto {

namespace {

// One failure on its orange-tinted rounded ground.
class FailureRow final : public QWidget {
public:
    FailureRow(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.fillPath(shape, QColor(255, 149, 0, int(0.12 * 255)));
    }

private:
    double radius_;
};

} // namespace

FailureBanner::FailureBanner(ScriptFailureLog& log, QWidget* parent) : QWidget(parent), log_(log) {
    setFocusPolicy(Qt::NoFocus);
    new QVBoxLayout(this);
    BoundSubscription::bind(
        this, log.subscribe([this](const std::vector<ScriptFailureLog::Failure>&) { rebuild(); }));
    rebuild();
}

void FailureBanner::setMetrics(const LauncherMetrics& metrics) {
    metrics_ = metrics;
    rebuild();
}

void FailureBanner::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* old = column->takeAt(0)) {
        // Later: the dismiss button being clicked is one of them.
        if (QWidget* widget = old->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete old;
    }
    const int spacing = int(metrics_.spacing());
    column->setContentsMargins(spacing, spacing, spacing, spacing);
    column->setSpacing(2);
    const QColor text = palette().color(QPalette::WindowText);
    QColor secondary = text;
    secondary.setAlphaF(0.55f);
    for (const auto& failure : log_.failures()) {
        auto* row = new FailureRow(metrics_.halfCornerRadius(), this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(spacing + 2, 4, spacing + 2, 4);
        line->setSpacing(int(metrics_.itemSpacing()));

        auto* warning =
            new QLabel(QString::fromStdString(SymbolGlyphs::text("exclamationmark.triangle.fill")), row);
        warning->setFont(LauncherFonts::symbols(metrics_.warningSymbolSize()));
        warning->setStyleSheet(QStringLiteral("color: #ff9500"));
        line->addWidget(warning, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new QLabel(QString::fromStdString(failure.name + " failed"), row);
        title->setFont(LauncherFonts::text(metrics_.subtitleSize(), QFont::Medium));
        texts->addWidget(title);
        if (!failure.detail.empty()) {
            const QString full = QString::fromStdString(failure.detail);
            auto* detail = new QLabel(row);
            QFont font = LauncherFonts::text(metrics_.subtitleSize());
            detail->setFont(font);
            detail->setToolTip(full);
            detail->setWordWrap(true);
            // Two lines at most, the second ending in an ellipsis when the text goes on.
            const int width = int(LauncherMetrics(metrics_.base).width()) - 2 * spacing - 2 * (spacing + 2) -
                              int(metrics_.symbolSize()) * 2 - 2 * int(metrics_.itemSpacing());
            QFontMetrics fm(font);
            QString first;
            QString rest = full.simplified();
            int cut = rest.size();
            while (cut > 0 && fm.horizontalAdvance(rest.left(cut)) > width) {
                cut = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
            }
            if (cut <= 0 || cut >= rest.size()) {
                first = fm.elidedText(rest, Qt::ElideRight, width);
                rest.clear();
            } else {
                first = rest.left(cut);
                rest = fm.elidedText(rest.mid(cut + 1), Qt::ElideRight, width);
            }
            detail->setText(rest.isEmpty() ? first : first + QLatin1Char('\n') + rest);
            detail->setWordWrap(false);
            QPalette p = detail->palette();
            p.setColor(QPalette::WindowText, secondary);
            detail->setPalette(p);
            texts->addWidget(detail);
        }
        line->addLayout(texts, 1);

        auto* dismiss = new QToolButton(row);
        dismiss->setText(QString::fromStdString(SymbolGlyphs::text("xmark.circle.fill")));
        dismiss->setFont(LauncherFonts::symbols(metrics_.dismissSymbolSize()));
        dismiss->setAutoRaise(true);
        dismiss->setFocusPolicy(Qt::NoFocus);
        dismiss->setAccessibleName(QStringLiteral("Dismiss failure"));
        dismiss->setStyleSheet(QStringLiteral("QToolButton { border: none; color: rgba(%1,%2,%3,140); }")
                                   .arg(text.red())
                                   .arg(text.green())
                                   .arg(text.blue()));
        ScriptFailureLog::Failure copy = failure;
        QObject::connect(dismiss, &QToolButton::clicked, this, [this, copy] { log_.dismiss(copy); });
        line->addWidget(dismiss, 0, Qt::AlignTop);
        column->addWidget(row);
    }
    if (onChange) {
        onChange();
    }
}

} // namespace velto
