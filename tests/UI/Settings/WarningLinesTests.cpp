// The warning lines of the settings panes on Qt's offscreen platform, inside a section's frame as the panes
// hold them: they show only while there is something to say, and they are drawn in the warning colour, not
// in whatever the frame around them hands down.

#include "UI/Settings/WarningLines.hpp"

#include "UI/QtApplication.hpp"
#include "UI/Settings/FormSection.hpp"
#include "UI/Settings/PaneStyle.hpp"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace velto {
namespace {

// How many pixels of the picture are near the colour: antialiased text has a few at its full strength.
int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - colour.red()) < 24 && std::abs(seen.green() - colour.green()) < 24 &&
                std::abs(seen.blue() - colour.blue()) < 24) {
                ++count;
            }
        }
    }
    return count;
}

TEST(WarningLinesTest, ALineATextShownOnlyWhileThereAreTexts) {
    qtApplication();
    FormSection section("Section");
    auto* warnings = new WarningLines;
    section.addRow(warnings);
    section.resize(400, 200);
    section.show();
    EXPECT_FALSE(warnings->isVisible()); // no gap in the section while all is well

    warnings->setTexts({"Ignored: a keyword is blank.", "Ignored: “g” is used twice."});
    EXPECT_TRUE(warnings->isVisible());
    const auto labels = warnings->findChildren<QLabel*>();
    QStringList texts;
    for (auto* label : labels) {
        if (!label->text().isEmpty()) {
            texts << label->text();
        }
    }
    EXPECT_EQ(texts, (QStringList{"Ignored: a keyword is blank.", "Ignored: “g” is used twice."}));

    warnings->setTexts({});
    EXPECT_FALSE(warnings->isVisible());
    EXPECT_TRUE(warnings->texts().empty());
}

TEST(WarningLinesTest, TheTextIsDrawnInTheWarningColourInsideASection) {
    qtApplication();
    FormSection section("Section");
    auto* warnings = new WarningLines;
    section.addRow(warnings);
    const QString text = "WWWW MMMM the remap isn't in place";
    warnings->setTexts({text.toStdString()});
    section.resize(400, 120);
    section.show();
    QLabel* label = nullptr;
    for (auto* each : warnings->findChildren<QLabel*>()) {
        if (each->text() == text) {
            label = each;
        }
    }
    ASSERT_NE(label, nullptr);
    const QImage picture = section.grab().toImage();
    const QRect where(label->mapTo(&section, QPoint(0, 0)), label->size());
    const QColor warning = PaneStyle::warningColor();
    // The strokes of the letters, at full strength, not only their antialiased edges.
    EXPECT_GT(pixelsNear(picture.copy(where), warning), 30);
    // Nothing else in the section is orange: the header and the frame keep their own colours.
    warnings->setTexts({});
    EXPECT_EQ(pixelsNear(section.grab().toImage(), warning), 0);
}

} // namespace
} // namespace velto
