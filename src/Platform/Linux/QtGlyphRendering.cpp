#include "Platform/Linux/QtGlyphRendering.hpp"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

namespace velto {

bool QtGlyphRendering::rendersAsSingleGlyph(const std::string& text) const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return true;
    }
    if (text.empty()) {
        return false;
    }
    QTextLayout layout(QString::fromStdString(text), QFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        return false;
    }
    int drawn = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            // Glyph 0 is the font's missing-glyph box: a font that cannot draw the text draws no glyph.
            if (glyph == 0) {
                return false;
            }
            ++drawn;
        }
    }
    return drawn == 1;
}

} // namespace velto
