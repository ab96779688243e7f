#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/ai/ai_dependencies.h"
#include "features/ai/ai_dialog_bloc.h"

#include <QtCore/QPointer>

class AiDialogBody;

// "/ai_dialog": one conversation with the assistant. Leaving it aborts a question on its way.
class AiDialogScreen : public AppScreen
{
    Q_OBJECT

public:
    AiDialogScreen(AiDependencies services, std::optional<qint64> internalId,
                   std::optional<QString> initialRequestString, QWidget *parent = nullptr);
    ~AiDialogScreen() override;

    // Both exist from the turn of the event loop after the screen is first painted.
    AiDialogBloc *bloc() const { return m_bloc; }
    AiDialogBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;
    std::optional<QColor> scaffoldBackgroundColor(bool isDark) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildBody();

    AiDependencies m_services;
    std::optional<qint64> m_internalId;
    std::optional<QString> m_initialRequestString;
    QPointer<AiDialogBloc> m_bloc;
    AiDialogBody *m_body = nullptr;
    QWidget *m_holder = nullptr;
    bool m_bodyScheduled = false;
};
