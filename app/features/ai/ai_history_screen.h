/*
 * Declares a screen that turns a history state into a column of cards, keeping its bloc, row
 * layout and card pointers between renders.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/ai/ai_dependencies.h"
#include "features/ai/ai_history_bloc.h"

#include <QtCore/QPointer>

class AiHistoryCard;
class QScrollArea;
class QVBoxLayout;

// "/ai_dialog_history": every stored conversation, the most recently changed first.
class AiHistoryScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit AiHistoryScreen(AiDependencies services, QWidget *parent = nullptr);
    ~AiHistoryScreen() override;

    AiHistoryBloc *bloc() const { return m_bloc; }
    const QList<AiHistoryCard *> &cards() const { return m_cards; }

protected:
    QWidget *buildContent() override;

private:
    void render(const AiHistoryState &state);

    AiDependencies m_services;
    // Guarded pointer: it turns null once the bloc is destroyed, so bloc() can return null.
    QPointer<AiHistoryBloc> m_bloc;
    QVBoxLayout *m_rows = nullptr;
    QList<AiHistoryCard *> m_cards;
};
