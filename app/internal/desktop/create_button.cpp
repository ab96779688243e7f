/*
 * Offers one action, opening the creation menu, by a tap on the pill or by openCreationMenu(), and
 * both end in CreateButton::tap(). The menu itself comes from outside: setMenuOpener() stores a
 * function shared by all buttons, and until it is set a tap does nothing. The button registers
 * itself as the current one when it is built, which is how openCreationMenu() finds it without a
 * reference.
 */
#include "internal/desktop/create_button.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/desktop_tap.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {
// Holds the button built last. A newer button replaces an older one here, and when the newer one
// is destroyed the pointer becomes null rather than going back to the older.
QPointer<CreateButton> &currentButton()
{
    static QPointer<CreateButton> button;
    return button;
}

// The static lives inside the function, so it is constructed on first use and can be set before
// any button exists.
CreateButton::MenuOpener &menuOpener()
{
    static CreateButton::MenuOpener opener;
    return opener;
}

// A key cap of the hint.
class KeyCap : public QLabel
{
public:
    explicit KeyCap(const QString &text)
        : QLabel(text)
    {
        setFont(DesktopStyle::font(10));
        setContentsMargins(3, 1, 3, 1);
        setAlignment(Qt::AlignCenter);
        // Fixed in both directions, so the row cannot stretch the cap beyond the size of its text
        // and margins.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(path, DesktopStyle::faintAccent(this));
        // QLabel opens its own painter on the same widget to draw the text, so this one must be
        // finished first. The order also puts the text above the background.
        painter.end();
        QLabel::paintEvent(event);
    }
};
} // namespace

ShortcutHint::ShortcutHint(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(4);
    row->addWidget(new KeyCap(QStringLiteral("CTRL")), 0, Qt::AlignVCenter);
    auto *plus = new QLabel(QStringLiteral("+"));
    plus->setFont(DesktopStyle::font(10));
    row->addWidget(plus, 0, Qt::AlignVCenter);
    row->addWidget(new KeyCap(QStringLiteral("N")), 0, Qt::AlignVCenter);
}

CreateButton::CreateButton(NavigationBloc *navigation, QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("CreateButton"));
    setFixedHeight(36);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    m_icon = new DesktopIconView(DesktopIcon::of(DesktopIcons::addCircle), 18, QSize(18, 18));
    row->addWidget(m_icon);
    row->addSpacing(8);
    m_title = new QLabel(translate(QStringLiteral("create_str")));
    m_title->setFont(DesktopStyle::font(14, 800));
    row->addWidget(m_title);
    row->addSpacing(12);
    row->addWidget(new ShortcutHint, 0, Qt::AlignVCenter);
    m_tap = makeTapArea(content, [this] { tap(); });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tap);

    if (navigation) {
        // Remembers the flag as it is now, so that the listener acts only on a real change.
        // Navigation states that differ in other fields leave the tap area alone.
        m_lastSeenEnabled = navigation->state().isDialogsMenuEnabled;
        navigation->listen(this, [this](const NavigationState &state) {
            if (state.isDialogsMenuEnabled == m_lastSeenEnabled)
                return;
            m_lastSeenEnabled = state.isDialogsMenuEnabled;
            m_enabled = state.isDialogsMenuEnabled;
            // While disabled the pill has no action, so a press gives no feedback either.
            m_tap->setOnTap(m_enabled ? std::function<void()>([this] { tap(); }) : std::function<void()>());
        });
    }
    ThemeHolder::follow(this, [this] { applyColors(); });
    currentButton() = this;
}

// Nothing has to be unregistered: the QPointer in currentButton() clears itself, and current()
// then returns null.
CreateButton::~CreateButton() = default;

CreateButton *CreateButton::current()
{
    return currentButton();
}

void CreateButton::setMenuOpener(MenuOpener opener)
{
    menuOpener() = std::move(opener);
}

void CreateButton::tap()
{
    // The enabled flag is checked here as well as in the tap area, because openCreationMenu()
    // calls this method directly and does not pass through that area.
    if (!m_enabled || !m_navigation || !menuOpener())
        return;
    // The location is read at the moment of the tap, so the menu fits the screen that is open
    // then.
    menuOpener()(this, m_navigation->state().location);
}

// Icon and title get the same accent colour; the background needs no entry here because
// paintEvent() asks for its colour each time.
void CreateButton::applyColors()
{
    m_icon->setColor(DesktopStyle::accent(this));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::accent(this));
    m_title->setPalette(palette);
}

void CreateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(path, DesktopStyle::faintAccent(this));
}

void CreateButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_title->setText(translate(QStringLiteral("create_str")));
    QWidget::changeEvent(event);
}

void openCreationMenu()
{
    if (CreateButton *button = CreateButton::current())
        button->tap();
}
