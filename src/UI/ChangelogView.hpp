#pragma once
// The content of the release-notes window: a spinner while loading, the releases newest first with the
// installed one marked, or the failure with "Try Again". Everything shown comes from the view model; the view
// redraws when its phase changes and loads the feed when it first comes on screen. Main thread; owned by the
// window.

#include "Support/ChangelogViewModel.hpp"

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace velto {

class ChangelogView final : public QWidget {
public:
    explicit ChangelogView(std::unique_ptr<ChangelogViewModel> model, QWidget* parent = nullptr);
    ~ChangelogView() override;

    ChangelogViewModel& model() { return *model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const ChangelogViewModel::Phase& phase);
    QWidget* loadingPage();
    QWidget* failedPage(const std::string& message);
    QWidget* loadedPage(const std::vector<ChangelogViewModel::Entry>& entries);
    QWidget* entryWidget(const ChangelogViewModel::Entry& entry);

    std::unique_ptr<ChangelogViewModel> model_;
    QStackedLayout* stack_ = nullptr;
    Subscription subscription_;
};

} // namespace velto
