#pragma once
// A read-only text view for release notes, as tall as its text. It shows styled runs and loads nothing:
// no image, style sheet or frame is ever fetched, whatever is asked for, and links are only reported, never
// followed by the view itself. Main thread; owned by its parent widget.

#include "Support/RichText.hpp"

#include <QTextBrowser>

#include <functional>

namespace velto {

class NotesTextView final : public QTextBrowser {
public:
    explicit NotesTextView(const RichText& text, QWidget* parent = nullptr);

    // Called with the address of a clicked link; the caller decides whether it may be opened.
    std::function<void(const std::string& url)> onLink;

    QVariant loadResource(int type, const QUrl& name) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
};

} // namespace velto
