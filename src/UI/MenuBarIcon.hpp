#pragma once
// The "MenuBarIcon" artwork: a monochrome lens-and-spark glyph 18 points high, drawn as a mask the panel
// may recolour, with the badge's symbol at its bottom-trailing corner (8 points, bold, 2 right and 1 down).
// Main thread only.

#include <QIcon>
#include <QImage>

#include <optional>
#include <string>

namespace velto::MenuBarIcon {

inline constexpr int height = 18;

// The icon drawn in colour at a scale, with the badge of this symbol name when one is given.
QImage render(const QColor& colour, qreal scale, const std::optional<std::string>& badgeSymbol);
// The tray icon: the artwork at 1x and 2x in the palette's text colour, marked as a mask.
QIcon icon(const std::optional<std::string>& badgeSymbol);

} // namespace velto::MenuBarIcon
