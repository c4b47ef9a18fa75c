#pragma once
// Release notes as they are shown: Markdown (inline syntax only, line breaks kept, "#" lines as bold
// headings) or HTML (character styles, links, paragraphs and list items; scripts, styles, images and frames
// dropped), or plain text. The result holds no colour and nothing to load. Pure; any thread.

#include "Support/AppcastNotes.hpp"
#include "Support/RichText.hpp"

#include <optional>
#include <string_view>

namespace velto::NoteRendering {

// Whether an address in the notes may be opened: http, https or mailto. Any other link is shown as text.
bool isOpenableLink(std::string_view url);

// The notes of a release by its format: "markdown", "html" (plain text when that gives nothing), anything
// else plain text, markup characters included.
RichText rendered(const AppcastNotes::Release& release);

RichText markdown(std::string_view notes);
// Nothing when the notes are not UTF-8.
std::optional<RichText> html(std::string_view notes);

} // namespace velto::NoteRendering
