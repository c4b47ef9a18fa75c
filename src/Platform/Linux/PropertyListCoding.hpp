#pragma once
// Property lists in and out of their file forms. Stateless; any thread.
//
// The files come from anywhere (a bundle someone dropped into an applications folder, a settings file
// someone edited), so reading is bounded: nesting is limited, every decoded value and every decoded byte is
// counted against a budget that is a small multiple of the input (a binary list may share one object from
// many places, which would otherwise let a few hundred bytes stand for millions of values), and the work
// is linear in what is produced. A list over any limit is refused whole rather than read in part.

#include "Base/PropertyValue.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace velto::PropertyListCoding {

// Deeper than any real file nests; the reader refuses lists that go further.
constexpr int maximumDepth = 256;

// The value of an XML or binary property list; none when the bytes are no property list or break a
// bound. Values the program has no type for (keyed-archive identifiers, null) are left out of their array
// or dictionary. A dictionary key holding U+0000 or a key that is no text refuses the list. XML may name no
// entities of its own (the standard five and character references only).
std::optional<PropertyValue> decode(const std::string& bytes);

// Whether encodeXML can write this value so that decode reads back exactly it: texts and keys are valid
// UTF-8 holding only characters XML can carry (no U+0000 and no other control character but tab, line
// feed and carriage return), and nesting stays within maximumDepth.
bool isEncodable(const PropertyValue& value);

// The XML form; none when !isEncodable(value). Numbers are written the same in every locale. Dates keep
// whole seconds (the XML form has no fractions) and are clamped to the years 1 to 9999; a date that is no
// number is written as the reference date (2001-01-01).
std::optional<std::string> encodeXML(const PropertyValue& value);

} // namespace velto::PropertyListCoding
