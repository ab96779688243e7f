/*
 * Lays out a column with an optional picture and one button per choice, and shows it in a rounded
 * frame. A click passes the button's index to the base class, which holds the choices. The buttons
 * are therefore built in the order of the choices, and that order must stay the same.
 */
#include "features/team_work/team_work_dialog.h"

#include "core/presentation/widgets/animated_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/rounded_dialog.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int padding = 24;
constexpr int gap = 16;
constexpr QRgb otherButtonColor = 0xFF2C2D2E;
constexpr QRgb accent = 0xFF66A1FF;

} // namespace

TeamWorkDialog::TeamWorkDialog(QString imagePath, QList<MDButtonInfo> buttons, QWidget *parent)
    : ChoiceDialog(std::move(buttons), parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    const QPixmap pixmap(imagePath);
    // An image that can't be loaded leaves out both the picture and the gap below it, so the
    // buttons start right at the top padding.
    if (!pixmap.isNull()) {
        auto *picture = new QLabel(this);
        picture->setAlignment(Qt::AlignCenter);
        // Here width is the class constant, not the widget's current width: 390 less 24 on either
        // side gives a picture 342 pixels wide.
        picture->setPixmap(pixmap.scaledToWidth(width - 2 * padding, Qt::SmoothTransformation));
        layout->addWidget(picture);
        layout->addSpacing(gap);
        m_hasPicture = true;
    }
    // The constructor's own list has been moved into the base class, so the choices are read back
    // through choices().
    for (int i = 0; i < choices().size(); ++i) {
        if (i > 0)
            layout->addSpacing(gap);
        const bool primary = choices()[i].isPrimary;
        auto *button = new RoundedButton(
            choices()[i].title, buttonSize, [this, i] { choose(i); }, this);
        button->setObjectName(primary ? QStringLiteral("defaultButton") : QString());
        button->setCornerRadius(24);
        button->setAccessibleName(choices()[i].title);
        // Only a primary button can take the focus, so Tab doesn't reach the others.
        if (primary) {
            button->setBackgroundColor(QColor::fromRgba(accent));
            button->setFocusPolicy(Qt::StrongFocus);
        } else {
            button->setBackgroundColor(QColor::fromRgba(otherButtonColor));
            button->setTextStyle(TextStyle { .size = 18, .weight = 700, .color = QColor(Qt::white) });
            button->setFocusPolicy(Qt::NoFocus);
        }
        m_buttons.append(button);
        addChoiceButton(button);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
}

void TeamWorkDialog::closeDialog()
{
    // Directly connected slots run before the base class begins to close the dialog.
    Q_EMIT closeRequested();
    ChoiceDialog::closeDialog();
}

QCoro::Task<> showTeamWorkDialog(QWidget *context, QList<MDButtonInfo> buttons, QString imagePath)
{
    auto *dialog = new TeamWorkDialog(std::move(imagePath), std::move(buttons));
    co_await showAnimatedDialog(context, new RoundedDialog(TeamWorkDialog::width, dialog), false);
}
