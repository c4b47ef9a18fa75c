#include "UI/NotesTextView.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace velto {

NotesTextView::NotesTextView(const RichText& text, QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                            Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);

    // The runs are put in as text with formats; no markup is ever parsed here.
    QTextCursor cursor(document());
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const auto& run : text.runs) {
        QTextCharFormat format;
        if (run.bold) {
            format.setFontWeight(QFont::Bold);
        }
        format.setFontItalic(run.italic);
        format.setFontStrikeOut(run.strikethrough);
        if (run.code) {
            format.setFontFamilies(fixed.families());
            format.setFontFixedPitch(true);
        }
        if (run.link) {
            format.setAnchor(true);
            format.setAnchorHref(QString::fromStdString(*run.link));
            format.setFontUnderline(true);
            format.setForeground(palette().link());
        }
        cursor.insertText(QString::fromStdString(run.text), format);
    }
    // A first height for the window's usual width; the real one follows every resize.
    document()->setTextWidth(440);
    setFixedHeight(static_cast<int>(std::ceil(document()->size().height())));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (onLink) {
            onLink(url.toString(QUrl::FullyEncoded).toStdString());
        }
    });
}

QVariant NotesTextView::loadResource(int, const QUrl&) {
    return {};
}

QSize NotesTextView::sizeHint() const {
    return {QTextBrowser::sizeHint().width(), height()};
}

QSize NotesTextView::minimumSizeHint() const {
    return {0, height()};
}

void NotesTextView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

void NotesTextView::fitHeight() {
    document()->setTextWidth(viewport()->width());
    int wanted = static_cast<int>(std::ceil(document()->size().height())) + frameWidth() * 2;
    if (height() != wanted) {
        setFixedHeight(wanted);
    }
}

} // namespace velto
