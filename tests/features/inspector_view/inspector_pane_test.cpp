/*
 * Exercises the inspector pane as a real widget: which sections and buttons an object gets, how
 * its chips, dates and time cards react to input, and how timer pages stack up inside it. The
 * usual path is to store objects with the inherited helpers, build a pane with `pane()`, act on
 * widgets found by object name, and wait until a bloc or a dialog has come to rest before reading
 * the result. A dialog's answer has to be armed before the action that raises the dialog. Two
 * tests host the pane in a ProjectScreen's inspector bar instead, and the last test checks helper
 * functions without a window.
 */
#include "core/common/qv_exception.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/task_card/d_text_action_button.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/inspector_view/presentation/inspector_view.h"
#include "features/inspector_view/presentation/inspector_view_helper.h"
#include "features/inspector_view/presentation/widgets/iv_timer_localization_helper.h"
#include "features/inspector_view/presentation/widgets/iv_timer_section.h"
#include "features/lists/common/d_item_action_bar.h"
#include "features/lists/common/desktop_date.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/linked_object_item.h"
#include "features/lists/common/row_palette.h"
#include "features/lists/project/project_bloc.h"
#include "features/lists/project/project_body.h"
#include "features/lists/project/project_screen.h"
#include "features/shared/timer/date_item.h"
#include "features/shared/timer/time_tracker_section_bloc.h"
#include "features/shared/timer/timer_page_stack.h"
#include "features/shared/timer/timing_strip.h"
#include "features/shared/timer/timings_edit_screen.h"
#include "features/timer/timings_view_screen.h"
#include "inspector_fixture.h"
#include "internal/object_list_wiring.h"
#include "support/widget_test_window.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <tuple>

namespace {

using testing_support::waitUntil;

// Expected texts are looked up by key, so the assertions hold whatever wording the translation
// gives that key.
QString tr(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// The pane over the test database in a shown window; edits, deletes and pickers are recorded.
class InspectorPaneTest : public InspectorTest
{
protected:
    // The window goes first because the callbacks from viewServices() capture this fixture and use
    // its services. An answer that a test leaves armed, as
    // EveryRefusedActivationShowsItsDialogOnce does, is dropped here so that it can't answer a
    // dialog of a later test. settle() then lets pending work run out while the base fixture still
    // stands.
    void TearDown() override
    {
        delete window;
        window = nullptr;
        MessageDialogTestSeam::clear();
        settle();
        InspectorTest::TearDown();
    }

    // Wires the pane to the fixture: changes go to the test database through real commands, and
    // the timings list is the real screen, while editing, deleting and aligned date picking stop
    // at a list entry.
    InspectorViewDependencies viewServices()
    {
        auto pickers = std::make_shared<DateTimePickers>();
        // Notes the date the picker was asked to open at and ends without calling the selection
        // callback, so a click on a date chip never changes the stored project.
        pickers->showAlignedDateTimeDialog = [this](QWidget *, std::optional<QDateTime> date,
                                                    DateTimePickers::OnAlignedSelected,
                                                    DateTimePickers::Wrapper) -> QCoro::Task<> {
            pickerDates.append(date);
            co_return;
        };
        auto datesRow = std::make_shared<DatesRowContext>();
        datesRow->pickers = pickers;
        // Evaluated whenever the dates row asks, not once here, so the row gets the commands and
        // settings that the fixture holds at that moment.
        datesRow->services = [this] {
            return DatesRowDependencies { inspectorServices().commands, settings };
        };
        // `changes` is the same notifier on which TimeCardsFollowTheRunningObject broadcasts by
        // hand.
        InspectorViewDependencies view {
            .commands = { .transactions = std::make_shared<DataTransactionRunner>(source),
                          .changes = changes },
            .timer = services,
            .datesRow = datesRow,
        };
        view.editObject = [this](QWidget *, QVObjectType, QString uuid) { edited.append(uuid); };
        view.deleteObject = [this](QWidget *, QVObjectType, QString uuid) { deleted.append(uuid); };
        // `timerNavigation` is read when the list is opened, so a test can put its pickers in at
        // any time before that click. `onClosed` is passed on because the time card depends on it
        // to read its totals again after the list is closed.
        view.openTimings = [this](QWidget *context, ObjectInfo info, bool isActive,
                                  std::function<void()> onClosed) {
            navigateToTimingsView(context, services, timerNavigation, isActive, info, std::move(onClosed));
        };
        return view;
    }
    // The inspector panels' content that a window carries: the pane of the project "Roses".
    std::function<QWidget *(DInspectorBarType, QWidget *)> rosesPane()
    {
        // The panel type is ignored: whichever panel asks gets a new pane for "Roses". Tests that
        // use this save that project before the bar is opened.
        return [this](DInspectorBarType, QWidget *bar) -> QWidget * {
            return new InspectorView(inspector(QStringLiteral("Roses"), InspectorType::project),
                                     viewServices(), bar);
        };
    }
    // The pane of the object in a shown window of its own.
    // In the theme of `theme` when given.
    InspectorView *pane(const QString &uuid, InspectorType type, QSize size = QSize(420, 900),
                        ThemeHolder *theme = nullptr)
    {
        // One such window lives at a time. A second call deletes the earlier one, so a pane
        // pointer from a previous call must not be used afterwards. On the first call the pointer
        // is null and the delete does nothing.
        delete window;
        window = new TestWindow(size);
        // The window carries the theme before the pane is built and added, so the pane is under
        // that theme from its first layout.
        if (theme)
            theme->carry(window->window());
        auto *result = new InspectorView(inspector(uuid, type), viewServices());
        window->add(result);
        // Lets the first load finish, so callers can look for sections and buttons straight away.
        settle();
        return result;
    }
    // Searches the whole tree below `pane` for a child with both this type and this object name,
    // and gives null when there is none. Tests use the null to show that a section or the action
    // bar is absent, but must be sure of the child before they dereference it.
    template<typename W = QWidget> static W *find(const QWidget *pane, const char *name)
    {
        return pane->findChild<W *>(QString::fromLatin1(name));
    }
    // The names of the action buttons shown, top to bottom.
    static QStringList buttons(const QWidget *pane)
    {
        // A disabled button gets "(off)" after its object name, so one list comparison covers
        // presence, order and state: a disabled copyButton reads "copyButton(off)". A pane without
        // a button area gives the empty list.
        QStringList names;
        if (const QWidget *area = find(pane, "inspectorButtons"))
            for (const DTextActionButton *button : area->findChildren<DTextActionButton *>())
                names.append(button->objectName() +
                             (button->isEnabled() ? QString() : QStringLiteral("(off)")));
        return names;
    }
    // Taps a chip as the user does and answers the dialog that may come; gives its message.
    QString tapAndAnswer(LinkedObjectItem *chip)
    {
        // Armed before the tap, because the answer is meant for the next dialog to open. Button 0
        // is the dialog's first one.
        MessageDialogTestSeam::answerNextWithButton(0);
        chip->tapArea()->activate();
        // The seam is disarmed once a dialog has used the answer. If the tap raises none, the wait
        // ends after 2000 ms, and clear() below takes the unused answer away so that a later
        // dialog doesn't meet it.
        testing_support::settle([] { return !MessageDialogTestSeam::isArmed(); }, 2000);
        const auto answered = MessageDialogTestSeam::lastAnswered();
        MessageDialogTestSeam::clear();
        return answered ? answered->message : QString();
    }

    // Owned by the fixture: created by pane(), deleted by the next pane() or by TearDown(), and
    // null in tests that build a ProjectScreen of their own.
    TestWindow *window = nullptr;
    QStringList edited;
    QStringList deleted;
    // One entry for each opening of the aligned picker, so an unchanged size after a click shows
    // that no picker was opened.
    QList<std::optional<QDateTime>> pickerDates;
    // What the timing editor of the timings list opens its pickers with.
    TimerNavigation timerNavigation;
};

// The stored objects differ in one respect after another: "Roses" has memo, dates, folder and
// context, "Plain" has none of them, "Stopped" is cancelled and "Shed" is archived. The uuids
// "vorn_box" and "priority" are not stored by the test and still have to give a visible pane.
TEST_F(InspectorPaneTest, ShowsTheEntriesAndButtonsOfEachCase)
{
    using Status = QVObjectStatus;
    folderObject(QStringLiteral("Garden"));
    folderObject(QStringLiteral("Shed"), std::nullopt, Status::archived);
    projectObject(QStringLiteral("Stopped"), QStringLiteral("Garden"), Status::cancelled);
    QVProject full = object<QVProject>(QStringLiteral("Roses"));
    full.parentUuid = QStringLiteral("Garden");
    full.memo = QStringLiteral("See https://example.org");
    full.startDate = at(4, 9);
    full.endDate = at(9, 18);
    context(QStringLiteral("Errands"));
    full.contextUuids = { QStringLiteral("Errands") };
    save(full);
    projectObject(QStringLiteral("Plain"));

    // What one pane must show. `buttons` uses the notation of the buttons() helper, and
    // `actionBar` tells whether a widget of that name exists at all.
    struct Case
    {
        QString uuid;
        InspectorType type;
        bool actionBar;
        QStringList sections;
        QStringList buttons;
    };
    // Sections are collected in the order of this list, so the comparison below proves which
    // sections exist, not how they are laid out.
    const QStringList all { QStringLiteral("memoSection"), QStringLiteral("datesSection"),
                            QStringLiteral("categorySection"), QStringLiteral("contextsSection") };
    // The category section stays even for "Plain", which has no folder. Being cancelled takes the
    // action bar and the complete and archive buttons away from a project, and the archived folder
    // offers deletion in place of a status change. The copy button is expected to be disabled
    // wherever it is listed.
    const Case cases[] = {
        { QStringLiteral("Roses"),
          InspectorType::project,
          true,
          all,
          { QStringLiteral("completeButton"), QStringLiteral("statusButton"), QStringLiteral("archiveButton"),
            QStringLiteral("copyButton(off)") } },
        { QStringLiteral("Plain"),
          InspectorType::project,
          true,
          { QStringLiteral("categorySection") },
          { QStringLiteral("completeButton"), QStringLiteral("statusButton"), QStringLiteral("archiveButton"),
            QStringLiteral("copyButton(off)") } },
        { QStringLiteral("vorn_box"), InspectorType::project, false, {}, {} },
        { QStringLiteral("Stopped"),
          InspectorType::project,
          false,
          { QStringLiteral("categorySection") },
          { QStringLiteral("statusButton"), QStringLiteral("copyButton(off)") } },
        { QStringLiteral("Shed"),
          InspectorType::folder,
          false,
          { QStringLiteral("categorySection") },
          { QStringLiteral("copyButton(off)"), QStringLiteral("deleteButton") } },
        { QStringLiteral("Errands"),
          InspectorType::context,
          true,
          {},
          { QStringLiteral("copyButton(off)") } },
        { QStringLiteral("priority"), InspectorType::context, true, {}, {} },
    };
    for (const Case &c : cases) {
        // Adds the uuid to a failure message, since the assertions of this loop are shared by the
        // seven cases.
        SCOPED_TRACE(c.uuid.toStdString());
        InspectorView *view = pane(c.uuid, c.type);
        ASSERT_TRUE(view->content()->isVisible());
        EXPECT_EQ(find(view, "actionBar") != nullptr, c.actionBar);
        QStringList sections;
        for (const QString &name : all)
            if (view->findChild<QWidget *>(name))
                sections.append(name);
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(buttons(view), c.buttons);
        // The fixture's helpers use the uuid as the title, which makes this comparison possible.
        // The two excluded uuids were not stored by this test, so no title is expected of them
        // here.
        if (c.uuid != QLatin1String("vorn_box") && c.uuid != QLatin1String("priority"))
            EXPECT_EQ(find<QLabel>(view, "title")->text(), c.uuid);
        // The pane's own time card is there in every case, also where sections and buttons are
        // empty.
        EXPECT_NE(view->ownTimerSection(), nullptr);
    }

    // The cancelled project offers its activation.
    InspectorView *stopped = pane(QStringLiteral("Stopped"), InspectorType::project);
    EXPECT_EQ(find<DTextActionButton>(stopped, "statusButton")->text(), tr("activate_project"));
    // The built-in context has the favourite switch only.
    InspectorView *priority = pane(QStringLiteral("priority"), InspectorType::context);
    auto *bar = find<DItemActionBar>(priority, "actionBar");
    EXPECT_EQ(bar->button(DItemActionBar::Button::edit), nullptr);
    EXPECT_EQ(bar->button(DItemActionBar::Button::remove), nullptr);
    EXPECT_NE(bar->favoriteSwitch(), nullptr);
    // "no_context" is no stored object: the pane is empty.
    EXPECT_FALSE(pane(QStringLiteral("no_context"), InspectorType::context)->content()->isVisible());
    // The selection is taken from a location. "/priority_context" loses its suffix and becomes
    // "priority", while "/no_context" keeps its whole name. "/project/abc" gives its last part,
    // and the plain list "/projects" selects nothing.
    EXPECT_EQ(InspectorView::selectionOf(QStringLiteral("/priority_context")), QStringLiteral("priority"));
    EXPECT_EQ(InspectorView::selectionOf(QStringLiteral("/no_context")), QStringLiteral("no_context"));
    EXPECT_EQ(InspectorView::selectionOf(QStringLiteral("/project/abc")), QStringLiteral("abc"));
    EXPECT_FALSE(InspectorView::selectionOf(QStringLiteral("/projects")));
    // The pane's share shrinks as the available width grows: 300 of 800 is more than a third, 500
    // of 2000 is a quarter.
    EXPECT_EQ(InspectorView::widthFor(800), 300);
    EXPECT_EQ(InspectorView::widthFor(2000), 500);
}

// Refusal takes two forms here. A cancelled project's chips and time-card buttons accept the tap
// in order to explain themselves in a dialog, whereas blocked dates, and the chips of an archived
// project, get no mouse events at all.
TEST_F(InspectorPaneTest, ChipsAndDatesOfACancelledOrArchivedObjectRefuse)
{
    using Status = QVObjectStatus;
    folderObject(QStringLiteral("Garden"));
    context(QStringLiteral("Errands"));
    // Stores projects that are alike in folder, end date and context and differ in status, so a
    // difference between their panes comes from the status. No start date is set, which is why the
    // start label reads as "no date" below.
    const auto dated = [this](const QString &uuid, Status status) {
        QVProject value = object<QVProject>(uuid);
        value.parentUuid = QStringLiteral("Garden");
        value.endDate = at(9, 18);
        value.contextUuids = { QStringLiteral("Errands") };
        value.objectStatus = status;
        save(value);
    };
    dated(QStringLiteral("Active"), Status::defaultStatus);
    dated(QStringLiteral("Stopped"), Status::cancelled);
    dated(QStringLiteral("Shelved"), Status::archived);

    // An active project's date chip opens the picker at its date.
    InspectorView *active = pane(QStringLiteral("Active"), InspectorType::project);
    auto *end = find<DesktopDate>(active, "endDate");
    QTest::mouseClick(end->chip(), Qt::LeftButton, {}, end->chip()->rect().center());
    // Comparing the whole list proves that one click opened one picker. The later check for size 1
    // builds on this entry.
    EXPECT_EQ(pickerDates, (QList<std::optional<QDateTime>> { at(9, 18) }));
    EXPECT_EQ(find<DesktopDate>(active, "startDate")->dateText(), tr("no_date_title"));
    // With this attribute Qt passes mouse events by the box and the children in it, so setting it
    // on the box blocks both date chips together.
    EXPECT_FALSE(find(active, "datesBox")->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A cancelled project: the chips explain, the dates ignore the click.
    InspectorView *stopped = pane(QStringLiteral("Stopped"), InspectorType::project);
    const QString refusal = tr("edit_cancelled_object_error");
    // The unnamed findChild takes the first chip found in the section, here the folder "Garden".
    // In the next line it is the context "Errands".
    EXPECT_EQ(tapAndAnswer(find(stopped, "categorySection")->findChild<LinkedObjectItem *>()), refusal);
    EXPECT_EQ(tapAndAnswer(find(stopped, "contextsSection")->findChild<LinkedObjectItem *>()), refusal);
    end = find<DesktopDate>(stopped, "endDate");
    QTest::mouseClick(window->window(), Qt::LeftButton, {},
                      end->chip()->mapTo(window->window(), end->chip()->rect().center()));
    EXPECT_EQ(pickerDates.size(), 1);
    EXPECT_TRUE(find(stopped, "datesBox")->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Both time-card buttons refuse as well, and nothing starts.
    MessageDialogTestSeam::answerNextWithButton(0);
    // An armed answer serves one dialog, so it is armed again before the second button is tapped.
    stopped->ownTimerSection()->tapTimerButton();
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message, refusal);
    MessageDialogTestSeam::answerNextWithButton(0);
    stopped->ownTimerSection()->tapViewButton();
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    settle();
    // No timing was stored, and the stack still holds nothing but the pane's first page, so
    // neither button did its work behind the dialog.
    EXPECT_TRUE(running().isEmpty());
    EXPECT_EQ(stopped->pages()->count(), 1);

    // An archived project's chips and dates ignore input.
    InspectorView *shelved = pane(QStringLiteral("Shelved"), InspectorType::project);
    // The chip itself carries the attribute here, so there is no tap to answer and no dialog to
    // wait for.
    EXPECT_TRUE(find(shelved, "categorySection")
                    ->findChild<LinkedObjectItem *>()
                    ->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(find(shelved, "datesBox")->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// "P" lies in the cancelled folder "B", so activating it is refused. The second round gives the
// same message for the same folder and must still raise a dialog, which works because each refusal
// is a new record in the bloc's state.
TEST_F(InspectorPaneTest, EveryRefusedActivationShowsItsDialogOnce)
{
    folderObject(QStringLiteral("B"), std::nullopt, QVObjectStatus::cancelled);
    projectObject(QStringLiteral("P"), QStringLiteral("B"), QVObjectStatus::cancelled);
    InspectorView *view = pane(QStringLiteral("P"), InspectorType::project);
    for (int i = 0; i < 2; ++i) {
        // Index 1 is chosen because index 0 is the button titled "go_to_category", as the last
        // check of the loop shows.
        MessageDialogTestSeam::answerNextWithButton(1);
        find<DTextActionButton>(view, "statusButton")->click();
        ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); })) << "refusal " << i;
        const auto answered = MessageDialogTestSeam::lastAnswered();
        // The message is built with the name of the folder that blocks the activation, here "B",
        // the parent of "P".
        EXPECT_EQ(answered->message,
                  translate(QStringLiteral("cancel_project_error"),
                            { { QStringLiteral("parent_name"), QStringLiteral("B") } }));
        EXPECT_EQ(answered->buttons.first().title, tr("go_to_category"));
    }
    // A new read re-renders the pane; the refusal is not shown again.
    MessageDialogTestSeam::answerNextWithButton(1);
    view->bloc()->add(IVRequestDataEvent {});
    idle(view->bloc());
    // An answer that is still armed proves that no dialog came to use it up. TearDown() clears it.
    EXPECT_TRUE(MessageDialogTestSeam::isArmed());
}

TEST_F(InspectorPaneTest, TimeCardsFollowTheRunningObject)
{
    folderObject(QStringLiteral("Garden"));
    const QVProject roses = projectObject(QStringLiteral("Roses"), QStringLiteral("Garden"));
    const QVTask prune = storedTask(task(QStringLiteral("Prune")), QStringLiteral("Roses"));
    // A timing stored without an end is a running one.
    timing(prune, at(5, 11));

    // A task of the project runs: the project's own card has no buttons, the task's card stops it.
    InspectorView *view = pane(QStringLiteral("Roses"), InspectorType::project);
    IVTimerSection *own = view->ownTimerSection();
    EXPECT_EQ(own->title(), tr("time_tracker_title") + QLatin1Char(':'));
    // While a task inside the project runs, starting and stopping belong to the task's card, so
    // the project's card offers neither button.
    EXPECT_FALSE(own->showsTimerButton());
    EXPECT_FALSE(own->showsViewButton());
    IVTimerSection *child = view->runningTimerSection();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->title(), tr("active_task_in_project"));
    EXPECT_EQ(find<QLabel>(child, "subtitle")->text(), QStringLiteral("Prune"));
    // The card's bloc loads on its own, so its button has the stop text only after the bloc
    // reports an active timing.
    ASSERT_TRUE(waitUntil([child] { return child->bloc()->state().isActive; }));
    EXPECT_EQ(child->timerButton()->text(), tr("stop_button_title"));
    // "Prune" has run since 11:00 and its time counts for the project too. The expected 01:00:00
    // puts the present at 12:00 on that day.
    EXPECT_TRUE(waitUntil([own] { return own->todayText() == QStringLiteral("01:00:00"); }))
        << own->todayText().toStdString();

    // A broadcast re-reads; the cards and their holders stay.
    TimeTrackerSectionBloc *ownBloc = own->bloc();
    changes->notify(DataChange(QVObjectType::project));
    idle(view->bloc());
    EXPECT_EQ(view->ownTimerSection(), own);
    EXPECT_EQ(view->ownTimerSection()->bloc(), ownBloc);
    EXPECT_EQ(view->runningTimerSection(), child);

    // Stopping it from the pane leaves the project's own card with its buttons again.
    child->tapTimerButton();
    // The child card goes after the stop has been stored and the pane has read its data again, so
    // this has to be waited for.
    ASSERT_TRUE(waitUntil([view] { return view->runningTimerSection() == nullptr; }));
    EXPECT_TRUE(running().isEmpty());
    EXPECT_TRUE(view->ownTimerSection()->showsTimerButton());
    EXPECT_EQ(view->ownTimerSection()->bloc(), ownBloc);

    // Start on a folder stops a task timed elsewhere.
    projectObject(QStringLiteral("Elsewhere"));
    timing(storedTask(task(QStringLiteral("Call")), QStringLiteral("Elsewhere")), at(5, 11, 30));
    // This call deletes the window with the "Roses" pane, so `view`, `own` and `child` must not be
    // used from here on.
    InspectorView *folder = pane(QStringLiteral("Garden"), InspectorType::folder);
    // "Call" runs in a project outside "Garden", so the folder's pane has no card for it.
    EXPECT_EQ(folder->runningTimerSection(), nullptr);
    // The tap waits until the card's bloc has finished its first load.
    ASSERT_TRUE(waitUntil([folder] { return !folder->ownTimerSection()->bloc()->isBusy(); }));
    folder->ownTimerSection()->tapTimerButton();
    // One running timing that belongs to "Garden" proves both halves at once: the timing of "Call"
    // has been stopped and the folder's own has been started.
    ASSERT_TRUE(waitUntil([this] {
        const QList<QVTiming> now = running();
        return now.size() == 1 && now.first().parentUuid == QStringLiteral("Garden");
    }));
    ASSERT_TRUE(waitUntil([folder] { return folder->ownTimerSection()->bloc()->state().isActive; }));
    EXPECT_EQ(folder->ownTimerSection()->timerButton()->text(), tr("stop_button_title"));
}

TEST_F(InspectorPaneTest, TheTimingsListOpensInsideThePane)
{
    const QVProject roses = projectObject(QStringLiteral("Roses"));
    InspectorView *view = pane(QStringLiteral("Roses"), InspectorType::project);
    IVTimerSection *own = view->ownTimerSection();
    ASSERT_TRUE(waitUntil([own] { return !own->bloc()->isBusy(); }));
    // Counted before the tap, so that the same count afterwards shows that the list opened as a
    // page of the pane and not as a window.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    own->tapViewButton();
    // The stack holds the pane's own content as its first page, so a count of 2 means that the
    // timings list lies on top.
    ASSERT_EQ(view->pages()->count(), 2);
    QWidget *page = view->pages()->top();
    EXPECT_EQ(page->objectName(), QStringLiteral("TimingsViewPage"));
    EXPECT_TRUE(view->isAncestorOf(page));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);

    // A timing stored meanwhile shows in the card once the page closes.
    timing(roses, at(5, 9), at(5, 10));
    // Read directly after storing, before events can run: the card still shows zero. Closing the
    // page makes it read again, and 9:00 to 10:00 then gives 01:00:00.
    EXPECT_EQ(own->todayText(), QStringLiteral("00:00:00"));
    QTest::mouseClick(find<QPushButton>(page, "backButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([view] { return view->pages()->count() == 1; }));
    // The popped page goes with the next turn of the application's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([own] { return own->todayText() == QStringLiteral("01:00:00"); }))
        << own->todayText().toStdString() << " " << own->bloc()->state().todayTimingTitle.toStdString() << " "
        << own->bloc()->state().allTimeTimingTitle.toStdString();
}

// From the pane's time card a timing of the project is added by hand and an existing one edited,
// each through the timing editor stacked in the pane.
TEST_F(InspectorPaneTest, TimingsAreAddedAndEditedFromThePane)
{
    const QVProject roses = projectObject(QStringLiteral("Roses"));
    timing(roses, at(5, 9), at(5, 10));
    // The picker below holds this by reference, so the test sets the next chosen date here before
    // it clicks the start item. While it is empty, the picker closes without a choice.
    std::optional<QDateTime> answer;
    timerNavigation.pickers = std::make_shared<DateTimePickers>();
    // The choice is reported without showing a dialog, so the test can go on to the save button
    // without answering anything.
    timerNavigation.pickers->showDateTimeDialog = [&answer](QWidget *, std::optional<QDateTime>,
                                                            DateTimePickers::OnSelected onSelected,
                                                            DateTimeDialogOptions) -> QCoro::Task<> {
        if (answer)
            onSelected(answer);
        co_return;
    };
    // Where a person clicks, once the new rows have been laid out.
    const auto click = [](const QWidget *widget) {
        // Starts at a position no laid-out widget is expected to have, so the first look doesn't
        // count as standing still. The widget must be visible and in the same place in two looks
        // about 30 ms apart, and qWait() lets layout events run in between.
        QPoint last(-1, -1);
        waitUntil([&] {
            const QPoint at = widget->mapTo(widget->window(), QPoint());
            const bool still = at == last && widget->isVisible();
            last = at;
            QTest::qWait(30);
            return still;
        });
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(widget->window(), widget->rect().center()));
    };
    InspectorView *view = pane(QStringLiteral("Roses"), InspectorType::project);
    IVTimerSection *own = view->ownTimerSection();
    ASSERT_TRUE(waitUntil([own] { return !own->bloc()->isBusy(); }));
    click(own->viewButton());
    ASSERT_EQ(view->pages()->count(), 2);
    auto *list = view->pages()->top()->findChild<TimingsViewScreen *>();
    ASSERT_NE(list, nullptr);
    // The list shows a strip for each timing, and one has been stored so far.
    ASSERT_TRUE(waitUntil([list] { return list->findChildren<TimingStrip *>().size() == 1; }));

    click(list->addButton());
    // The stack is now pane, list and editor. Saving takes the editor off again, which brings the
    // count back to 2.
    ASSERT_EQ(view->pages()->count(), 3);
    auto *editor = qobject_cast<TimingsEditScreen *>(view->pages()->top());
    ASSERT_NE(editor, nullptr);
    // Only the start is chosen. The end stays as the editor proposes it.
    answer = at(5, 11, 30);
    click(editor->startItem());
    click(editor->saveButton());
    ASSERT_TRUE(waitUntil([list] { return list->findChildren<TimingStrip *>().size() == 2; }));
    EXPECT_EQ(view->pages()->count(), 2);

    // The first timing is picked out by its length, one hour from 9:00 to 10:00. The new one is
    // half an hour long, so the order of the strips doesn't matter.
    TimingStrip *older = nullptr;
    for (TimingStrip *strip : list->findChildren<TimingStrip *>())
        if (strip->durationText() == QStringLiteral("01:00:00"))
            older = strip;
    ASSERT_NE(older, nullptr);
    click(older->findChild<QWidget *>(QStringLiteral("editButton")));
    // The earlier editor was taken off the stack by saving, so the pointer must be fetched again.
    // An existing timing can also be deleted from its editor.
    editor = qobject_cast<TimingsEditScreen *>(view->pages()->top());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->deleteButton()->isVisible());
    answer = at(5, 8, 30);
    click(editor->startItem());
    click(editor->saveButton());
    ASSERT_TRUE(waitUntil([list] {
        QStringList durations;
        for (TimingStrip *strip : list->findChildren<TimingStrip *>())
            durations.append(strip->durationText());
        // Sorted so that the order of the rows has no influence. The new timing runs from 11:30 to
        // the proposed end at 12:00, which is 00:30:00. The old one now starts at 8:30 instead of
        // 9:00 and still ends at 10:00, which is 01:30:00.
        durations.sort();
        return durations == QStringList { "00:30:00", "01:30:00" };
    }));
}

// Screenshots for people to look at: a project with dates, folder, contexts and a running task beside
// its list, and an archived folder, in both themes.
TEST_F(InspectorPaneTest, Screenshots)
{
    folderObject(QStringLiteral("Garden"));
    folderObject(QStringLiteral("Shed"), QStringLiteral("Garden"), QVObjectStatus::archived);
    context(QStringLiteral("Errands"));
    context(QStringLiteral("Outdoors"));
    QVProject roses = object<QVProject>(QStringLiteral("Roses"));
    roses.title = QStringLiteral("Rose bed renewal");
    roses.memo = QStringLiteral("Order from https://example.org before the frost.");
    roses.parentUuid = QStringLiteral("Garden");
    roses.startDate = at(4, 9);
    roses.endDate = at(12, 18);
    roses.contextUuids = { QStringLiteral("Errands"), QStringLiteral("Outdoors"), QStringLiteral("aqua") };
    roses.isFavorite = true;
    save(roses);
    QVTask prune = task(QStringLiteral("Prune"));
    prune.title = QStringLiteral("Prune the old stems");
    // The stored form replaces the local one, because the running timing below is created from it.
    prune = storedTask(prune, QStringLiteral("Roses"));
    QVTask seeds = task(QStringLiteral("Seeds"), std::nullopt, at(6, 10));
    seeds.title = QStringLiteral("Buy seeds");
    storedTask(seeds, QStringLiteral("Roses"));
    timing(roses, at(5, 8), at(5, 9));
    timing(prune, at(5, 11, 20));

    const QString folder = testing_support::screenshotFolder();
    // Declared outside the loop so that it outlives the screen of each round.
    ThemeHolder holder;
    for (const bool dark : { false, true }) {
        holder.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        {
            ProjectScreen screen(QStringLiteral("Roses"), QStringLiteral("1"),
                                 ObjectListWiring::dependencies());
            // The screen takes its inspector content from this environment, so it is set before
            // the screen is shown and before the inspector button is clicked.
            WidgetEnvironment::carry(&screen, { .inspectorContent = rosesPane() });
            holder.carry(&screen);
            screen.resize(1280, 820);
            screen.show();
            ASSERT_TRUE(waitUntil([&] { return !screen.bloc()->isBusy(); }));
            settle();
            ASSERT_NE(screen.body()->inspectorButton(), nullptr);
            screen.body()->inspectorButton()->click();
            ASSERT_NE(screen.body()->inspectorBar(), nullptr);
            auto *view = qobject_cast<InspectorView *>(screen.body()->inspectorBar()->content());
            ASSERT_NE(view, nullptr);
            // The picture is meant to include the card of the running "Prune", which appears after
            // the pane's own load.
            ASSERT_TRUE(waitUntil([view] { return view->runningTimerSection() != nullptr; }));
            // Leaves the opening bar time to reach its final width, which is checked next and seen
            // in the picture.
            QTest::qWait(700);
            EXPECT_EQ(screen.body()->inspectorBar()->width(), 328);
            EXPECT_TRUE(screen.grab().save(folder + QStringLiteral("/inspector_project_%1.png").arg(theme)));
            // The same button closes the bar. The screen's bloc then has to be idle before the
            // scope ends and destroys the screen.
            screen.body()->inspectorButton()->click();
            settle();
            ASSERT_TRUE(waitUntil([&] { return !screen.bloc()->isBusy(); }));
        }
        settle();
        InspectorView *shed = pane(QStringLiteral("Shed"), InspectorType::folder, QSize(360, 760), &holder);
        QTest::qWait(300);
        EXPECT_TRUE(
            shed->grab().save(folder + QStringLiteral("/inspector_archived_folder_%1.png").arg(theme)));
    }
    // The application palette back to the default theme's.
    holder.setTheme(AppThemes::dark());
}

// In the pane of a themed window: the date labels take the theme's chip text colour, and every
// chip's pill stands out from the pane around it.
TEST_F(InspectorPaneTest, LabelsFollowTheThemeAndChipsStandOutFromThePane)
{
    folderObject(QStringLiteral("Garden"));
    context(QStringLiteral("Errands"));
    QVProject roses = object<QVProject>(QStringLiteral("Roses"));
    roses.parentUuid = QStringLiteral("Garden");
    roses.startDate = at(4, 9);
    roses.endDate = at(12, 18);
    roses.contextUuids = { QStringLiteral("Errands") };
    save(roses);
    // Adds up the differences of the three colour channels: 0 for equal colours, 765 between black
    // and white. Alpha is left out.
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    ThemeHolder holder;
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        holder.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        ProjectScreen screen(QStringLiteral("Roses"), QStringLiteral("1"), ObjectListWiring::dependencies());
        WidgetEnvironment::carry(&screen, { .inspectorContent = rosesPane() });
        holder.carry(&screen);
        screen.resize(1280, 820);
        screen.show();
        ASSERT_TRUE(waitUntil([&] { return !screen.bloc()->isBusy(); }));
        settle();
        screen.body()->inspectorButton()->click();
        ASSERT_NE(screen.body()->inspectorBar(), nullptr);
        QWidget *bar = screen.body()->inspectorBar();
        QTest::qWait(700);
        settle();
        // Taken once, after the bar has opened, and read below with widget coordinates. These
        // match the image's pixels at a device pixel ratio of 1.
        const QImage shown = screen.grab().toImage();

        const QList<DesktopDate *> dates = bar->findChildren<DesktopDate *>();
        // One for the start and one for the end date.
        ASSERT_EQ(dates.size(), 2);
        QList<QWidget *> pills;
        for (DesktopDate *date : dates) {
            // WindowText is the palette role with which a QLabel draws its text, so this is the
            // colour a user sees.
            const QColor label = date->findChild<QLabel *>()->palette().color(QPalette::WindowText);
            EXPECT_EQ(label, RowPalette::chipText(dark)) << label.name().toStdString();
            pills.append(date->chip());
        }
        for (LinkedObjectItem *chip : bar->findChildren<LinkedObjectItem *>())
            pills.append(chip);
        ASSERT_GE(pills.size(), 4); // two dates, the folder and the context
        for (QWidget *pill : pills) {
            // Two samples at half height, 3 pixels to either side of the pill's left edge, so
            // rounded corners play no part.
            const QPoint inside = pill->mapTo(&screen, QPoint(3, pill->height() / 2));
            const QPoint outside = pill->mapTo(&screen, QPoint(-3, pill->height() / 2));
            // The limit applies to the summed channels: a difference of 7 in each gives 21 and
            // passes, a difference of 6 gives 18 and fails.
            EXPECT_GE(distance(shown.pixel(inside), shown.pixel(outside)), 20)
                << QColor(shown.pixel(inside)).name().toStdString() << " on "
                << QColor(shown.pixel(outside)).name().toStdString();
        }
        screen.body()->inspectorButton()->click();
        settle();
        ASSERT_TRUE(waitUntil([&] { return !screen.bloc()->isBusy(); }));
    }
    settle();
    // Setting a theme also changes the application's palette, which outlasts this test, so the
    // dark theme is put back.
    holder.setTheme(AppThemes::dark());
}

TEST(IvTimerLocalizationHelperTest, CaptionsByPair)
{
    using T = QVObjectType;
    const IvTimerLocalizationHelper helper;
    // Each row reads as running type, inspected type, caption key. The last pair has no caption of
    // its own and falls back to the general title.
    const std::tuple<T, T, const char *> table[] = {
        { T::task, T::project, "active_task_in_project" },
        { T::task, T::folder, "active_task_in_category" },
        { T::task, T::context, "active_task_in_context" },
        { T::project, T::folder, "active_project_in_category" },
        { T::project, T::context, "active_project_in_context" },
        { T::context, T::context, "active_subcontext_in_context" },
        { T::folder, T::folder, "active_subcategory_in_category" },
        { T::folder, T::project, "time_tracker_title" },
    };
    for (const auto &[running, inspected, key] : table)
        EXPECT_EQ(helper.getActiveObjectTitle(running, inspected), tr(key)) << key;
    // Some uuids name objects that can't be changed: "color" refuses editing, and "priority3" and
    // "aqua" refuse deletion, whereas an ordinary uuid such as "Errands" may be deleted.
    EXPECT_FALSE(InspectorViewHelper::canEditObject(QStringLiteral("color")));
    EXPECT_FALSE(InspectorViewHelper::canDeleteObject(QStringLiteral("priority3")));
    EXPECT_FALSE(InspectorViewHelper::canDeleteObject(QStringLiteral("aqua")));
    EXPECT_TRUE(InspectorViewHelper::canDeleteObject(QStringLiteral("Errands")));
    EXPECT_EQ(InspectorViewHelper::getObjectStatusActionTitle(false, T::folder), tr("cancel_category"));
    // A context has no status to change, so asking for its action title throws instead of giving a
    // text.
    EXPECT_THROW(InspectorViewHelper::getObjectStatusActionTitle(false, T::context), QVException);
}

} // namespace
