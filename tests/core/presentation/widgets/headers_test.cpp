#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"
#include "support/widget_test_window.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

namespace {

TEST(ListHeaderTest, PartsAppearOnlyWhenGiven)
{
    TestWindow window(QSize(600, 400));
    auto *plain = window.add(new ListHeader(QStringLiteral("Inbox")));
    auto *full =
        window.add(new ListHeader(QStringLiteral("Inbox"), UiIcons::imageOutlined(), true, new QWidget));
    QCoreApplication::processEvents();

    // Without an icon the title starts at the inner left space: 8 outside, 16 inside.
    const QList<QWidget *> plainChildren = plain->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(plainChildren.size(), 1);
    EXPECT_EQ(plainChildren.first()->x(), 24);
    EXPECT_EQ(plain->findChild<QWidget *>(QStringLiteral("favoriteMark")), nullptr);
    EXPECT_NE(full->findChild<QWidget *>(QStringLiteral("favoriteMark")), nullptr);
    EXPECT_EQ(full->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 4);
}

TEST(ListHeaderTest, LongTitleIsCutOnTheThirdLine)
{
    TestWindow window(QSize(420, 600));
    const QString longTitle = QStringLiteral("A project title that goes on and on ").repeated(8).trimmed();
    auto *header = window.add(new ListHeader(longTitle));
    QCoreApplication::processEvents();
    const QStringList lines = header->shownTitle().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    auto *shortHeader = window.add(new ListHeader(QStringLiteral("Short")));
    QCoreApplication::processEvents();
    EXPECT_EQ(shortHeader->shownTitle(), QStringLiteral("Short"));
    EXPECT_GT(header->heightForWidth(400), shortHeader->heightForWidth(400));
}

TEST(ListSectionHeaderTest, UsesItsOwnPaddingOrTheDefault)
{
    ListSectionHeader byDefault(QStringLiteral("Completed"));
    EXPECT_EQ(byDefault.padding(), QMargins(8, 10, 0, 4));
    ListSectionHeader custom(QStringLiteral("March"), QMargins(1, 2, 3, 4));
    EXPECT_EQ(custom.padding(), QMargins(1, 2, 3, 4));
    EXPECT_EQ(custom.title(), QStringLiteral("March"));
}

// A title wraps only where the list is narrower than it: a word-wrapped label on its own would wrap
// it at a width of its choosing, in a list of any width.
TEST(ListSectionHeaderTest, WrapsItsTitleOnlyWhereTheListIsNarrower)
{
    TestWindow window(QSize(900, 400));
    auto *oneWord = window.add(new ListSectionHeader(QStringLiteral("Completed")));
    auto *longer =
        window.add(new ListSectionHeader(QStringLiteral("Without priority: 12 projects, 340 tasks")));
    QCoreApplication::processEvents();
    EXPECT_EQ(longer->heightForWidth(900), oneWord->heightForWidth(900));
    EXPECT_GT(longer->heightForWidth(150), oneWord->heightForWidth(150));
    longer->setGeometry(0, 0, 900, longer->heightForWidth(900));
    QCoreApplication::processEvents();
    auto *label = longer->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->height(), oneWord->findChild<QLabel *>()->sizeHint().height());
}

// In a list, the header sits in a scroll view's viewport, where a label draws with the text role: its
// title keeps the accent colour there. A short title fits on one line of the width it asks for (the
// width of its text in whole pixels, rounded up: "1 category" wrapped when it was rounded).
TEST(ListSectionHeaderTest, KeepsItsColourAndOneLineInsideAList)
{
    TestWindow window(QSize(600, 400));
    auto *list = window.add(new QScrollArea);
    list->setWidgetResizable(true);
    list->viewport()->setBackgroundRole(QPalette::Base); // as a list's viewport has it
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    QList<ListSectionHeader *> headers;
    for (const char *title : { "1 category", "1 project", "12 tasks", "Completed" }) {
        headers.append(new ListSectionHeader(QString::fromUtf8(title)));
        column->addWidget(headers.last());
    }
    list->setWidget(rows);
    QCoreApplication::processEvents();
    for (const ListSectionHeader *header : std::as_const(headers)) {
        const auto *label = header->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->palette().color(label->foregroundRole()), ui::appColors(label).accentColor)
            << header->title().toStdString();
        EXPECT_EQ(label->heightForWidth(label->sizeHint().width()), label->heightForWidth(10000))
            << header->title().toStdString();
    }
}

} // namespace
