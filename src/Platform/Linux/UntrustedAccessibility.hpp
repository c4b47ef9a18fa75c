#pragma once
// The stand-in accessibility service: never trusted, no elements. Main thread; owned by the platform.

#include "Platform/Accessibility.hpp"

namespace velto {

class UntrustedAccessibility final : public Accessibility {
public:
    bool isProcessTrusted() const override { return false; }
    bool requestTrust() override { return false; }
    AXElement applicationElement(int) override { return nullptr; }
};

} // namespace velto
