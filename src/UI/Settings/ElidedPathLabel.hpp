#pragma once
// A one-line path that, when it does not fit, is cut at its start, so that its last components stay
// visible; the whole path is its tooltip. Main thread only; owned by its parent.

#include <QLabel>
#include <QString>

namespace velto {

class ElidedPathLabel final : public QLabel {
public:
    explicit ElidedPathLabel(const QString& path, QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString path_;
};

} // namespace velto
