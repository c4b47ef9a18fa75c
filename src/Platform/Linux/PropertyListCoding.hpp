#pragma once
// Property lists in and out of their file forms, on libplist. Stateless; any thread.

#include "Base/PropertyValue.hpp"

#include <optional>
#include <string>

namespace velto::PropertyListCoding {

// The value of an XML or binary property list; none when the bytes are no property list. Values the
// program has no type for (keyed-archive identifiers, null) are left out of their array or dictionary, as is
// anything nested deeper than a sane file ever is.
std::optional<PropertyValue> decode(const std::string& bytes);

// The XML form. Dates keep whole seconds (the XML form has no fractions); dates outside the years the
// library can represent (about 1933 to 2069) are clamped to its range. Texts and keys end at their first NUL
// character (the library takes C strings). None when the library fails.
std::optional<std::string> encodeXML(const PropertyValue& value);

} // namespace velto::PropertyListCoding
