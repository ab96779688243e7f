/*
 * Builds the poll page and wires it to its bloc. A tapped row sends its index to the bloc as a
 * toggle event, and the resulting state comes back through a listener that enables or disables the
 * button. The layout keeps the content in a centred column of limited width.
 */
#include "features/onboarding/poll_page.h"

#include "core/common/localization/localization.h"
#include "features/onboarding/page_button.h"
#include "features/onboarding/poll_bloc.h"
#include "features/onboarding/poll_switch.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int columnWidth = 800;
} // namespace

PollPage::PollPage(PollBloc *bloc, std::function<void()> onButton, QWidget *parent)
    : QWidget(parent)
    , m_button(new PageButton(translate(QStringLiteral("continue_title")), std::move(onButton)))
{
    auto *column = new QWidget(this);
    column->setMaximumWidth(columnWidth);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setSpacing(12);

    auto *title = new QLabel(translate(QStringLiteral("pull_description")), column);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    QPalette titleColors = title->palette();
    titleColors.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titleColors);
    columnLayout->addWidget(title);
    columnLayout->addSpacing(12);

    for (int index = 0; index < PollBloc::optionCount; ++index) {
        // Indexes count from 0 but the text keys from 1, so index 0 shows pull_option_1. The row's
        // callback keeps the bare bloc pointer, so the bloc must outlive the rows.
        const QString key = QStringLiteral("pull_option_%1").arg(index + 1);
        auto *row = new PollSwitch(
            translate(key), [bloc, index] { bloc->add(PToggleOptionEvent { index }); }, column);
        m_switches.append(row);
        columnLayout->addWidget(row);
    }
    columnLayout->addSpacing(20);
    // The button was created without a parent; adding it here gives it to the column.
    columnLayout->addWidget(m_button, 0, Qt::AlignHCenter);

    // Sets the button from the present state; the listener below takes care of later ones.
    m_button->setButtonEnabled(bloc->state().canContinue);
    bloc->listen(this, [this](const PollState &state) { m_button->setButtonEnabled(state.canContinue); });

    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The 1:100:1 stretch gives the column nearly the full width until it reaches 800; the rest
    // then goes to the sides.
    row->addWidget(column, 100);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}
