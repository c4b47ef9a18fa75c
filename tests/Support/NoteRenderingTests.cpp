#include "Support/NoteRendering.hpp"

#include <gtest/gtest.h>

#include <ostream>

using namespace velto;
using NoteRun = RichText::Run;

namespace velto {
// Readable failures: the run's text and its styles.
void PrintTo(const RichText::Run& run, std::ostream* os) {
    *os << '"' << run.text << '"' << (run.bold ? " bold" : "") << (run.italic ? " italic" : "")
        << (run.code ? " code" : "") << (run.strikethrough ? " struck" : "")
        << (run.link ? " ->" + *run.link : "");
}
} // namespace velto

namespace {

NoteRun text(std::string t) {
    NoteRun run;
    run.text = std::move(t);
    return run;
}
NoteRun styled(std::string t, bool NoteRun::*style) {
    NoteRun run = text(std::move(t));
    run.*style = true;
    return run;
}
NoteRun bold(std::string t) {
    return styled(std::move(t), &NoteRun::bold);
}
NoteRun italic(std::string t) {
    return styled(std::move(t), &NoteRun::italic);
}
NoteRun code(std::string t) {
    return styled(std::move(t), &NoteRun::code);
}
NoteRun struck(std::string t) {
    return styled(std::move(t), &NoteRun::strikethrough);
}
NoteRun link(std::string t, std::string url) {
    NoteRun run = text(std::move(t));
    run.link = std::move(url);
    return run;
}
NoteRun with(NoteRun run, bool b, bool i) {
    run.bold = run.bold || b;
    run.italic = run.italic || i;
    return run;
}

TEST(NoteRenderingTest, MarkdownInlineSyntaxHeadingsAndLineBreaks) {
    struct Case {
        const char* notes;
        std::vector<NoteRun> expected;
    };
    const std::vector<Case> cases = {
        {"## Fixes", {bold("Fixes")}},
        {"   ### Fixes  ", {bold("Fixes")}},
        {"#NoSpace", {bold("NoSpace")}},
        {"a *b* c", {text("a "), italic("b"), text(" c")}},
        {"**bold** and __strong__", {bold("bold"), text(" and "), bold("strong")}},
        {"***both***", {with(text("both"), true, true)}},
        {"snake_case_name", {text("snake_case_name")}},
        {"2 * 3 * 4", {text("2 * 3 * 4")}},
        {"use `a*b*c` here", {text("use "), code("a*b*c"), text(" here")}},
        {"``code with ` inside``", {code("code with ` inside")}},
        {"~~gone~~ now", {struck("gone"), text(" now")}},
        {"\\*not\\* italic", {text("*not* italic")}},
        {"[site](https://velto.example/a?b=1) x", {link("site", "https://velto.example/a?b=1"), text(" x")}},
        {"[**bold link**](https://velto.example)",
         {with(link("bold link", "https://velto.example"), true, false)}},
        {"[mail](mailto:team@velto.example)", {link("mail", "mailto:team@velto.example")}},
        {"<https://velto.example>", {link("https://velto.example", "https://velto.example")}},
        // Other schemes and relative addresses are shown as text, not as links.
        {"[run](javascript:alert(1))", {text("run")}},
        {"[open](file:///etc/passwd)", {text("open")}},
        {"[rel](notes.html)", {text("rel")}},
        // An image is its alt text; the source is never loaded.
        {"![logo](https://velto.example/logo.png)", {text("logo")}},
        {"- one\n- two\n\n3. three", {text("- one\n- two\n\n3. three")}},
        {"## Fixes\n- The *panel* stays", {bold("Fixes"), text("\n- The "), italic("panel"), text(" stays")}},
        {"a &amp; b &copy; &bogus;", {text("a & b \u00A9 &bogus;")}},
        {"unclosed **bold and [link](", {text("unclosed **bold and [link](")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteRendering::markdown(c.notes).runs, c.expected) << c.notes;
    }
}

TEST(NoteRenderingTest, HtmlKeepsCharacterStylesLinksAndBlocksAndDropsTheRest) {
    struct Case {
        const char* notes;
        std::vector<NoteRun> expected;
    };
    const std::vector<Case> cases = {
        {"<p>New: <b>bangs</b>, <i>aliases</i> and <a href=\"https://velto.example/x\">more</a>.</p>",
         {text("New: "), bold("bangs"), text(", "), italic("aliases"), text(" and "),
          link("more", "https://velto.example/x"), text(".")}},
        {"<ul>\n  <li>One</li>\n  <li>Two</li>\n</ul>", {text("\u2022 One\n\u2022 Two")}},
        {"<h2>Fixes</h2><p>First.</p><p>Second<br>line</p>",
         {bold("Fixes"), text("\n\nFirst.\n\nSecond\nline")}},
        {"<p style=\"color:red\"><font color=\"#f00\">red</font></p>", {text("red")}},
        {"<script>alert(1)</script><style>p{}</style>ok", {text("ok")}},
        {"<img src=\"https://tracker.example/p.gif\"><iframe src=\"https://x.example\">in</iframe>after",
         {text("after")}},
        {"<a href=\"javascript:alert(1)\">js</a> <a href='file:///etc/passwd'>f</a>", {text("js f")}},
        {"<code>a  b</code> <s>old</s> <strong><em>x</em></strong>",
         {code("a b"), text(" "), struck("old"), text(" "), with(text("x"), true, true)}},
        {"<pre>  keep\n  spaces</pre>", {code("  keep\n  spaces")}},
        {"1 < 2 &amp;&amp; 3 &gt; 2 &#x263A; &#0;", {text("1 < 2 && 3 > 2 \u263A \uFFFD")}},
        {"<!-- note --><p>after comment</p>", {text("after comment")}},
        {"<b>unclosed", {bold("unclosed")}},
    };
    for (const auto& c : cases) {
        auto rendered = NoteRendering::html(c.notes);
        ASSERT_TRUE(rendered) << c.notes;
        EXPECT_EQ(rendered->runs, c.expected) << c.notes;
    }
    EXPECT_EQ(NoteRendering::html("bad \xff byte"), std::nullopt);
}

TEST(NoteRenderingTest, FormatChoosesTheRenderer) {
    AppcastNotes::Release release{"1.0", std::nullopt, std::nullopt, "markdown", "**x** <b>y</b>"};
    EXPECT_EQ(NoteRendering::rendered(release).runs, (std::vector<NoteRun>{bold("x"), text(" <b>y</b>")}));
    release.format = "html";
    EXPECT_EQ(NoteRendering::rendered(release).runs, (std::vector<NoteRun>{text("**x** "), bold("y")}));
    release.format = "plain";
    EXPECT_EQ(NoteRendering::rendered(release).runs, (std::vector<NoteRun>{text("**x** <b>y</b>")}));
    release.format = "Markdown"; // compared exactly
    EXPECT_EQ(NoteRendering::rendered(release).runs, (std::vector<NoteRun>{text("**x** <b>y</b>")}));
    // HTML that is not UTF-8 is shown as plain text, decoded as well as it can be.
    release.format = "html";
    release.notes = "<b>\xff</b>";
    EXPECT_EQ(NoteRendering::rendered(release).runs, (std::vector<NoteRun>{text("<b>\uFFFD</b>")}));
}

TEST(NoteRenderingTest, OnlyWebAndMailLinksOpen) {
    for (const char* url : {"http://velto.example", "https://velto.example/a", "HTTPS://velto.example",
                            "mailto:team@velto.example"}) {
        EXPECT_TRUE(NoteRendering::isOpenableLink(url)) << url;
    }
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://velto.example", "notes.html",
                            "https://", "mailto:", "data:text/html,hi", "x-velto:run", ""}) {
        EXPECT_FALSE(NoteRendering::isOpenableLink(url)) << url;
    }
}

TEST(NoteRenderingTest, PathologicalInputStaysQuick) {
    // Nested or unmatched markup in large amounts must not take quadratic time; these finish at once.
    std::string stars;
    std::string brackets;
    std::string ticks;
    for (int k = 0; k < 20000; ++k) {
        stars += "*a ";
        brackets += "[";
        ticks += k % 2 ? "`" : "``";
    }
    EXPECT_FALSE(NoteRendering::markdown(stars).runs.empty());
    EXPECT_FALSE(NoteRendering::markdown(brackets).runs.empty());
    EXPECT_FALSE(NoteRendering::markdown(ticks).runs.empty());
    EXPECT_TRUE(NoteRendering::html(std::string(20000, '<') + "b>x"));
}

} // namespace
