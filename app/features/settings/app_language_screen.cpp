/*
 * Lists the interface languages and switches to the one tapped. The rows are built from a fixed
 * table, and the one matching the current locale gets the accent colour and a check mark. A tap
 * sets the locale at once and tells the application-wide state a moment later, through a timer
 * that does not depend on this screen. Below the rows, some languages also get a button that opens
 * a mail to support.
 */
#include "features/settings/app_language_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/settings/settings_item_field.h"
#include "features/settings/mail_link.h"
#include "features/settings/settings_column.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr QRgb languageAccent = 0xFF66A1FF;

// The filled round check mark of the current language.
class CheckMark : public QWidget
{
public:
    CheckMark() { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(languageAccent));
        painter.drawEllipse(rect());
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Drawn after the disc so that it lies on top: a short stroke down to (8.5, 13.5), then a
        // longer one up to (14.5, 7), all inside the fixed 20 by 20 square.
        painter.drawPolyline(QPolygonF({ QPointF(5.5, 10.5), QPointF(8.5, 13.5), QPointF(14.5, 7) }));
    }
};

} // namespace

const QList<AppLanguageScreen::Language> &AppLanguageScreen::languages()
{
    // Made on the first call and kept until the program ends, so callers may hold the reference.
    // The codes must stay two letters long, because buildContent compares them with the first two
    // letters of the locale.
    static const QList<Language> list {
        { "en", "English" },  { "de", "Deutsch" }, { "fr", "Français" },
        { "it", "Italiano" }, { "es", "Español" }, { "pt", "Português" },
        { "ja", "日本語" },   { "ru", "Русский" }, { "uk", "Українська" },
    };
    return list;
}

AppLanguageScreen::AppLanguageScreen(SettingsDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

QWidget *AppLanguageScreen::buildContent()
{
    auto *column = new SettingsColumn(438, translate(QStringLiteral("app_language")));
    QVBoxLayout *rows = column->rows();
    rows->addSpacing(20);
    rows->setSpacing(16);
    // Cuts off a country part: "de_DE" becomes "de" and so matches the German row.
    const QString current = Localization::locale().left(2);
    for (const Language &language : languages()) {
        const QString code = QString::fromLatin1(language.code);
        SettingsItemField::Options options;
        options.showArrow = code == current;
        if (code == current) {
            options.titleColor = QColor::fromRgba(languageAccent);
            options.trailingBuilder = [] { return new CheckMark; };
        }
        // Names such as the Japanese one lie outside Latin-1 and need decoding as UTF-8, while the
        // codes are plain ASCII. The tap handler holds its own copy of the code, as the loop's
        // variable is gone by then.
        auto *row = new SettingsItemField(
            QString::fromUtf8(language.name), [this, code] { choose(code); }, options);
        m_rows.append(row);
        rows->addWidget(row);
    }
    rows->addSpacing(48);
    // With "en" or "ru" the label and button are not made, and mailButton() stays null.
    if (current != QLatin1String("en") && current != QLatin1String("ru")) {
        auto *text = new QLabel(translate(QStringLiteral("found_translation_error")));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setFixedWidth(320);
        QFont font = text->font();
        font.setPixelSize(17);
        font.setBold(true);
        text->setFont(font);
        rows->addWidget(text);
        rows->addSpacing(24);
        auto *button = new RoundedButton(translate(QStringLiteral("let_us_know")), QSize(320, 56), [this] {
            // Looked up at the tap, not when the screen is built, so it follows the language set
            // at that moment.
            const QString address = translate(QStringLiteral("support_email"));
            // A click handler cannot wait for a coroutine, so the mail task is started here and
            // left to run by itself.
            AppErrorZone::runDetached(openMailOrExplain(this, QStringLiteral("mailto:") + address));
        });
        button->setCornerRadius(28);
        button->setBackgroundColor(QColor::fromRgba(languageAccent));
        button->setTextStyle(TextStyle { .size = 17, .weight = 700, .color = QColor(Qt::white) });
        m_mailButton = button;
        rows->addWidget(button);
        rows->addSpacing(24);
    }
    return column;
}

void AppLanguageScreen::choose(const QString &code)
{
    // The locale changes before the event is sent, so whoever reacts to the event already finds
    // the new language.
    Localization::setLocale(code);
    // The application-wide state hears of it even when this screen has closed meanwhile.
    AppBloc *bloc = m_services.appBloc ? m_services.appBloc() : nullptr;
    // Without an application-wide state the locale has still been changed; only the announcement
    // is dropped.
    if (!bloc)
        return;
    // The state holder is the timer's context object: if it is destroyed within the delay, the
    // call is cancelled. The code is copied because the parameter is only a reference and the
    // lambda outlives this call.
    QTimer::singleShot(localeEventDelayMs, bloc, [bloc, code] { bloc->add(AppEvent::localeChanged(code)); });
}
