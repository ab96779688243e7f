/*
 * Animates two kinds of view for the assistant: three bouncing dots, and texts that fade from one
 * to the next. The rotator handles the timing: it fades a target widget out, has a callback show
 * the next index, and fades it back in. The two viewers build their labels first and then attach a
 * rotator, since it calls back from its constructor. With an empty list they attach none and the
 * labels stay blank.
 */
#include "features/ai/ai_rotating_views.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_icons.h"

#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

QLabel *label(const QFont &font, const QColor &color)
{
    auto *text = new QLabel;
    text->setTextFormat(Qt::PlainText);
    text->setFont(font);
    text->setWordWrap(true);
    setAiTextColor(text, color);
    return text;
}

const QColor grey(0x8E, 0x8E, 0x93);

} // namespace

AiLoadingIndicator::AiLoadingIndicator(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("AiLoadingIndicator"));
    setFixedSize(32, 32);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(900);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void AiLoadingIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void AiLoadingIndicator::hideEvent(QHideEvent *event)
{
    // It stays hidden between answers for as long as the conversation is open: no frames unseen.
    m_animation->stop();
    QWidget::hideEvent(event);
}

void AiLoadingIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::appColors(this).accentColor);
    const qreal phase = m_animation->currentValue().toReal();
    // Each dot runs 0.2 of a cycle behind the one before, and adding 1.0 keeps the value given to
    // fmod from going negative. At phase 0 the dots have t = 0, 0.8 and 0.6, so they rise by 0,
    // about 4.7 and about 7.6 pixels.
    for (int i = 0; i < 3; ++i) {
        const qreal t = std::fmod(phase + 1.0 - i * 0.2, 1.0);
        const qreal lift = std::sin(t * M_PI) * 8;
        painter.drawEllipse(QPointF(6 + i * 10, 20 - lift), 3.5, 3.5);
    }
}

// `target` becomes the parent, so the rotator goes with it, and it gets an opacity effect in place
// of any it had. `m_fade` is built from `m_effect`, which must therefore be declared before it in
// the class.
AiTextRotator::AiTextRotator(QWidget *target, int count, int periodMs, std::function<void(int)> show)
    : QObject(target)
    , m_target(target)
    , m_rotation(std::make_unique<AiTextRotation>(count))
    , m_show(std::move(show))
    , m_effect(new QGraphicsOpacityEffect(target))
    , m_fade(new QPropertyAnimation(m_effect, "opacity", this))
    , m_timer(new QTimer(this))
{
    m_effect->setOpacity(1.0);
    target->setGraphicsEffect(m_effect);
    m_fade->setDuration(fadeMs);
    // The first text appears at once; without this call the labels would stay empty until after
    // the first tick.
    m_show(m_rotation->current());
    m_timer->setInterval(periodMs);
    connect(m_timer, &QTimer::timeout, this, &AiTextRotator::step);
    m_timer->start();
}

// One step is two fades with the text change between them, when the target is faintest, so the
// swap is not seen. The interval has to be longer than both fades together, or the next step cuts
// the second one short.
void AiTextRotator::step()
{
    m_fade->stop();
    // Starting from the present opacity rather than 1.0 avoids a jump if the last fade has not
    // finished.
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(0.0);
    m_fade->start();
    // Owned by this rotator: the step does nothing once the viewer has gone.
    QTimer::singleShot(fadeMs, this, [this] {
        m_show(m_rotation->next());
        m_fade->stop();
        m_fade->setStartValue(m_effect->opacity());
        m_fade->setEndValue(1.0);
        m_fade->start();
    });
}

AiExampleQuestionsViewer::AiExampleQuestionsViewer(const QString &languageCode, QWidget *parent)
    : QWidget(parent)
    , m_questions(AiTexts::exampleQuestions(languageCode))
{
    setObjectName(QStringLiteral("AiExampleQuestionsViewer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *caption = label(ui::font(16, 700), aiTextColor(true));
    caption->setText(translate(QStringLiteral("ai.for_example")));
    ThemeHolder::follow(this,
                        [this, caption] { setAiTextColor(caption, aiTextColor(ui::isDarkMode(this))); });
    column->addWidget(caption);
    m_question = label(ui::font(22), grey);
    m_question->setObjectName(QStringLiteral("AiExampleQuestion"));
    column->addWidget(m_question);
    column->addStretch();
    if (!m_questions.isEmpty())
        m_rotator = new AiTextRotator(m_question, int(m_questions.size()), 4000,
                                      [this](int index) { m_question->setText(m_questions.value(index)); });
}

// Read from the label, so during a fade-out it still gives the old question.
QString AiExampleQuestionsViewer::currentQuestion() const
{
    return m_question->text();
}

AiQuotesViewer::AiQuotesViewer(const QString &languageCode, QWidget *parent)
    : QWidget(parent)
    , m_quotes(AiTexts::quotes(languageCode))
{
    setObjectName(QStringLiteral("AiQuotesViewer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new AiLoadingIndicator, 0, Qt::AlignHCenter);
    // Text and author share this container so that one effect fades them together; the dots stay
    // outside it and keep their full opacity.
    auto *quote = new QWidget;
    auto *quoteColumn = new QVBoxLayout(quote);
    quoteColumn->setContentsMargins(24, 0, 24, 0);
    quoteColumn->setSpacing(6);
    m_text = label(ui::font(18), aiTextColor(true));
    m_text->setAlignment(Qt::AlignHCenter);
    ThemeHolder::follow(this, [this] { setAiTextColor(m_text, aiTextColor(ui::isDarkMode(this))); });
    m_author = label(ui::font(16), grey);
    m_author->setAlignment(Qt::AlignHCenter);
    quoteColumn->addWidget(m_text);
    quoteColumn->addWidget(m_author);
    column->addWidget(quote);
    column->addStretch();
    if (!m_quotes.isEmpty())
        m_rotator = new AiTextRotator(quote, int(m_quotes.size()), 5000, [this](int index) {
            // at() needs an index inside the list, which is why the rotator's count is the size of
            // this same list.
            const Quote &shown = m_quotes.at(index);
            m_text->setText(QStringLiteral("\u00AB") + shown.text + QStringLiteral("\u00BB"));
            m_author->setText(QStringLiteral("- ") + shown.author);
        });
}

QString AiQuotesViewer::currentQuoteText() const
{
    return m_text->text();
}
