#include "Platform/Linux/EwmhAccessibility.hpp"
#include "Platform/Linux/EwmhWindowList.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/X11SessionTest.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace velto {
namespace {

using test::processEventsUntil;

class EwmhWindowsTest : public test::X11SessionTest {
protected:
    void SetUp() override {
        X11SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        windowList_ = EwmhWindowList::create(session_->display());
        accessibility_ = EwmhAccessibility::create(raises_, nullptr, session_->display());
        ASSERT_TRUE(windowList_ && accessibility_);
    }

    // The listed windows of one process, by title, front to back.
    std::vector<std::string> listedTitles(int pid) {
        std::vector<std::string> titles;
        for (const auto& info : windowList_->onScreenWindows(true).value_or(std::vector<WindowInfo>{})) {
            if (info.ownerProcessIdentifier == pid) {
                titles.push_back(info.name.value_or(""));
            }
        }
        return titles;
    }

    std::vector<AXElement> windowsOf(int pid) {
        AXValue value;
        auto app = accessibility_->applicationElement(pid);
        EXPECT_EQ(app->copyAttributeValue(AXName::windows, value), AXError::success);
        return value.asElements() ? *value.asElements() : std::vector<AXElement>{};
    }

    std::shared_ptr<RaiseRequests> raises_ = std::make_shared<RaiseRequests>();
    std::unique_ptr<EwmhWindowList> windowList_;
    std::unique_ptr<EwmhAccessibility> accessibility_;
};

TEST_F(EwmhWindowsTest, TheListIsFrontToBackOnThisDesktopWithoutIconifiedWindows) {
    const int pid = session_->spawnApplication();
    const std::uint32_t ids[] = {session_->createWindow(pid, "notes", "Notes", "First"),
                                 session_->createWindow(pid, "notes", "Notes", "Second"),
                                 session_->createWindow(pid, "notes", "Notes", "Third")};
    const auto third = ids[2];
    ASSERT_TRUE(processEventsUntil([&] { return windowsOf(pid).size() == 3; }));
    // Raised in turn, last to first: the first ends in front.
    for (int i = 2; i >= 0; --i) {
        for (const auto& element : windowsOf(pid)) {
            AXValue title;
            element->copyAttributeValue(AXName::title, title);
            if (*title.asString() ==
                std::vector<std::string>{"First", "Second", "Third"}[static_cast<std::size_t>(i)]) {
                ASSERT_EQ(element->performAction(AXName::raise), AXError::success);
            }
        }
        ASSERT_TRUE(
            processEventsUntil([&] { return session_->rootCardinal("_NET_ACTIVE_WINDOW") == ids[i]; }));
    }
    ASSERT_TRUE(processEventsUntil([&] {
        return listedTitles(pid) == std::vector<std::string>{"First", "Second", "Third"};
    }));
    auto windows = windowList_->onScreenWindows(true).value();
    auto info =
        std::find_if(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.number == third; });
    ASSERT_NE(info, windows.end());
    EXPECT_EQ(info->layer, 0);
    EXPECT_EQ(info->ownerName, std::string("Notes"));
    // The frame holds the 400 × 300 client area the window was made with.
    EXPECT_GE(info->bounds.size.width, 400);
    EXPECT_GE(info->bounds.size.height, 300);

    auto elements = windowsOf(pid);
    ASSERT_EQ(elements.size(), 3u);
    // Front to back, like the list.
    AXValue frontTitle;
    elements[0]->copyAttributeValue(AXName::title, frontTitle);
    EXPECT_EQ(*frontTitle.asString(), "First");
    ASSERT_EQ(elements[1]->setAttributeValue(AXName::minimized, AXValue{true}), AXError::success);
    session_->moveToDesktop(third, 1);
    // Second is iconified and Third on another desktop.
    ASSERT_TRUE(processEventsUntil([&] { return listedTitles(pid) == std::vector<std::string>{"First"}; }));
}

TEST_F(EwmhWindowsTest, WindowElementsAnswerAndRaiseAcrossDesktops) {
    const int pid = session_->spawnApplication();
    auto report = session_->createWindow(pid, "editor", "Editor", "Report");
    session_->createWindow(pid, "editor", "Editor", "Letter");
    ASSERT_TRUE(processEventsUntil([&] { return windowsOf(pid).size() == 2; }));
    auto elements = windowsOf(pid);
    std::vector<AXValue> values;
    ASSERT_EQ(elements[1]->copyAttributeValues({AXName::title, AXName::subrole, AXName::minimized}, values),
              AXError::success);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(*values[0].asString(), "Report");
    EXPECT_EQ(*values[1].asString(), AXName::subroleStandardWindow);
    EXPECT_EQ(values[2].asBool(), false);
    EXPECT_EQ(elements[1]->processIdentifier(), pid);

    ASSERT_EQ(elements[1]->setAttributeValue(AXName::minimized, AXValue{true}), AXError::success);
    ASSERT_TRUE(processEventsUntil([&] {
        AXValue minimized;
        return elements[1]->copyAttributeValue(AXName::minimized, minimized) == AXError::success &&
               minimized.asBool() == true;
    }));
    session_->moveToDesktop(report, 3);
    ASSERT_TRUE(processEventsUntil([&] { return session_->windowDesktop(report) == 3u; }));

    ASSERT_EQ(elements[1]->setAttributeValue(AXName::minimized, AXValue{false}), AXError::success);
    ASSERT_EQ(elements[1]->performAction(AXName::raise), AXError::success);
    ASSERT_TRUE(processEventsUntil([&] {
        return session_->rootCardinal("_NET_CURRENT_DESKTOP") == 3u &&
               session_->rootCardinal("_NET_ACTIVE_WINDOW") == report;
    }));
    auto states = session_->windowStates(report);
    EXPECT_EQ(std::count(states.begin(), states.end(), "_NET_WM_STATE_HIDDEN"), 0);
    EXPECT_EQ(raises_->pending(pid), report);

    // A window that has gone answers as an invalid element; an application without windows has none.
    session_->destroyWindow(report);
    ASSERT_TRUE(processEventsUntil([&] { return windowsOf(pid).size() == 1; }));
    EXPECT_EQ(elements[1]->performAction(AXName::raise), AXError::invalidElement);
    EXPECT_TRUE(windowsOf(session_->spawnApplication()).empty());
    AXValue menuBar;
    EXPECT_NE(accessibility_->applicationElement(pid)->copyAttributeValue(AXName::menuBar, menuBar),
              AXError::success);
}

} // namespace
} // namespace velto
