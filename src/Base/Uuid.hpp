#pragma once

#include <string>

namespace velto::Uuid {
// A random (version 4) UUID in its upper-case text form, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string random();
// True for the 8-4-4-4-12 hexadecimal text form (either case).
bool isValid(const std::string& text);
} // namespace velto::Uuid
