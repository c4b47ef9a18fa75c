#include "UI/LauncherView.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/SymbolGlyphs.hpp"
#include "Platform/Linux/QtKeyPress.hpp"
#include "Platform/Platform.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/BoundSubscription.hpp"
#include "UI/FailureBanner.hpp"
#include "UI/IconCache.hpp"
#include "UI/LauncherFonts.hpp"
#include "UI/PanelSurface.hpp"
#include "UI/ResultListView.hpp"
#include "UI/SwitcherStrip.hpp"

#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <cmath>

namespace velto {

namespace {

int whole(double x) {
    return int(std::lround(x));
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setFocusPolicy(Qt::NoFocus);
    QColor colour = parent->palette().color(QPalette::WindowText);
    colour.setAlphaF(0.4f * 0.25f);
    line->setStyleSheet(QStringLiteral("background-color: rgba(%1,%2,%3,%4);")
                            .arg(colour.red())
                            .arg(colour.green())
                            .arg(colour.blue())
                            .arg(colour.alpha()));
    return line;
}

// The magnifying glass that drags the panel: a drag of 2 points or more moves it, and it takes the tint
// while the panel sits on a guide.
class DragHandle final : public QLabel {
public:
    DragHandle(VeltoController& controller, QWidget* parent) : QLabel(parent), controller_(controller) {
        setFocusPolicy(Qt::NoFocus);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::OpenHandCursor);
        setText(QString::fromStdString(SymbolGlyphs::text("magnifyingglass")));
        setAccessibleName(QStringLiteral("Move Velto"));
        setAccessibleDescription(QStringLiteral("Drag to reposition the launcher"));
        setSnapped(false);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        pressedAt_ = event->globalPosition().toPoint();
        pressed_ = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!pressed_) {
            return;
        }
        if (!dragging_) {
            QPoint moved = event->globalPosition().toPoint() - pressedAt_;
            if (std::hypot(moved.x(), moved.y()) < 2) {
                return;
            }
            dragging_ = true;
            setCursor(Qt::ClosedHandCursor);
            controller_.beginPanelDrag();
        }
        setSnapped(controller_.updatePanelDrag());
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        pressed_ = false;
        if (dragging_) {
            dragging_ = false;
            setCursor(Qt::OpenHandCursor);
            setSnapped(false);
            controller_.endPanelDrag();
        }
    }

private:
    void setSnapped(bool snapped) {
        QPalette p = palette();
        QColor colour = snapped ? p.color(QPalette::Highlight) : p.color(QPalette::WindowText);
        if (!snapped) {
            colour.setAlphaF(0.55f);
        }
        p.setColor(QPalette::WindowText, colour);
        setPalette(p);
    }

    VeltoController& controller_;
    QPoint pressedAt_;
    bool pressed_ = false;
    bool dragging_ = false;
};

} // namespace

// The text field: its keys go to the launcher's table first, and the completion is drawn after the typed
// text in the secondary colour.
class LauncherView::SearchField final : public QLineEdit {
public:
    SearchField(LauncherView& view, QWidget* parent) : QLineEdit(parent), view_(view) {
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setPlaceholderText(QStringLiteral("Search apps and commands"));
        setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    }

    QString completion;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (view_.handleKey(QtKeyPress::from(*key))) {
                key->accept();
                return true;
            }
            // Nothing in the panel but this field takes the keyboard: Tab stays here.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                key->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
    bool focusNextPrevChild(bool) override { return false; }

    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (completion.isEmpty() || text().isEmpty()) {
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame option;
        initStyleOption(&option);
        QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        area = area.marginsRemoved(textMargins());
        // QLineEdit sets its text 2 pixels in from its contents.
        const int x = area.left() + 2 + fontMetrics().horizontalAdvance(text());
        QColor colour = palette().color(QPalette::Text);
        colour.setAlphaF(0.55f);
        painter.setPen(colour);
        painter.setFont(font());
        painter.drawText(QRect(x, area.top(), std::max(0, area.right() - x), area.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, completion);
    }

private:
    LauncherView& view_;
};

LauncherView::LauncherView(VeltoController& controller, ScriptFailureLog& failures, QWidget* parent)
    : QWidget(parent), controller_(controller), icons_(new IconCache(this)),
      strip_(new SwitcherStrip(*icons_, this)), surface_(new PanelSurface(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    pointerPosition = [] { return QCursor::pos(); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(strip_, 0, Qt::AlignHCenter);
    outer->addWidget(surface_);
    strip_->onSelect = [this](const RunningApp& app) { switchTo(app); };

    auto* column = new QVBoxLayout(surface_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QWidget(surface_);
    row->setFocusPolicy(Qt::NoFocus);
    auto* rowLayout = new QHBoxLayout(row);
    handle_ = new DragHandle(controller, row);
    field_ = new SearchField(*this, row);
    rowLayout->addWidget(handle_);
    rowLayout->addWidget(field_, 1);
    column->addWidget(row);

    failureDivider_ = divider(surface_);
    banner_ = new FailureBanner(failures, surface_);
    resultDivider_ = divider(surface_);
    list_ = new ResultListView(controller, *icons_, surface_);
    column->addWidget(failureDivider_);
    column->addWidget(banner_);
    column->addWidget(resultDivider_);
    column->addWidget(list_);

    list_->pointerAnchor = [this] { return anchor_; };
    list_->clearPointerAnchor = [this] { anchor_.reset(); };
    list_->pointerPosition = [this] { return pointerPosition(); };
    icons_->onReady = [this](const QString&) {
        list_->update();
        strip_->update();
    };
    banner_->onChange = [this] {
        const bool shown = banner_->layout()->count() > 0;
        failureDivider_->setVisible(shown);
        banner_->setVisible(shown);
        relayout();
    };

    QObject::connect(field_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { controller_.setQuery(text.toStdString()); });

    auto& settings = controller.settings();
    BoundSubscription::bind(this, settings.fontSize.subscribe([this](const double&) { applySettings(); }));
    BoundSubscription::bind(this, settings.usesGlass.subscribe([this](const bool&) { applySettings(); }));
    BoundSubscription::bind(this,
                            settings.switcherIconSize.subscribe([this](const double&) { stripChanged(); }));
    BoundSubscription::bind(
        this, settings.switcherHasBackground.subscribe([this](const bool&) { stripChanged(); }));
    BoundSubscription::bind(this, controller.switcherApps().subscribe(
                                      [this](const std::vector<RunningApp>&) { stripChanged(); }));
    BoundSubscription::bind(this,
                            controller.currentApp().subscribe([this](const RunningApp&) { stripChanged(); }));
    BoundSubscription::bind(this,
                            controller.query().subscribe([this](const std::string&) { queryChanged(); }));
    BoundSubscription::bind(
        this, controller.results().subscribe([this](const std::vector<SearchResult>&) { resultsChanged(); }));
    BoundSubscription::bind(
        this, controller.selection().subscribe([this](const int&) { list_->selectionChanged(); }));
    BoundSubscription::bind(this,
                            controller.presentationToken().subscribe([this](const int&) { presented(); }));
    applySettings();
    queryChanged();
    resultsChanged();
    presented();
}

LauncherView::~LauncherView() = default;

QLineEdit* LauncherView::searchField() const {
    return field_;
}

QString LauncherView::ghostCompletion() const {
    return field_->completion;
}

void LauncherView::applySettings() {
    LauncherMetrics metrics(controller_.settings().fontSize());
    setFixedWidth(whole(metrics.width()));
    surface_->setAppearance(metrics.cornerRadius(), controller_.settings().usesGlass());
    field_->setFont(LauncherFonts::text(metrics.base));
    handle_->setFont(LauncherFonts::symbols(metrics.dragGlyphSize()));
    const int handleSide = int(std::ceil(metrics.dragHandleFrame()));
    handle_->setFixedSize(handleSide, handleSide);
    auto* rowLayout = static_cast<QHBoxLayout*>(field_->parentWidget()->layout());
    rowLayout->setSpacing(whole(metrics.itemSpacing()));
    rowLayout->setContentsMargins(whole(metrics.searchPadding()), 0, whole(metrics.searchPadding()), 0);
    field_->parentWidget()->setFixedHeight(whole(metrics.searchRowHeight()));
    banner_->setMetrics(metrics);
    list_->setMetrics(metrics);
    static_cast<QVBoxLayout*>(layout())->setSpacing(whole(metrics.spacing()));
    stripChanged();
}

void LauncherView::stripChanged() {
    LauncherMetrics metrics(controller_.settings().fontSize());
    const auto& settings = controller_.settings();
    SwitcherStrip::State state;
    state.apps = controller_.switcherApps().get();
    state.current = controller_.currentApp().get();
    state.iconSide = settings.switcherIconSize();
    state.width = metrics.width();
    state.showsBackground = settings.switcherHasBackground();
    state.usesGlass = settings.usesGlass();
    state.baseCornerRadius = metrics.cornerRadius();
    strip_->setVisible(!state.apps.empty());
    strip_->setState(std::move(state));
    relayout();
}

void LauncherView::switchTo(RunningApp app) {
    const RunningApp current = controller_.currentApp().get();
    controller_.hide();
    if (!app || (current && *current == *app)) {
        return;
    }
    // The running instance is brought forward: opening its desktop entry would start another instance.
    platform().workspace().activate(app);
}

void LauncherView::relayout() {
    // The panel takes the column's fitting size: it must follow a change at once, not at the next pass.
    surface_->layout()->invalidate();
    layout()->invalidate();
    updateGeometry();
}

void LauncherView::queryChanged() {
    const QString query = QString::fromStdString(controller_.query().get());
    if (field_->text() != query) {
        field_->setText(query);
    }
    anchorPointer();
    field_->completion = QString::fromStdString(controller_.inlineCompletion());
    field_->update();
}

void LauncherView::resultsChanged() {
    const bool shown = !controller_.results().get().empty();
    resultDivider_->setVisible(shown);
    list_->setVisible(shown);
    list_->reload();
    relayout();
    field_->completion = QString::fromStdString(controller_.inlineCompletion());
    field_->update();
}

void LauncherView::presented() {
    field_->setFocus(Qt::OtherFocusReason);
    anchorPointer();
}

void LauncherView::anchorPointer() {
    anchor_ = pointerPosition();
}

bool LauncherView::handleKey(const LauncherKeys::Press& press) {
    LauncherKeys::Context context;
    context.hasCompletion = !controller_.inlineCompletion().empty();
    context.queryIsEmpty = controller_.query().get().empty();
    context.resultCount = int(controller_.results().get().size());
    LauncherKeys::Decision decision = LauncherKeys::decide(press, context);
    perform(decision);
    return decision.handled;
}

void LauncherView::perform(const LauncherKeys::Decision& decision) {
    using A = LauncherKeys::Action;
    if (decision.anchorsPointer) {
        anchorPointer();
    }
    switch (decision.action) {
    case A::none:
        break;
    case A::recallOlder:
        controller_.recallOlder();
        break;
    case A::recallNewer:
        controller_.recallNewer();
        break;
    case A::moveDown:
        controller_.moveSelection(1);
        break;
    case A::moveUp:
        controller_.moveSelection(-1);
        break;
    case A::acceptCompletion:
        controller_.acceptCompletion();
        break;
    case A::revealSelection:
        controller_.revealSelection();
        break;
    case A::runSelection:
        controller_.runSelection();
        break;
    case A::hide:
        controller_.hide();
        break;
    case A::clearQuery:
        controller_.setQuery("");
        break;
    case A::runNumbered:
        controller_.select(decision.index);
        controller_.runSelection();
        break;
    }
}

} // namespace velto
