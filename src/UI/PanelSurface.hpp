#pragma once
// The background of the launcher's floating surfaces: glass (a translucent fill, blurred by the compositor
// where it offers a blur) or a plain fill of the text-background colour with a 1-point hairline inside its
// edge, in a rounded rectangle. Where the screen has no alpha channel the corners cannot be transparent,
// and the surface is drawn square. It does not clip its children. Main thread only.

#include <QWidget>

namespace velto {

class PanelSurface final : public QWidget {
public:
    explicit PanelSurface(QWidget* parent = nullptr);

    void setAppearance(double cornerRadius, bool usesGlass);
    double cornerRadius() const { return cornerRadius_; }
    bool usesGlass() const { return usesGlass_; }
    // The radius drawn: the corner radius where the window can be transparent, else 0.
    double drawnRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void askForBlur();

    double cornerRadius_ = 0;
    bool usesGlass_ = true;
};

} // namespace velto
