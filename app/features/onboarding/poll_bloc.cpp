/*
 * Holds the set of chosen poll options and decides whether the user may go on. An event carries an
 * option index; onEvent() passes it with the current state to the pure function toggled() and
 * emits the result.
 */
#include "features/onboarding/poll_bloc.h"

#include <QtCore/QStringList>

#include <algorithm>

bool PollState::operator==(const PollState &other) const
{
    return canContinue == other.canContinue && selectedOptions.size() == other.selectedOptions.size() &&
        std::equal(selectedOptions.begin(), selectedOptions.end(), other.selectedOptions.begin());
}

QString PollState::toString() const
{
    QStringList items;
    for (int option : selectedOptions)
        items.append(QString::number(option));
    return QStringLiteral("PollState(selectedOptions: [%1], canContinue: %2)")
        .arg(items.join(QStringLiteral(", ")),
             canContinue ? QStringLiteral("true") : QStringLiteral("false"));
}

QString PToggleOptionEvent::toString() const
{
    return QStringLiteral("PollEvent.toggleOption(index: %1)").arg(index);
}

PollBloc::PollBloc(QObject *parent)
    : Bloc(PollState {}, parent)
{ }

PollState PollBloc::toggled(const PollState &state, int index)
{
    QList<int> options = state.selectedOptions;
    if (options.contains(index))
        options.removeAll(index);
    else
        options.append(index);
    // Sorting makes equality independent of the click order: toggling 2 in [1, 4] gives [1, 2, 4],
    // as toggling 4 in [1, 2] does.
    std::sort(options.begin(), options.end());
    // Worked out before the list is moved from below.
    const bool canContinue = !options.isEmpty();
    return PollState { std::move(options), canContinue };
}

QCoro::Task<> PollBloc::onEvent(PollEvent event)
{
    emit(toggled(state(), event.index));
    co_return;
}
