#include "features/shared/edit/rounded_text_field.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <algorithm>
#include <cmath>

namespace {
constexpr int fieldPadding = 10;
constexpr int radius = 12;

// The positions in `text` where a character (grapheme cluster) starts, and its end.
QList<int> characterBounds(const QString &text)
{
    QList<int> bounds { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        bounds.append(static_cast<int>(finder.position()));
    if (bounds.last() != text.size())
        bounds.append(static_cast<int>(text.size()));
    return bounds;
}
} // namespace

int RoundedTextField::lengthOf(const QString &text)
{
    if (text.isEmpty())
        return 0;
    return static_cast<int>(characterBounds(text).size()) - 1;
}

RoundedTextField::RoundedTextField(const QString &initialText, const QString &hint,
                                   std::optional<int> maxLength, QWidget *parent)
    : QTextEdit(parent)
    , m_maxLength(maxLength)
{
    setAcceptRichText(false);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(ui::font(15));
    setPlaceholderText(hint);
    // The hint is all a sighted person reads of an empty field; screen readers read it as the
    // field's name. A field with a label of its own is named by its owner.
    setAccessibleName(hint);
    document()->setDocumentMargin(2);
    QString initial = initialText;
    if (m_maxLength && initial.size() > *m_maxLength) {
        const QList<int> bounds = characterBounds(initial);
        if (bounds.size() - 1 > *m_maxLength)
            initial.truncate(bounds.at(*m_maxLength));
    }
    setPlainText(initial);
    moveCursor(QTextCursor::End);

    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_lastPosition = position;
        m_lastAdded = added;
    });
    connect(this, &QTextEdit::textChanged, this, &RoundedTextField::onTextChanged);
    ThemeHolder::follow(this, [this] { applyTheme(); });
    updateHeight();
}

void RoundedTextField::onTextChanged()
{
    if (m_capping)
        return;
    capToMaximum();
    updateHeight();
    Q_EMIT textEdited(toPlainText());
}

void RoundedTextField::capToMaximum()
{
    if (!m_maxLength)
        return;
    const QString text = toPlainText();
    // A character is at least one unit: text within the maximum in units is within it in characters.
    if (text.size() <= *m_maxLength)
        return;
    const QList<int> bounds = characterBounds(text);
    const int excess = static_cast<int>(bounds.size()) - 1 - *m_maxLength;
    if (excess <= 0)
        return;
    // Cut the end of what was just inserted (whole characters); when that does not cover the
    // excess, the tail.
    const int insertedEnd = std::clamp(m_lastPosition + m_lastAdded, 0, static_cast<int>(text.size()));
    const int endIndex =
        static_cast<int>(std::lower_bound(bounds.cbegin(), bounds.cend(), insertedEnd) - bounds.cbegin());
    int start = endIndex - excess >= 0 ? bounds.at(endIndex - excess) : -1;
    int end = bounds.at(endIndex);
    if (start < m_lastPosition || start < 0) {
        end = static_cast<int>(text.size());
        start = bounds.at(*m_maxLength);
    }
    m_capping = true;
    QTextCursor cursor(document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    QTextCursor shown = textCursor();
    shown.setPosition(start);
    setTextCursor(shown);
    m_capping = false;
}

bool RoundedTextField::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            // Not claimed here: a Tab shortcut around the field gets the key first.
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void RoundedTextField::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    updateHeight();
}

void RoundedTextField::applyTheme()
{
    const QString fill = editstyle::boxColor(ui::isDarkMode(this)).name(QColor::HexArgb);
    const QString sheet =
        QStringLiteral(
            "QTextEdit { background: %1; border: 1px solid %1; border-radius: %2px; padding: %3px; }")
            .arg(fill)
            .arg(radius)
            .arg(fieldPadding - 1);
    // A new style sheet polishes the field again: only when the fill changed.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

int RoundedTextField::contentHeight() const
{
    const int documentHeight = static_cast<int>(std::ceil(document()->size().height()));
    const int oneLine = fontMetrics().lineSpacing() + 2 * static_cast<int>(document()->documentMargin());
    return std::max(documentHeight, oneLine) + 2 * fieldPadding;
}

void RoundedTextField::updateHeight()
{
    const int wanted = contentHeight();
    if (height() != wanted || minimumHeight() != wanted)
        setFixedHeight(wanted);
}

QSize RoundedTextField::sizeHint() const
{
    return QSize(QTextEdit::sizeHint().width(), contentHeight());
}

QSize RoundedTextField::minimumSizeHint() const
{
    return QSize(0, contentHeight());
}
