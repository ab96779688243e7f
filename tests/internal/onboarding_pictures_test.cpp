// The pictures of the onboarding are this program's own screens over a small seeded database: the
// plan of a day, a routine of recurring tasks with checklists, the time tracker and a conversation
// with the assistant, in English and Russian and in both themes. This test renders them; with
// QV_WRITE_ONBOARDING_PICTURES naming a folder it writes them there as the onboarding's resources
// (app/features/onboarding/images), otherwise into the screenshot folder for people to look at.
#include "application_fixture.h"
#include "core/common/localization/localization.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/uuid_generator.h"
#include "core/presentation/navigation/app_router.h"
#include "internal/app/adaptive_theme.h"
#include "internal/root_view.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <algorithm>
#include <set>
#include <utility>

using testing_support::await;

namespace {

// What the user of a picture has in the program, in the picture's language.
struct Seed
{
    // Titles of the three projects; the remaining fields hold tasks, checklist steps and one
    // exchange with the assistant.
    QString work, routine, plan;
    QStringList todayTasks; // at 9:00, 10:30, 13:00, 15:00 and 17:30
    QString workout, weekly;
    QStringList workoutSteps, weeklySteps;
    QString question, answer;
};

// todayTasks needs exactly five titles in this order, because seed() works by position: the second
// becomes the favourite, the fourth gets a checklist and the fifth goes into the routine project.
// The Russian texts follow the same order.
const Seed englishSeed {
    .work = QStringLiteral("Work"),
    .routine = QStringLiteral("Healthy routine"),
    .plan = QStringLiteral("Product launch"),
    .todayTasks = { QStringLiteral("Plan the week"), QStringLiteral("Call Anna about the offer"),
                    QStringLiteral("Lunch with the team"), QStringLiteral("Write the release notes"),
                    QStringLiteral("Yoga class") },
    .workout = QStringLiteral("Morning workout"),
    .weekly = QStringLiteral("Weekly review"),
    .workoutSteps = { QStringLiteral("Stretching"), QStringLiteral("Push-ups"), QStringLiteral("Run 3 km") },
    .weeklySteps = { QStringLiteral("Empty the inbox"), QStringLiteral("Check the goals"),
                     QStringLiteral("Plan next week") },
    .question = QStringLiteral("How do I plan a productive week?"),
    .answer = QStringLiteral("A productive week starts with a short plan:\n\n"
                             "1. **Pick three goals** that matter most.\n"
                             "2. **Block time** for each of them in your daily plan.\n"
                             "3. **Review on Friday** what went well and what to change.\n\n"
                             "Recurring tasks and checklists keep the routine going."),
};

const Seed russianSeed {
    .work = QStringLiteral("Работа"),
    .routine = QStringLiteral("Здоровые привычки"),
    .plan = QStringLiteral("Запуск продукта"),
    .todayTasks = { QStringLiteral("Спланировать неделю"),
                    QStringLiteral("Позвонить Анне насчёт предложения"), QStringLiteral("Обед с командой"),
                    QStringLiteral("Написать заметки к выпуску"), QStringLiteral("Йога") },
    .workout = QStringLiteral("Утренняя зарядка"),
    .weekly = QStringLiteral("Обзор недели"),
    .workoutSteps = { QStringLiteral("Растяжка"), QStringLiteral("Отжимания"),
                      QStringLiteral("Пробежка 3 км") },
    .weeklySteps = { QStringLiteral("Разобрать входящие"), QStringLiteral("Проверить цели"),
                     QStringLiteral("Спланировать следующую неделю") },
    .question = QStringLiteral("Как спланировать продуктивную неделю?"),
    .answer = QStringLiteral("Продуктивная неделя начинается с короткого плана:\n\n"
                             "1. **Выберите три цели**, которые важнее всего.\n"
                             "2. **Выделите время** на каждую в плане дня.\n"
                             "3. **В пятницу подведите итоги**: что получилось и что изменить.\n\n"
                             "Повторяющиеся задачи и чек-листы поддерживают привычки."),
};

class OnboardingPicturesTest : public ApplicationTest
{
protected:
    // The variables are set before the base class starts, so that what it sets up already sees
    // them.
    void SetUp() override
    {
        // The program's data folder (and so its database) in this test's own folder.
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        // An assistant that is set up shows its input box; nothing is asked of it here.
        qputenv("QV_AI_ORIGIN", "https://assistant.invalid");
        qputenv("QV_AI_KEY", "picture");
        ApplicationTest::SetUp();
    }
    void TearDown() override
    {
        // The base class is taken down while the variables still hold, and they are cleared
        // afterwards so that later tests in the process do not inherit them.
        ApplicationTest::TearDown();
        qunsetenv("QV_AI_KEY");
        qunsetenv("QV_AI_ORIGIN");
        qunsetenv("XDG_DATA_HOME");
    }

    testing_support::TempFolder dataHome;

    // Times are relative to the day of the run, so the seeded tasks fall on the current day's
    // plan.
    QDateTime today(int hour, int minute = 0) const
    {
        return QDateTime(QDate::currentDate(), QTime(hour, minute));
    }

    // Saves a copy and returns it with the internalId that the database gave it. Go on with the
    // returned object, as the one passed in does not get the id.
    template<typename T> T stored(T object)
    {
        object.internalId = await(dataSource->saveObject(object));
        return object;
    }

    QVProject project(const QString &title)
    {
        QVProject value;
        value.uuid = newUuidV4();
        value.title = title;
        value.creationDate = today(8);
        return stored(value);
    }

    // Returns the task unsaved, so that the caller can still add a repetition, a state or the
    // favourite mark before stored(). The start and the end are the same moment; without `end` the
    // task has no dates at all.
    QVTask task(const QString &title, const QString &projectUuid, std::optional<QDateTime> end = std::nullopt)
    {
        QVTask value;
        value.uuid = newUuidV4();
        value.title = title;
        value.parentUuid = projectUuid;
        value.creationDate = today(8);
        value.startDate = value.originalStartDate = end;
        value.endDate = value.originalEndDate = end;
        return value;
    }

    // The first `done` steps are completed and the rest are active: 2 of three steps leaves the
    // last one open. The parent's repetition must already be set, since it decides about taskDate.
    void checklist(const QVTask &parent, const QStringList &steps, int done)
    {
        for (int i = 0; i < steps.size(); ++i) {
            QVChecklist item;
            item.uuid = newUuidV4();
            item.title = steps[i];
            item.parentUuid = parent.uuid;
            item.creationDate = today(8);
            item.state = i < done ? QVObjectState::completed : QVObjectState::active;
            // The steps of a recurring task are tied to one occurrence, here today's, marked by
            // midnight of the day.
            if (parent.repetition)
                item.taskDate = QDateTime(QDate::currentDate(), QTime(0, 0));
            stored(item);
        }
    }

    struct Seeded
    {
        QString routineUuid;
        qint64 conversationId = 0;
    };

    // Fills the database with everything the four screens show and returns the two ids that their
    // locations need. Projects come first because tasks refer to their uuids, and tasks come
    // before the checklists and timings that refer to them.
    Seeded seed(const Seed &texts)
    {
        const QVProject work = project(texts.work);
        const QVProject routine = project(texts.routine);
        const QVProject plan = project(texts.plan);
        // Hour and minute for each of today's tasks, matched by index with todayTasks.
        const int hours[][2] = { { 9, 0 }, { 10, 30 }, { 13, 0 }, { 15, 0 }, { 17, 30 } };
        QList<QVTask> planned;
        for (int i = 0; i < texts.todayTasks.size(); ++i) {
            QVTask value =
                task(texts.todayTasks[i], i == 4 ? routine.uuid : work.uuid, today(hours[i][0], hours[i][1]));
            value.isFavorite = i == 1;
            if (i == 0) {
                // The first task is done, completed at its own end time of 9:00, so the plan shows
                // both finished and open tasks.
                value.state = QVObjectState::completed;
                value.completionDate = value.endDate;
            }
            planned.append(stored(value));
        }
        // The fourth task borrows the weekly steps, with the first one ticked.
        checklist(planned[3], texts.weeklySteps, 1);
        // Has no date, so it gives the third project some content without adding a task to today.
        // The title reads "Product launch: Write the release notes" in English.
        stored(task(texts.plan + QStringLiteral(": ") + texts.todayTasks[3], plan.uuid));

        QVTask workout = task(texts.workout, routine.uuid, today(7, 30));
        // Set before saving, so that the stored row is a recurring one and checklist() sees it.
        workout.repetition = Repetition(RepetitionType::daily);
        workout = stored(workout);
        checklist(workout, texts.workoutSteps, 2);
        QVTask weekly = task(texts.weekly, routine.uuid, today(18));
        weekly.repetition = Repetition(RepetitionType::weekly);
        weekly = stored(weekly);
        checklist(weekly, texts.weeklySteps, 0);

        // Start and stop as hour, minute, hour, minute. The rows do not overlap and add up to 80 +
        // 105 + 100 + 45 minutes, or 5 hours 30 minutes.
        const int periods[][4] = {
            { 9, 0, 10, 20 }, { 10, 30, 12, 15 }, { 14, 0, 15, 40 }, { 16, 0, 16, 45 }
        };
        // Row i of the periods belongs to task i here. The pointers refer into `planned`, so
        // nothing may be appended to it from here on.
        const QVTask *timed[] = { &planned[0], &planned[1], &planned[3], &weekly };
        for (int i = 0; i < 4; ++i) {
            QVTiming timing(timed[i]->uuid, QVObjectType::task, today(periods[i][0], periods[i][1]));
            timing.uuid = newUuidV4();
            timing.stopDate = today(periods[i][2], periods[i][3]);
            stored(timing);
        }

        AiDialogData conversation({ AiResponseData { texts.question, texts.answer, {} } }, today(8));
        conversation.uuid = newUuidV4();
        conversation.changedDate = today(8);
        // The id is kept because the conversation's location carries it.
        const qint64 id = await(dataSource->saveObject(conversation));
        return { routine.uuid, id };
    }

    // The window's picture once the page has settled: its state holders have read what they show,
    // no delayed reaction is pending and two pictures a moment apart are the same.
    QImage settledPicture()
    {
        QImage last;
        QImage now;
        EXPECT_TRUE(testing_support::waitUntil(
            [&] {
                const QList<BlocBase *> holders = window->findChildren<BlocBase *>();
                if (!testing_support::settle({}, 0) ||
                    std::ranges::any_of(holders, [](const BlocBase *holder) { return holder->isBusy(); }))
                    return false;
                QTest::qWait(150);
                now = window->grab().toImage();
                // Puts the new picture into `last` and compares the previous one with it. On the
                // first pass `last` is a null image, so at least two grabs are needed before the
                // page counts as settled.
                return std::exchange(last, now) == now;
            },
            10000));
        return now;
    }

    // Shows `location` and answers the window's picture once the page has settled.
    QImage render(Application &app, const QString &location)
    {
        app.router()->go(location);
        const QImage picture = settledPicture();
        // Compares just the first segment, "/project" for "/project/<uuid>/1", which is enough to
        // notice that the router ended up on another page.
        EXPECT_EQ(app.router()->location().section(QLatin1Char('/'), 0, 1),
                  location.section(QLatin1Char('/'), 0, 1));
        return picture;
    }

    static void keep(const QImage &image, const QString &name)
    {
        // A screen with content has many colours; an empty page or a blank grab has few.
        std::set<QRgb> colours;
        // Looks at every third pixel in both directions, about a ninth of the picture, which is
        // plenty for counting colours.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 60u) << name.toStdString();
        // Writing into the resources happens just on request; a normal run leaves them alone.
        const QString folder = qEnvironmentVariableIsSet("QV_WRITE_ONBOARDING_PICTURES")
            ? qEnvironmentVariable("QV_WRITE_ONBOARDING_PICTURES")
            : QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("onboarding"));
        QDir().mkpath(folder);
        // The pages show them at most 800 wide.
        const QImage picture = image.scaledToWidth(800, Qt::SmoothTransformation);
        // For PNG, Qt takes this number as a matter of compression, not of loss: a low value gives
        // a smaller file with the same pixels.
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name), "PNG", 9)) << name.toStdString();
    }

    void renderAll(const QString &language, const Seed &texts)
    {
        // The language is set before the screens are built, so that their texts are created in it.
        Localization::setLocale(language);
        const Seeded seeded = seed(texts);
        // The hint over a first list would cover the picture.
        await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
        window->resize(1280, 800);
        // The window is the parent and so owns the root view; no delete is needed.
        auto *root = new RootView(window.get());
        window->layout()->addWidget(root);
        application = root->showApplication(ThemeMode::dark, false);
        window->show();
        Application &app = *application;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The location takes its argument as compact JSON, for example {"id":1}.
        const QString conversation =
            QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("id"), seeded.conversationId } })
                                  .toJson(QJsonDocument::Compact));
        for (const bool dark : { true, false }) {
            await(app.theme().setMode(dark ? ThemeMode::dark : ThemeMode::light));
            // Dark pictures have no mark and light ones do: "list_en.png" and "list_en_light.png".
            // With four screens and two themes, one language gives eight files.
            const QString ending = QLatin1Char('_') + language +
                (dark ? QString() : QStringLiteral("_light")) + QStringLiteral(".png");
            keep(render(app, QStringLiteral("/daily_plan")), QStringLiteral("list") + ending);
            keep(render(app, QStringLiteral("/project/") + seeded.routineUuid + QStringLiteral("/1")),
                 QStringLiteral("organize_anything") + ending);
            keep(render(app, QStringLiteral("/time_tracker")), QStringLiteral("time_tracker") + ending);
            keep(render(app, QStringLiteral("/ai_dialog/") + conversation),
                 QStringLiteral("ai_desktop") + ending);
        }
        // The locale is shared by the whole process, so it is put back for the tests that follow.
        Localization::setLocale(QStringLiteral("en"));
    }
};

TEST_F(OnboardingPicturesTest, TheEnglishPicturesShowTheFeaturesOfTheirPages)
{
    renderAll(QStringLiteral("en"), englishSeed);
}

// Each test gets a fixture of its own with its own data folder, so the English seed does not show
// up here.
TEST_F(OnboardingPicturesTest, TheRussianPicturesShowTheFeaturesOfTheirPages)
{
    renderAll(QStringLiteral("ru"), russianSeed);
}

} // namespace
