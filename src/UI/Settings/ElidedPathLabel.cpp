#include "UI/Settings/ElidedPathLabel.hpp"

#include <QFontMetrics>
#include <QResizeEvent>

namespace velto {

ElidedPathLabel::ElidedPathLabel(const QString& path, QWidget* parent) : QLabel(parent), path_(path) {
    setToolTip(path_);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(path_);
}

QSize ElidedPathLabel::minimumSizeHint() const {
    // Room for the ellipsis and a little more: the rest is given up before the row overflows.
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026/xxxx")),
            QLabel::minimumSizeHint().height()};
}

void ElidedPathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedPathLabel::elide() {
    const QString shown = fontMetrics().elidedText(path_, Qt::ElideLeft, contentsRect().width());
    if (shown != text()) {
        setText(shown);
    }
}

} // namespace velto
