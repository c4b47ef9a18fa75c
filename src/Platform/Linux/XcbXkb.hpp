#pragma once
// The XKB protocol header of xcb, which names a field `explicit`, a word C++ keeps for itself.

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
