#include "UI/ChangelogView.hpp"

#include "UI/NotesTextView.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace velto {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// The secondary text style: the palette's placeholder colour, as the desktop dims secondary labels.
void makeSecondary(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
}

void scaleFont(QWidget* widget, double factor, std::optional<QFont::Weight> weight = std::nullopt) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    if (weight) {
        font.setWeight(*weight);
    }
    widget->setFont(font);
}

} // namespace

ChangelogView::ChangelogView(std::unique_ptr<ChangelogViewModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setMinimumSize(400, 280);
    stack_ = new QStackedLayout(this);
    render(model_->phase.get());
    subscription_ =
        model_->phase.subscribe([this](const ChangelogViewModel::Phase& phase) { render(phase); });
}

ChangelogView::~ChangelogView() {
    subscription_.reset();
}

void ChangelogView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appear();
}

void ChangelogView::render(const ChangelogViewModel::Phase& phase) {
    while (stack_->count() > 0) {
        QWidget* old = stack_->widget(0);
        stack_->removeWidget(old);
        // Out of the tree at once, deleted later: the click that got here may come from a button on it.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    QWidget* page = nullptr;
    switch (phase.kind) {
    case ChangelogViewModel::Kind::loading:
        page = loadingPage();
        break;
    case ChangelogViewModel::Kind::failed:
        page = failedPage(phase.message);
        break;
    case ChangelogViewModel::Kind::loaded:
        page = loadedPage(phase.entries);
        break;
    }
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

QWidget* ChangelogView::loadingPage() {
    auto* page = new QWidget;
    page->setObjectName("loading");
    auto* layout = new QVBoxLayout(page);
    auto* spinner = new QProgressBar;
    spinner->setRange(0, 0); // indeterminate
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    layout->addStretch();
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget* ChangelogView::failedPage(const std::string& message) {
    auto* page = new QWidget;
    page->setObjectName("failed");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    auto* symbol = new QLabel;
    symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    auto* headline = new QLabel(ChangelogViewModel::failureTitle);
    headline->setObjectName("headline");
    scaleFont(headline, 1.0, QFont::Bold);
    auto* detail = new QLabel(qt(message));
    detail->setObjectName("message");
    detail->setTextFormat(Qt::PlainText); // shown verbatim
    detail->setWordWrap(true);
    detail->setAlignment(Qt::AlignHCenter);
    makeSecondary(detail);
    auto* again = new QPushButton(ChangelogViewModel::tryAgainTitle);
    again->setObjectName("tryAgain");
    connect(again, &QPushButton::clicked, this, [this] { model_->tryAgain(); });
    layout->addStretch();
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(headline, 0, Qt::AlignHCenter);
    layout->addWidget(detail);
    layout->addWidget(again, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget* ChangelogView::loadedPage(const std::vector<ChangelogViewModel::Entry>& entries) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName("loaded");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    for (const auto& entry : entries) {
        layout->addWidget(entryWidget(entry));
    }
    layout->addStretch();
    scroll->setWidget(list);
    return scroll;
}

QWidget* ChangelogView::entryWidget(const ChangelogViewModel::Entry& entry) {
    auto* box = new QWidget;
    box->setObjectName(qt("entry:" + entry.id));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new QLabel(qt(entry.title));
    title->setObjectName("title");
    title->setTextFormat(Qt::PlainText);
    scaleFont(title, 1.25, QFont::DemiBold);
    header->addWidget(title, 0, Qt::AlignBaseline);
    if (entry.isInstalled) {
        auto* tag = new QLabel(ChangelogViewModel::installedTag);
        tag->setObjectName("installed");
        scaleFont(tag, 0.85);
        makeSecondary(tag);
        header->addWidget(tag, 0, Qt::AlignBaseline);
    }
    header->addStretch();
    if (entry.dateText) {
        auto* date = new QLabel(qt(*entry.dateText));
        date->setObjectName("date");
        makeSecondary(date);
        header->addWidget(date, 0, Qt::AlignBaseline);
    }
    layout->addLayout(header);

    if (entry.notes) {
        auto* notes = new NotesTextView(*entry.notes);
        notes->setObjectName("notes");
        notes->onLink = [this](const std::string& url) { model_->openLink(url); };
        layout->addWidget(notes);
    } else {
        auto* none = new QLabel(ChangelogViewModel::noNotesText);
        none->setObjectName("noNotes");
        makeSecondary(none);
        layout->addWidget(none);
    }
    auto* divider = new QFrame;
    divider->setObjectName("divider");
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    return box;
}

} // namespace velto
