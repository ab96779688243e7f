/*
 * Provides the parts shown with an AI answer: its markdown, the list of cited addresses and the
 * save button. Source tags in the text and rows in the list use the same numbering from 1, and
 * both open their address through openCitation(), the one place that decides which addresses may
 * be opened. Colours are set in ThemeHolder callbacks, so a theme change repaints the widgets
 * without rebuilding them.
 */
#include "features/ai/ai_answer_widgets.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/markdown_document.h"
#include "core/presentation/widgets/source_tag_colors.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/ai/ai_icons.h"

#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// Takes http and https only, with the scheme compared in lower case. An address without a scheme,
// a file address or text that strict parsing rejects is dropped silently, so a tap on it does
// nothing.
void openCitation(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    LinksHelper::openLinkDetached(url, true);
}

AiMarkdownViewer::AiMarkdownViewer(const QString &markdown, QStringList citations, QWidget *parent)
    : AiMarkdownViewer(std::move(citations), parent)
{
    setMarkdownText(markdown);
}

AiMarkdownViewer::AiMarkdownViewer(std::shared_ptr<MarkdownDocument> prepared, const QString &markdown,
                                   QStringList citations, QWidget *parent)
    : AiMarkdownViewer(std::move(citations), parent)
{
    showDocument(std::move(prepared), markdown);
}

// Both public constructors come through here first, so raw HTML and resources are already switched
// off on the viewer's document before they supply any text. The base viewer reports a tag as text;
// toInt() gives 0 for what is no number, and tapSource() ignores 0.
AiMarkdownViewer::AiMarkdownViewer(QStringList citations, QWidget *parent)
    : MarkdownViewer(
          QString(), [this](QWidget *, const QString &number) { tapSource(number.toInt()); }, parent)
    , m_citations(std::move(citations))
{
    setObjectName(QStringLiteral("AiMarkdownViewer"));
    markdownDocument()->setRawHtmlAllowed(false);
    markdownDocument()->setResourcesBlocked(true);
    // The heights are measured anew in the theme the base viewer rebuilds its document in.
    ThemeHolder::follow(this, [this] { m_heights.clear(); });
}

// The first question for a width lays the answer out and stores the height; later ones for that
// width are answered from m_heights. The hash is mutable because this method is const.
int AiMarkdownViewer::heightForWidth(int width) const
{
    const auto known = m_heights.constFind(width);
    if (known != m_heights.constEnd())
        return *known;
    const int height = MarkdownViewer::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

void AiMarkdownViewer::tapSource(int number) const
{
    // Tags count from 1 and the list from 0: with three citations tag 3 opens index 2, while 0 and
    // 4 do nothing.
    if (number >= 1 && number <= m_citations.size())
        openCitation(m_citations.at(number - 1));
}

QVariant AiMarkdownViewer::loadResource(int, const QUrl &)
{
    // An answer never makes the viewer read a file or fetch anything.
    return {};
}

// Gives the short label for a citation row. Text that strict parsing rejects comes back unchanged,
// so the row still shows something.
QString AiCitationsList::domainOf(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return url;
    QString host = parsed.host();
    const qsizetype www = host.indexOf(QStringLiteral("www."));
    if (www >= 0)
        host.remove(www, 4);
    return host;
}

namespace {

// A circle 20 across in the source-tag colour of `number`, holding the number.
class NumberCircle : public QWidget
{
public:
    explicit NumberCircle(int number)
        : m_number(number)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(sourceTagColor(m_number, ui::isDarkMode(this)));
        painter.drawEllipse(rect());
        painter.setPen(QColor::fromRgba(0xFF1E2022));
        // Two digits get the smaller font so that they fit into the circle of 20.
        painter.setFont(ui::font(m_number > 9 ? 10 : 12, 600));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
};

} // namespace

// Builds a row per address in the given order, repeated addresses included. The text of a row is
// only the domain, but a tap opens the full address.
AiCitationsList::AiCitationsList(const QStringList &citations, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AiCitationsList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *globe = new QLabel;
    header->addWidget(globe);
    auto *caption = new QLabel(translate(QStringLiteral("ai.citations")));
    caption->setFont(ui::font(16, 600));
    header->addWidget(caption);
    header->addStretch();
    column->addLayout(header);
    QList<QLabel *> domains;
    for (qsizetype i = 0; i < citations.size(); ++i) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // The circle shows i + 1, the same number that tapSource() takes for this address.
        line->addWidget(new NumberCircle(int(i + 1)));
        auto *domain = new QLabel;
        // The domain comes from the answer's data, so it must not be read as rich text.
        domain->setTextFormat(Qt::PlainText);
        domain->setText(domainOf(citations.at(i)));
        domain->setFont(ui::font(15));
        domains.append(domain);
        line->addWidget(domain);
        line->addStretch();
        auto *tap = new TapArea(row);
        tap->setObjectName(QStringLiteral("AiCitationRow"));
        tap->setHitTestBehavior(HitTestBehavior::opaque);
        tap->setMouseCursor(Qt::PointingHandCursor);
        // Copied for the tap handler, because `citations` belongs to the caller and may be gone by
        // then.
        const QString url = citations.at(i);
        tap->setOnTap([url] { openCitation(url); });
        m_rows.append(tap);
        column->addWidget(tap);
    }
    // The globe and the text colours are set only here. The captured labels are children of this
    // list, so the pointers hold for as long as it does.
    ThemeHolder::follow(this, [this, globe, caption, domains] {
        const QColor accent = ui::appColors(this).accentColor;
        globe->setPixmap(aiIconPixmap(AiIcon::globe, accent, 20));
        setAiTextColor(caption, accent);
        const QColor text = aiTextColor(ui::isDarkMode(this));
        for (QLabel *domain : domains)
            setAiTextColor(domain, text);
    });
}

// A tap only calls `onSave`; the button does not turn to "saved" by itself, so the owner has to
// call setState() when saving is done.
AiSaveButton::AiSaveButton(std::function<void()> onSave, QWidget *parent)
    : QWidget(parent)
    , m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("AiSaveButton"));
    auto *pill = new QWidget;
    pill->setObjectName(QStringLiteral("AiSavePill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setFixedSize(250, 56);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(20, 0, 20, 0);
    m_text = new QLabel;
    m_text->setFont(ui::font(16, 600));
    row->addWidget(m_text);
    row->addStretch();
    m_icon = new QLabel;
    row->addWidget(m_icon);
    m_tap = new TapArea(pill);
    m_tap->setHitTestBehavior(HitTestBehavior::opaque);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tap);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ThemeHolder::follow(this, [this, pill] {
        // The id selector keeps the background and the rounded corners off the labels inside the
        // pill.
        pill->setStyleSheet(QStringLiteral("#AiSavePill { background: %1; border-radius: 16px; }")
                                .arg(aiSurfaceColor(ui::isDarkMode(this)).name(QColor::HexArgb)));
        setAiTextColor(m_text, aiTextColor(ui::isDarkMode(this)));
        // Runs the current state again, because the icon is a pixmap drawn in a theme colour and
        // has to be drawn anew.
        setState(m_state);
    });
}

// Sets text, icon, tap handler and cursor together so that they can't disagree. It may be called
// repeatedly with the same state, as the theme callback does.
void AiSaveButton::setState(AiSaveButtonState state)
{
    m_state = state;
    const QColor ink = aiTextColor(ui::isDarkMode(this));
    if (state == AiSaveButtonState::ready) {
        m_text->setText(translate(QStringLiteral("ai.save_to_files")));
        m_icon->setPixmap(aiIconPixmap(AiIcon::save, ink, 22));
        m_tap->setOnTap(m_onSave);
        m_tap->setMouseCursor(Qt::PointingHandCursor);
    } else {
        m_text->setText(translate(QStringLiteral("ai.saved")));
        m_icon->setPixmap(aiIconPixmap(AiIcon::check, ui::appColors(this).accentColor, 22));
        // An empty handler stops further saves. m_onSave itself is kept, so going back to ready
        // makes the button work again.
        m_tap->setOnTap({});
        m_tap->setMouseCursor(Qt::ArrowCursor);
    }
}

QString AiSaveButton::text() const
{
    return m_text->text();
}
