#include "features/ai/ai_dialog_screen.h"

#include "features/ai/ai_dialog_body.h"

#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

AiDialogScreen::AiDialogScreen(AiDependencies services, std::optional<qint64> internalId,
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
    // The conversation is built after the screen's first frame is painted, so that showing the
    // screen and painting that frame stay short steps of their own.
    m_holder = new QWidget;
    auto *layout = new QVBoxLayout(m_holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return m_holder;
}

void AiDialogScreen::paintEvent(QPaintEvent *event)
{
    AppScreen::paintEvent(event);
    if (m_bodyScheduled || !m_holder)
        return;
    m_bodyScheduled = true;
    // A timer, so that the build runs in a later turn than the paint that scheduled it.
    auto *timer = new QTimer(m_holder);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        buildBody();
    });
    timer->start(0);
}

void AiDialogScreen::buildBody()
{
    m_bloc = new AiDialogBloc(m_services, m_internalId, m_initialRequestString);
    m_body = new AiDialogBody(m_services, m_bloc, m_internalId.has_value());
    m_holder->layout()->addWidget(m_body);
    m_bloc->add(AiDialogInitEvent {});
}

std::optional<QColor> AiDialogScreen::scaffoldBackgroundColor(bool isDark) const
{
    if (isDark)
        return std::nullopt;
    return QColor(Qt::white);
}
