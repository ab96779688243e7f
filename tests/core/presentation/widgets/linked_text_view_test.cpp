#include "core/presentation/widgets/linked_text_view.h"
#include "support/test_support.h"

#include <QtGui/QTextLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

// The height of `text` laid out in one piece, as the view must show it.
int heightInOnePiece(QString text, const QFont &font, int width, const QPaintDevice *device)
{
    std::replace(text.begin(), text.end(), QChar(QLatin1Char('\n')), QChar(QChar::LineSeparator));
    QTextLayout layout(text, font, device);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

// A long text is laid out in pieces between passes of the event loop; its lines must break exactly
// where they would in one piece, wherever a piece ends.
TEST(LinkedTextViewTest, ALongTextBreaksItsLinesAsInOnePiece)
{
    const QString words = QStringLiteral("some words of a note https://e.org/a-link me@e.org ");
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        { "one paragraph", words.repeated(600) },
        { "paragraphs and empty lines", QString(words.repeated(9) + QStringLiteral("\n\n\n")).repeated(60) },
        { "a word longer than a line", QString(20000, QLatin1Char('x')) },
        { "scripts and pictographs",
          QStringLiteral("Grüße, Привет, 你好世界, مرحبا, 👋🏽 — ").repeated(500) },
        { "empty", QString() },
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        QWidget window;
        auto *view = new LinkedTextView(example.text, std::nullopt, &window);
        view->setGeometry(0, 0, 333, 100);
        window.resize(333, 100);
        window.show();
        ASSERT_TRUE(testing_support::waitUntil([view] { return view->isLaidOut(); }, 30000));
        EXPECT_EQ(view->heightForWidth(333), heightInOnePiece(view->shownText(), view->font(), 333, view));
    }
}

} // namespace
