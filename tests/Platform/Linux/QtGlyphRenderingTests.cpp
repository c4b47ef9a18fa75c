#include "Platform/Linux/QtGlyphRendering.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

using namespace velto;

TEST(QtGlyphRenderingTest, CountsTheGlyphsTheInstalledFontsDraw) {
    if (QCoreApplication::instance() && !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Earlier tests of this process made the plain application object: only the fallback can be seen.
        EXPECT_TRUE(QtGlyphRendering().rendersAsSingleGlyph("ab"));
        GTEST_SKIP() << "needs a process of its own (ctest runs it so)";
    }
    if (!QCoreApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "velto_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* application = new QGuiApplication(argc, argv);
        (void)application;
    }
    QtGlyphRendering rendering;
    EXPECT_TRUE(rendering.rendersAsSingleGlyph("A"));
    EXPECT_FALSE(rendering.rendersAsSingleGlyph("AB"));
    EXPECT_FALSE(rendering.rendersAsSingleGlyph(""));
    // A private-use character no installed font draws is not a glyph at all.
    EXPECT_FALSE(rendering.rendersAsSingleGlyph("\xF3\xB0\x80\x80"));
}
