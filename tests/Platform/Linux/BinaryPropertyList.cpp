#include "Platform/Linux/BinaryPropertyList.hpp"

namespace velto::test {

std::string binaryListWithNulKey() {
    BinaryList list;
    const auto key = list.ascii(std::string("a\0b", 3));
    return list.build(list.dictionary({key}, {list.integer(1)}));
}

std::string binaryListThatExpands() {
    BinaryList list;
    auto previous = list.integer(1);
    for (int i = 0; i < 40; ++i) {
        previous = list.array({previous, previous});
    }
    return list.build(previous);
}

std::string binaryListNestedTooDeep() {
    BinaryList list;
    const std::size_t count = 30000;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        list.array({i + 1});
    }
    list.add(std::string(1, '\xa0'));
    return list.build(0);
}

} // namespace velto::test
