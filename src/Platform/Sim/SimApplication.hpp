#pragma once
// The simulated program's own application object: its bundle, and counts of what was asked of it.
// Test thread only.

#include "Platform/Application.hpp"

#include <map>
#include <optional>
#include <string>

namespace velto {

class SimApplication final : public Application {
public:
    std::optional<std::string> bundleIdentifier() const override { return bundleIdentifier_; }
    std::optional<std::string> bundlePath() const override { return bundlePath_; }
    std::optional<std::string> infoValue(const std::string& key) const override;
    void setAccessoryActivationPolicy() override { isAccessory = true; }
    void activate() override { ++activations; }
    void terminate() override { ++terminations; }
    bool canStartNewInstance() const override { return canStartNewInstance_; }
    bool startNewInstance() override {
        ++newInstancesStarted;
        return newInstanceStarts;
    }

    std::optional<std::string> bundleIdentifier_ = std::string("app.velto.Velto");
    std::optional<std::string> bundlePath_ = std::string("/Applications/Velto.app");
    std::map<std::string, std::string> info;
    bool isAccessory = false;
    int activations = 0;
    int terminations = 0;
    bool canStartNewInstance_ = false;
    // Whether a start of a new instance succeeds.
    bool newInstanceStarts = true;
    int newInstancesStarted = 0;
};

} // namespace velto
