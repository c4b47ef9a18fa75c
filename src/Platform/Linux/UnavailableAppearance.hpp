#pragma once
// Where the desktop keeps no appearance settings Velto can write: every toggle answers unavailable, on the
// main thread after the call. Owned by the platform.

#include "Platform/Appearance.hpp"

namespace velto {

class UnavailableAppearance final : public Appearance {
public:
    explicit UnavailableAppearance(Executor& mainThread) : mainThread_(mainThread) {}
    void toggleDarkMode(ServiceCompletion completion) override { refuse(std::move(completion)); }
    void toggleHiddenFiles(ServiceCompletion completion) override { refuse(std::move(completion)); }

private:
    void refuse(ServiceCompletion completion) {
        answerLater(mainThread_, ServiceOutcome::unavailable, std::move(completion));
    }
    Executor& mainThread_;
};

} // namespace velto
