#pragma once

#include "core/presentation/bloc/bloc.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The poll's answers: the chosen option indexes, ascending.
struct PollState
{
    QList<int> selectedOptions;
    bool canContinue = false;

    // Element by element.
    bool operator==(const PollState &other) const;
    QString toString() const;
};

// Flips one option (0 to 5).
struct PToggleOptionEvent
{
    int index = 0;

    bool operator==(const PToggleOptionEvent &other) const = default;
    QString toString() const;
};

using PollEvent = PToggleOptionEvent;

// The state holder of the onboarding's poll.
class PollBloc : public Bloc<PollEvent, PollState>
{
public:
    static constexpr int optionCount = 6;

    explicit PollBloc(QObject *parent = nullptr);

    // The state after toggling `index` in `state`.
    static PollState toggled(const PollState &state, int index);

protected:
    QCoro::Task<> onEvent(PollEvent event) override;
};
