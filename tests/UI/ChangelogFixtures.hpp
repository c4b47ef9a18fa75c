#pragma once
// What the tests of the release-notes window share: the widget application and a feed of releases.

#include "QtApplication.hpp"

#include <QApplication>

#include <string>

namespace velto::test {

// Makes the process's QApplication on first use; it lives to the end.
inline void ensureWidgetApplication() {
    qtApplication();
}

// A release in HTML with a date, the installed release in Markdown with a date, one with neither notes nor
// date.
inline const std::string newerRelease =
    R"(<item><title>0.2.0</title><pubDate>Tue, 02 Dec 2025 10:00:00 +0000</pubDate>
<description><![CDATA[<p>New: <b>bangs</b> for more sites, and <a href="https://velto.example/aliases">URL aliases</a>.</p>
<ul><li>Faster application index</li><li><i>Quieter</i> logs</li></ul>]]></description></item>)";
inline const std::string installedRelease =
    R"(<item><title>0.1.0</title><pubDate>Mon, 10 Nov 2025 09:00:00 +0000</pubDate>
<description upfeed:format="markdown">## Fixes
- The launcher keeps its **place** after a restart.
- Links like [the docs](https://velto.example/docs) open in the browser; `code` stays plain.</description></item>)";
inline const char* installedVersion = "0.1.0";
inline const std::string bareRelease = "<item><title>0.0.9</title></item>";

inline std::string feedOf(const std::string& items) {
    return R"(<rss xmlns:upfeed="http://www.example.org/xml-namespaces/upfeed"><channel>)" + items +
           "</channel></rss>";
}

} // namespace velto::test
