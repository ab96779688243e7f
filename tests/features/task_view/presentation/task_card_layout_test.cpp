#include "core/domain/model/qv_project.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/task_card/task_resource_action_button.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "features/task_view/presentation/widgets/task_resources_section.h"
#include "support/task_view_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

using testing_support::waitUntil;

// Cards shown as windows of their own over the test database.
class TaskCardLayoutTest : public TaskViewTest
{
protected:
    void TearDown() override
    {
        cards.clear();
        settle();
        TaskViewTest::TearDown();
    }
    DContentView *open(const QString &uuid, std::optional<QDateTime> date = std::nullopt)
    {
        auto services = cardServices();
        auto card = std::make_unique<DContentView>(services, date, uuid);
        theme.carry(card.get());
        card->resize(870, 1000);
        card->show();
        DContentView *view = card.get();
        cards.push_back(std::move(card));
        EXPECT_TRUE(waitUntil([view] { return view->bloc()->state().taskInfo && !view->bloc()->isBusy(); }));
        settle();
        return view;
    }

    ThemeHolder theme;
    std::vector<std::unique_ptr<DContentView>> cards;
};

// A list row opens an occurrence with the task's time; the last day of a counted rule stays
// completable and skippable whatever the time, the day after it does not.
TEST_F(TaskCardLayoutTest, TheLastOccurrenceIsAllowedAtAnyTimeOfItsDay)
{
    const QVTask counted = storedTask(
        recurring(QStringLiteral("counted"), at(4, 9), at(4, 18), Repetition(RepetitionType::daily, 1, 3)));
    const struct
    {
        QDateTime opened;
        bool allowed;
    } cases[] = {
        { at(6), true }, { at(6, 18), true }, { at(6, 23, 59), true }, { at(7), false }, { at(7, 18), false }
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opened.toString(Qt::ISODate).toStdString());
        const QStringList keys = open(counted.uuid, c.opened)->actionKeys();
        EXPECT_EQ(keys.contains(QStringLiteral("complete_task")), c.allowed);
        EXPECT_EQ(keys.contains(QStringLiteral("skip_this_repetition")), c.allowed);
    }
}

TEST_F(TaskCardLayoutTest, TheCloseButtonFollowsTheWindowsWidth)
{
    DContentView *card = open(storedTask(task(QStringLiteral("errand"))).uuid);
    auto *close = card->findChild<QToolButton *>(QStringLiteral("taskCardClose"));
    ASSERT_NE(close, nullptr);
    for (const int width : { 1200, 640 }) {
        card->resize(width, 900);
        settle();
        EXPECT_EQ(close->geometry().right(), width - 16 - 1) << width;
        EXPECT_EQ(close->y(), 16);
    }
}

// An untitled project (synced data) shows as an empty chain, never as a raw text key.
TEST_F(TaskCardLayoutTest, AnUntitledProjectShowsNoKey)
{
    QVProject untitled = object<QVProject>(QStringLiteral("untitled"));
    untitled.title = QString();
    save(untitled);
    DContentView *card = open(storedTask(task(QStringLiteral("errand")), QStringLiteral("untitled")).uuid);
    auto *chain = card->findChild<QLabel *>(QStringLiteral("projectChain"));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->text(), QString());
}

// Files, audio, images and video each have their own glyph; the section's icon is the drawn cloud.
TEST_F(TaskCardLayoutTest, AttachmentButtonsHaveAGlyphPerKind)
{
    DContentView *card = open(storedTask(task(QStringLiteral("errand"))).uuid);
    auto *section = card->findChild<TaskResourcesSection *>();
    ASSERT_NE(section, nullptr);
    QList<QChar> glyphs;
    for (const auto kind : { TaskResourcesSection::file, TaskResourcesSection::audio,
                             TaskResourcesSection::images, TaskResourcesSection::video })
        glyphs.append(section->button(kind)->icon());
    EXPECT_EQ(glyphs, (QList<QChar> { QChar(0xE86D), QChar(0xE870), QChar(0xE869), QChar(0xE8F5) }));
    auto *titled = section->findChild<TaskViewSection *>();
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ(titled->drawnIcon(), std::optional(DesktopIcons::cloud));
}

} // namespace
