/*
 * Lays out the editor's title bar over its body and handles the ways out: the save button calls
 * the stored action and leaves closing to others, while the cancel button starts a delayed close.
 * The button fills that depend on the theme are set in `applyTheme`, which is registered with the
 * theme holder at the end of the constructor, once both buttons exist. Mouse presses that reach
 * the page move the focus out of the fields and onto the page itself.
 */
#include "features/shared/edit/edit_page_scaffold.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr QSize buttonSize(120, 40);
constexpr qreal buttonRadius = 12;

// The label is created without a parent and gets one when it joins the bar's layout. Its grey is
// the same in both themes, so it needs no theme follower.
QLabel *keyHint(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(12, 600));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, editstyle::inactiveColor());
    label->setPalette(palette);
    return label;
}
} // namespace

EditPageScaffold::EditPageScaffold(const QString &title, QWidget *body, std::function<void()> saveAction,
                                   QWidget *parent)
    : QWidget(parent)
    , m_body(body)
    , m_saveAction(std::move(saveAction))
    , m_title(new ShrinkingLabel(title, TextStyle { .size = titleSize, .weight = 700 }, minimumTitleSize))
{
    // The buttons take their fills from the theme in `applyTheme`.
    const TextStyle buttonText { .size = 14, .weight = 600 };
    m_cancel = new QVFilledButton(translate(QStringLiteral("cancel_title")), buttonSize, Qt::transparent,
                                  buttonRadius, buttonText, [this] { hideKeyboardAndClose(); });
    m_save = new QVFilledButton(translate(QStringLiteral("save_title")), buttonSize, Qt::transparent,
                                buttonRadius, buttonText.withColor(Qt::white), [this] {
                                    if (m_saveAction)
                                        m_saveAction();
                                });
    m_cancel->setAccessibleName(m_cancel->title());
    m_save->setAccessibleName(m_save->title());
    m_title->setAccessibleName(title);

    auto *bar = new QWidget;
    bar->setFixedHeight(barHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(18, 0, 18, 0);
    barLayout->setSpacing(12);
    barLayout->addWidget(m_cancel);
    barLayout->addWidget(keyHint(QStringLiteral("ESC")));
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(keyHint(QStringLiteral("CTRL + S")));
    barLayout->addWidget(m_save);
    // The title's own width is ignored, so with its stretch of 1 it gets just the space that the
    // buttons and hints leave, and a long title cannot widen the bar.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(new HDivider);
    if (body)
        layout->addWidget(body, 1);
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

void EditPageScaffold::hideKeyboardAndClose()
{
    if (m_closing)
        return;
    // Set at once and not when the route closes, so `isClosing` is true throughout the delay.
    m_closing = true;
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    // The route is the one holding this page now, not whatever is topmost when the delay ends.
    const QPointer<OverlayRoute> route = OverlayRoute::of(this);
    // The page is the timer's context, so the callback does not run if the page is destroyed
    // during the delay; the guarded pointer covers a route that is deleted first.
    QTimer::singleShot(closeDelayMs, this, [route] {
        if (route)
            route->close();
    });
}

void EditPageScaffold::setTitle(const QString &title)
{
    m_title->setText(title);
    // The accessible name is stored separately from the text, so both have to change together.
    m_title->setAccessibleName(title);
}

void EditPageScaffold::mousePressEvent(QMouseEvent *event)
{
    // Presses that reach the page were taken by no field or button: they leave the fields.
    releaseFieldFocus();
    // Accepting the press stops it from going on to the parent widget.
    event->accept();
}

void EditPageScaffold::releaseFieldFocus()
{
    // A widget is not its own ancestor, so nothing happens when the page already has the focus,
    // nor when the focus is outside the page.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
}

void EditPageScaffold::applyTheme()
{
    m_cancel->setBackgroundColor(editstyle::boxColor(ui::isDarkMode(this)));
    m_save->setBackgroundColor(ui::appColors(this).accentColor);
}
