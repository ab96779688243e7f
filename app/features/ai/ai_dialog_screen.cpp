#include "features/ai/ai_dialog_screen.h"

#include "features/ai/ai_dialog_body.h"

AiDialogScreen::AiDialogScreen(AiServices services, std::optional<qint64> internalId,
                               std::optional<QString> initialRequestString, QWidget *parent)
    : AppScreen(parent)
    , m_services(std::move(services))
    , m_internalId(internalId)
    , m_initialRequestString(std::move(initialRequestString))
{
    setObjectName(QStringLiteral("AiDialogScreen"));
}

AiDialogScreen::~AiDialogScreen()
{
    if (m_bloc) {
        // A question still on its way is dropped: nothing is stored and the late reply finds
        // no screen.
        m_bloc->abortRequest();
        m_bloc->dispose();
    }
}

QWidget *AiDialogScreen::buildContent()
{
    m_bloc = new AiDialogBloc(m_services, m_internalId, m_initialRequestString);
    m_body = new AiDialogBody(m_services, m_bloc, m_internalId.has_value());
    m_bloc->add(AiDialogInitEvent {});
    return m_body;
}

std::optional<QColor> AiDialogScreen::scaffoldBackgroundColor(bool isDark) const
{
    if (isDark)
        return std::nullopt;
    return QColor(Qt::white);
}
