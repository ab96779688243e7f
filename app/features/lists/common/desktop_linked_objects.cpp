/*
 * Lays out the leading view, the parent chip and the context chips in that order, all within the
 * constructor. The parent chip is the only one wrapped in a tooltip, whose controller is opened by
 * the initial flag and, if asked for, by later app states. Closing the hint travels the other way,
 * as an event to the app bloc.
 */
#include "features/lists/common/desktop_linked_objects.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/qv_tooltip.h"
#include "features/lists/common/linked_object_item.h"
#include "features/lists/common/method_links.h"
#include "features/lists/common/wrap_layout.h"

#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

DesktopLinkedObjects::DesktopLinkedObjects(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(std::move(fields))
{
    // The guarded pointer turns null when the bloc is destroyed, which the raw pointer in the
    // fields cannot tell.
    m_appBloc = m_fields.appBloc;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A parent that is hidden counts as absent, both for the gap above the chips and for the hint,
    // so hintController() is then null.
    const bool showParent = m_fields.parentInfo && !m_fields.hideParent;
    if (!m_fields.contextInfoList.isEmpty() || showParent || m_fields.leadingBuilder)
        column->addSpacing(12);
    auto *wrap = new QWidget;
    auto *wrapLayout = new WrapLayout(10, 12, wrap);
    if (m_fields.leadingBuilder) {
        if (QWidget *leading = m_fields.leadingBuilder())
            wrapLayout->addWidget(leading);
    }
    if (showParent) {
        auto *chip = new LinkedObjectItem(*m_fields.parentInfo, m_fields.grayed);
        m_chips.append(chip);
        m_hint = new QVTooltipController(this);
        auto *tooltip = new QVTooltip(
            chip, Localization::text(QStringLiteral("quick_navigation")),
            Localization::text(QStringLiteral("double_click_hint")), MethodLinks::linking(), m_hint,
            [appBloc = m_appBloc](bool dontShowAgain) { hintClosed(appBloc, dontShowAgain); });
        wrapLayout->addWidget(tooltip);
        m_hintShown = m_fields.showHint;
        // Showing waits for the next pass of the event loop, when this constructor has finished.
        // With the controller as the timer's context, the call lapses if the row is destroyed
        // first.
        if (m_hintShown)
            QTimer::singleShot(0, m_hint, [hint = m_hint] { hint->show(); });
        if (m_fields.followsHintFlag && m_appBloc) {
            m_appBloc->listen(this, [this](const AppState &state) {
                // The bloc reports other state changes too; only a flag that differs from the last
                // one seen may open or close the hint.
                if (state.needsShowDoubleClickHint == m_hintShown)
                    return;
                m_hintShown = state.needsShowDoubleClickHint;
                if (m_hintShown)
                    m_hint->show();
                else
                    m_hint->hide();
            });
        }
    }
    for (const LinkedObjectInfo &info : m_fields.contextInfoList) {
        auto *chip = new LinkedObjectItem(info, m_fields.grayed);
        m_chips.append(chip);
        wrapLayout->addWidget(chip);
    }
    column->addWidget(wrap);
}

void DesktopLinkedObjects::hintClosed(QPointer<AppBloc> appBloc, bool dontShowAgain)
{
    // Told even when the row has been built anew since the hint opened.
    if (appBloc)
        appBloc->add(dontShowAgain ? AppEvent::hideDoubleClickHintForever()
                                   : AppEvent::hideDoubleClickHint());
}
