/*
 * Drives the resources tab of the task editor through clicks on its buttons, thumbnails, rows and
 * menu, while lambdas answer in place of the pickers and the recorder. A test sets up the model,
 * the files on disk and the next answers, then calls makeTab, which builds the services and links
 * the tab's signals to one list of strings, `events`. Comparing that list checks both what the tab
 * sent and in which order. The tab answers asynchronously, so the tests poll with waitUntil before
 * they compare. The storage is a real LocalFileStorage over a temporary folder, and storeChecked
 * has to succeed before a click can count on knowing what is stored.
 */
#include "core/data/file_storage/local_file_storage.h"
#include "core/presentation/widgets/add_resource_button.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/edit/task/audio_note_edit_list_item.h"
#include "features/edit/task/task_resources_tab_view.h"
#include "features/shared/edit/file_edit_list_item.h"
#include "features/shared/edit/scroll_tab_view.h"
#include "task_editor_views_fixture.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>

using namespace task_editor_views;
using testing_support::waitUntil;
using Kind = TaskResourcesTabView::Kind;

namespace {

// The path stays empty unless a test passes one; the thumbnails need it, as their picture is read
// from disk, while the picker and recorder tests get by with a name.
PlatformFileData fileNamed(const QString &name, qint64 size = 10, std::optional<QString> path = std::nullopt)
{
    PlatformFileData file;
    file.fileName = name;
    file.fileSize = size;
    file.path = path;
    return file;
}

// Null both when no route is open and when the top route holds no menu. That lets a test poll it
// until a menu appears, and also use it to show that none was opened.
ContextMenuView *openMenu(QWidget *window)
{
    OverlayRoute *route = RootNavigator::of(window)->topRoute();
    return route ? route->findChild<ContextMenuView *>() : nullptr;
}

// The close button of a thumbnail.
TapArea *removeButtonOf(QWidget *thumbnail)
{
    // The thumbnail's own tap area is among its children too, so it is passed over, as are areas
    // without a tap action. The cast is unchecked: the argument must be a PlatformImage.
    for (TapArea *area : thumbnail->findChildren<TapArea *>())
        if (area != static_cast<PlatformImage *>(thumbnail)->tapArea() && area->hasTapAction())
            return area;
    return nullptr;
}

// `folder` is declared before `window` and is therefore destroyed after it, so the files outlive
// the widgets that show them. Calls of makeTab leave `tab` pointing at the newest tab, and
// storeChecked needs it to be set.
class TaskResourcesTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Localization::setLocale(QStringLiteral("en"));
        // The seam is static and shared by the whole test program. Clearing it before and after
        // keeps an answer armed in one test from reaching a dialog of the next.
        MessageDialogTestSeam::clear();
        // QFile creates no folders, so storeFile could not open its file without this one.
        QDir().mkpath(folder.filePath(QStringLiteral("storage")));
    }
    void TearDown() override { MessageDialogTestSeam::clear(); }

    void storeFile(const QString &name)
    {
        QFile file(folder.filePath(QStringLiteral("storage/") + name));
        // A failed ASSERT_TRUE leaves this helper only. The calling test goes on with the failure
        // recorded, and any later check that relies on the file then fails as well.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // A picture file on disk for the thumbnails.
    QString picture(const QString &name, QColor color)
    {
        // 160 by 120 is deliberately not square, so the 100 by 100 thumbnail checked later cannot
        // simply be the size of the picture. The ending of `name` selects the format it is saved
        // in.
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(color);
        QPainter painter(&image);
        painter.fillRect(QRect(20, 20, 60, 60), Qt::white);
        const QString path = folder.filePath(name);
        // EXPECT_TRUE, because ASSERT_TRUE returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The lambdas below capture the fixture and read the next answer at the moment they are
    // called. A test can therefore change the answer between two clicks on the same tab.
    TaskResourcesTabView *makeTab(TaskResourcesModel model = {})
    {
        TaskResourcesDependencies services;
        services.storage = std::make_shared<LocalFileStorage>(folder.path());
        services.pickFiles = [this](QWidget *, PickerFileType type) -> QCoro::Task<QList<PlatformFileData>> {
            pickerTypes.append(type);
            // The answer goes in as a parameter because a coroutine keeps its parameters in its
            // own frame. A capture would live in the lambda object, a temporary that is gone once
            // this statement ends, although the task may still be running.
            return [](QList<PlatformFileData> files) -> QCoro::Task<QList<PlatformFileData>> {
                co_return files;
            }(nextPicked);
        };
        services.recordAudio = [this](QWidget *) -> QCoro::Task<std::optional<PlatformFileData>> {
            // Counted before the answer is given, so a cancelled recording leaves a trace here
            // although it adds nothing to `events`.
            ++recordings;
            return [](std::optional<PlatformFileData> file) -> QCoro::Task<std::optional<PlatformFileData>> {
                co_return file;
            }(nextRecording);
        };
        services.pickStored =
            [this](QWidget *, ResourceListType type) -> QCoro::Task<std::optional<StoredAttachmentsChange>> {
            storedTypes.append(type);
            return
                [](std::optional<StoredAttachmentsChange> change)
                    -> QCoro::Task<std::optional<StoredAttachmentsChange>> { co_return change; }(nextStored);
        };
        tab = window.add(new TaskResourcesTabView(std::move(model), services));
        // `tab` is also the context object of the connections, so they end with the tab.
        QObject::connect(tab, &TaskResourcesTabView::attachImages, tab,
                         [this](const QList<PlatformFileData> &files) {
                             QStringList names;
                             for (const PlatformFileData &file : files)
                                 names.append(file.fileName);
                             events.append(QStringLiteral("images ") + names.join(QLatin1Char(',')));
                         });
        QObject::connect(tab, &TaskResourcesTabView::attachFiles, tab,
                         [this](const QList<PlatformFileData> &files) {
                             events.append(QStringLiteral("files %1").arg(files.size()));
                         });
        QObject::connect(tab, &TaskResourcesTabView::attachAudioNote, tab,
                         [this](const PlatformFileData &file) {
                             events.append(QStringLiteral("audio ") + file.fileName);
                         });
        QObject::connect(
            tab, &TaskResourcesTabView::changeAttachedImages, tab,
            [this](const QList<ResourceFileContainer> &attached,
                   const QList<ResourceFileContainer> &detached) {
                // Only the counts are noted: two attached and one detached give "stored images +2
                // -1".
                events.append(
                    QStringLiteral("stored images +%1 -%2").arg(attached.size()).arg(detached.size()));
            });
        QObject::connect(tab, &TaskResourcesTabView::detachImage, tab,
                         [this](int index) { events.append(QStringLiteral("detach image %1").arg(index)); });
        QObject::connect(tab, &TaskResourcesTabView::detachAudioNote, tab,
                         [this](int index) { events.append(QStringLiteral("detach audio %1").arg(index)); });
        return tab;
    }

    bool storeChecked()
    {
        // storeHas gives an optional that stays empty until the kind has been looked up. The test
        // here is for an answer at all, so a kind with nothing stored counts as checked just like
        // one with files.
        return waitUntil([&] {
            for (Kind kind : { Kind::file, Kind::audio, Kind::image, Kind::video })
                if (!tab->storeHas(kind))
                    return false;
            return true;
        });
    }

    testing_support::TempFolder folder;
    TestWindow window { QSize(760, 900) };
    // Answers for the next calls of the services. An empty list or optional stands for a cancelled
    // dialog. They are copied and not used up, so the same answer is given again until a test
    // changes it.
    QList<PlatformFileData> nextPicked;
    std::optional<PlatformFileData> nextRecording;
    std::optional<StoredAttachmentsChange> nextStored;
    // What the tab asked the services for, in the order of the calls.
    QList<PickerFileType> pickerTypes;
    QList<ResourceListType> storedTypes;
    int recordings = 0;
    TaskResourcesTabView *tab = nullptr;
    QStringList events;
};

TEST_F(TaskResourcesTabTest, AnEmptyStoreRunsTheDeviceActionAtOnce)
{
    makeTab();
    ASSERT_TRUE(storeChecked());
    // Nothing attached: the description and the four buttons only.
    EXPECT_EQ(tab->shownViews().size(), 2);

    nextPicked = { fileNamed(QStringLiteral("a.png")), fileNamed(QStringLiteral("b.png")) };
    click(tab->addButton(Kind::image));
    // The picker is a coroutine, so its result may arrive after click has returned.
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(pickerTypes, QList<PickerFileType> { PickerFileType::image });
    EXPECT_EQ(events, QStringList { QStringLiteral("images a.png,b.png") });
    EXPECT_FALSE(openMenu(window.window()));

    // A cancelled picker sends nothing; the audio button records; a cancelled recording sends nothing.
    nextPicked.clear();
    click(tab->addButton(Kind::file));
    nextRecording = fileNamed(QStringLiteral("note.wav"));
    click(tab->addButton(Kind::audio));
    nextRecording.reset();
    click(tab->addButton(Kind::audio));
    // The second recording is cancelled and sends no event, so the wait goes by the number of
    // calls. The comparison of `events` below then shows that just the first one was sent.
    ASSERT_TRUE(waitUntil([&] { return recordings == 2; }));
    EXPECT_EQ(pickerTypes, (QList<PickerFileType> { PickerFileType::image, PickerFileType::any }));
    EXPECT_EQ(events,
              (QStringList { QStringLiteral("images a.png,b.png"), QStringLiteral("audio note.wav") }));
}

TEST_F(TaskResourcesTabTest, AStoredImageOffersTheTwoEntryMenu)
{
    // Stored before the tab is made, so that its look into the storage finds the file.
    storeFile(QStringLiteral("holiday.jpg"));
    makeTab();
    ASSERT_TRUE(storeChecked());
    // Compared with true and false rather than tested directly: video must have been answered with
    // no, which differs from not having been answered.
    EXPECT_EQ(tab->storeHas(Kind::image), true);
    EXPECT_EQ(tab->storeHas(Kind::video), false);

    click(tab->addButton(Kind::image));
    ContextMenuView *menu = nullptr;
    // The assignment inside the condition keeps the menu that ended the wait for the checks below.
    ASSERT_TRUE(waitUntil([&] { return (menu = openMenu(window.window())); }));
    ASSERT_EQ(menu->entries().size(), 2);
    EXPECT_EQ(menu->entries()[0].title, tr("take_from_device_storage"));
    EXPECT_EQ(menu->entries()[1].title, tr("take_from_cloud_storage"));
    // Set after the menu is open but before the entry is clicked, since pickStored reads it when
    // called.
    nextStored = StoredAttachmentsChange { { ResourceFileContainer {}, ResourceFileContainer {} },
                                           { ResourceFileContainer {} } };
    // Entry 1 is the cloud entry. A click there has to go to pickStored, and the empty
    // `pickerTypes` below shows that the device picker was left alone.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(storedTypes, QList<ResourceListType> { ResourceListType::image });
    EXPECT_EQ(events, QStringList { QStringLiteral("stored images +2 -1") });
    EXPECT_TRUE(pickerTypes.isEmpty());

    // The video button still goes straight to the device.
    click(tab->addButton(Kind::video));
    ASSERT_TRUE(waitUntil([&] { return pickerTypes.size() == 1; }));
    EXPECT_EQ(pickerTypes.first(), PickerFileType::video);
}

TEST_F(TaskResourcesTabTest, ListsKeepTheirOrderAndDetachingAsksOnce)
{
    TaskResourcesModel model;
    model.files = { FileDisplayData { QStringLiteral("report.pdf"), 2048 } };
    model.images = { fileNamed(QStringLiteral("1.png"), 10, picture(QStringLiteral("1.png"), Qt::red)),
                     fileNamed(QStringLiteral("2.png"), 10, picture(QStringLiteral("2.png"), Qt::darkGreen)),
                     fileNamed(QStringLiteral("3.png"), 10, picture(QStringLiteral("3.png"), Qt::blue)) };
    // 3725 seconds are 1 × 3600 + 2 × 60 + 5, shown as 01:02:05.
    model.audioNotes = { AudioNoteDisplayData { QStringLiteral("memo.m4a"), 3725 } };
    makeTab(model);
    const QList<QWidget *> views = tab->shownViews();
    // The description and the buttons come first, then one block for each list that has entries.
    // Videos are empty here and take no place, which makes 2 + 3 = 5.
    ASSERT_EQ(views.size(), 5);
    EXPECT_EQ(views[2], tab->listBlock(Kind::audio));
    EXPECT_EQ(views[3], tab->listBlock(Kind::image));
    EXPECT_EQ(views[4], tab->listBlock(Kind::file));
    auto *note = qobject_cast<AudioNoteEditListItem *>(tab->rows(Kind::audio).value(0));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->nameText(), QStringLiteral("memo.m4a"));
    EXPECT_EQ(note->sizeText(), QStringLiteral("01:02:05"));
    ASSERT_EQ(tab->rows(Kind::image).size(), 3);
    EXPECT_EQ(tab->rows(Kind::image)[0]->size(), QSize(100, 100));

    // The second image: "cancel_title" sends nothing, "yes" sends its index once.
    TapArea *remove = removeButtonOf(tab->rows(Kind::image)[1]);
    ASSERT_TRUE(remove);
    // The number is the index of the button: 1 is "cancel_title" and 0 is "yes". The answer must
    // be armed before the click that opens the dialog; once isArmed is false again, a dialog has
    // taken it.
    MessageDialogTestSeam::answerNextWithButton(1);
    click(remove);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    const auto asked = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, tr("delete_file_title"));
    EXPECT_EQ(asked->message, tr("unlink_file_confirmation"));
    ASSERT_EQ(asked->buttons.size(), 2);
    EXPECT_EQ(asked->buttons[0].title, tr("yes"));
    EXPECT_EQ(asked->buttons[1].title, tr("cancel_title"));
    MessageDialogTestSeam::answerNextWithButton(0);
    click(remove);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(note->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    // Three dialogs were answered but two events came: the cancelled one left nothing. The indices
    // count within their own list, so the second image is 1 and the first audio note is 0.
    EXPECT_EQ(events, (QStringList { QStringLiteral("detach image 1"), QStringLiteral("detach audio 0") }));

    // A video added later still shows between the images and the files.
    // (A name without a video extension: a real frame would start the system's media stack.)
    model.videos = { fileNamed(QStringLiteral("clip")) };
    tab->setModel(model);
    // The files had place 4 before; the video block takes it and moves them to 5.
    EXPECT_EQ(tab->shownViews().value(4), tab->listBlock(Kind::video));
    EXPECT_EQ(tab->shownViews().value(5), tab->listBlock(Kind::file));
    // Waits for the pictures, so that the screenshot does not catch thumbnails that are still
    // loading.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *row : tab->rows(Kind::image))
            if (static_cast<PlatformImage *>(row)->isLoading())
                return false;
        return true;
    }));
    shoot(tab, QStringLiteral("task_editor_files_tab.png"));
}

TEST_F(TaskResourcesTabTest, AHiddenTabBuildsItsRowsOnlyWhenShownAndThenAllInOrder)
{
    TaskResourcesModel model;
    for (int i = 0; i < 60; ++i)
        model.files.append(FileDisplayData { QStringLiteral("file %1.pdf").arg(i), 1000 });
    {
        TaskResourcesTabView hidden(model, {});
        // Gives rows that were put off to the event loop a chance to appear, so the empty result
        // below means more than that nothing has run yet.
        QCoreApplication::processEvents();
        EXPECT_TRUE(hidden.findChildren<FileEditListItem *>().isEmpty());
        // Its list still takes its place; the rows follow when the tab is shown.
        EXPECT_EQ(hidden.shownViews().value(2), hidden.listBlock(Kind::file));
    }

    makeTab(model);
    // A screenful at once, the rest in later passes of the event loop.
    EXPECT_GE(tab->findChildren<FileEditListItem *>().size(), 24);
    // A sanitised build on a loaded machine takes a few seconds over the 36 rows left.
    ASSERT_TRUE(waitUntil([&] { return tab->findChildren<FileEditListItem *>().size() == 60; }, 30000));
    const QList<QWidget *> rows = tab->rows(Kind::file);
    ASSERT_EQ(rows.size(), 60);
    // Both ends of the list, and rows 23 and 24 on either side of the border between the first 24
    // rows and those added later, where a mix-up in the order would show.
    for (int i : { 0, 23, 24, 59 })
        EXPECT_EQ(static_cast<FileEditListItem *>(rows[i])->nameText(), QStringLiteral("file %1.pdf").arg(i));
}

} // namespace
