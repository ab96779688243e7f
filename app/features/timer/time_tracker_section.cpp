/*
 * Lays out the time card and links its button to the timings list. A click passes the current
 * activity and a closing callback to the stored opener, and the callback asks the card's state
 * holder to load again. A card made by forObject() owns its state holder, while the constructor
 * alone only refers to the one it is given.
 */
#include "features/timer/time_tracker_section.h"

#include "core/common/localization/localization.h"
#include "features/shared/timer/time_tracker_header.h"
#include "features/shared/timer/time_tracker_section_bloc.h"
#include "features/timer/timings_view_screen.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TimeTrackerSection::TimeTrackerSection(TimeTrackerSectionBloc *bloc, OpenTimings onOpenTimings,
                                       QWidget *parent)
    : QFrame(parent)
    , m_bloc(bloc)
    , m_openTimings(std::move(onOpenTimings))
    , m_header(new TimeTrackerHeader(bloc, this))
{
    setObjectName(QStringLiteral("TimeTrackerSection"));
    setStyleSheet(
        QStringLiteral("#TimeTrackerSection { border: 2px solid palette(mid); border-radius: 12px; }"));
    auto *button = new QPushButton(translate(QStringLiteral("view_and_edit")), this);
    button->setObjectName(QStringLiteral("viewAndEdit"));
    button->setMaximumHeight(50);
    connect(button, &QPushButton::clicked, this, [this] { openTimings(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->addWidget(m_header);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(button);
    row->addStretch();
    column->addLayout(row);
}

void TimeTrackerSection::openTimings()
{
    if (!m_openTimings || !m_bloc)
        return;
    // The list may close after the card is gone, so the callback holds a guarded pointer instead
    // of `this`.
    QPointer<TimeTrackerSection> self(this);
    m_openTimings(m_bloc->state().isActive, [self] {
        if (self && self->m_bloc)
            self->m_bloc->add(TTRequestDataEvent {});
    });
}

TimeTrackerSection *TimeTrackerSection::forObject(TimerDependencies services, TimerNavigation navigation,
                                                  const ObjectInfo &info, QWidget *parent)
{
    auto *bloc = new TimeTrackerSectionBloc(services, info.objectType, info.uuid);
    // The opener starts empty because it needs a pointer to the section, which exists only after
    // this line.
    auto *section = new TimeTrackerSection(bloc, {}, parent);
    // From here the section owns the state holder and deletes it with itself.
    bloc->setParent(section);
    QPointer<TimeTrackerSection> self(section);
    // The state holder was built from `services` above, so the originals can now be moved into the
    // opener, which keeps them for later clicks.
    section->m_openTimings = [self, services = std::move(services), navigation = std::move(navigation),
                              info](bool isActive, std::function<void()> onClosed) {
        if (self)
            navigateToTimingsView(self, services, navigation, isActive, info, std::move(onClosed));
    };
    bloc->add(TTRequestDataEvent {});
    return section;
}
