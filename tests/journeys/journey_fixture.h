#pragma once

// The program as a person meets it: the main window that the program makes, with the application
// library's real start-up inside, over a home and data folder of the test's own. Everything is
// done through the window (mouse at a point, keys to the focused widget, Qt's own file dialog with
// a typed path); the stored rows are read from the program's database after each step.
#include "core/data/datasource/data_source.h"
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "internal/app/application.h"
#include "internal/app_info.h"
#include "internal/deep_links/deep_link_server.h"
#include "internal/service_locator.h"
#include "internal/single_instance_server.h"
#include "runner/view_host_window.h"
#include "support/hand_over_port.h"
#include "support/test_support.h"
#include "support/window_input.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

class JourneyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quorvel 2"));
        FileDialogs::setNativeDialogsAllowed(false);
        testHandOverPort();
    }

    void SetUp() override
    {
        // Every file of the program stays in the test's folder: home, data, settings, the instance
        // lock and the link socket.
        home = folder.filePath(QStringLiteral("home"));
        const QString runtime = folder.filePath(QStringLiteral("run"));
        for (const QString &path : { home, runtime })
            QDir().mkpath(path);
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", QDir(home).filePath(QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_CACHE_HOME", QDir(home).filePath(QStringLiteral(".cache")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        qputenv("QV_INSTANCE_LOCK_FILE", QDir(runtime).filePath(QStringLiteral("quorvel2.lock")).toUtf8());
        holdersBefore = BlocBase::liveCount();
    }

    void TearDown() override
    {
        if (window)
            quit();
    }

    // Starts the program's window, as the program does, and waits until the application shows.
    void start()
    {
        hintClosed = false;
        ServiceLocator::instance().reset();
        AppInfo::reset();
        DeviceInfo::reset();
        EngineProject project;
        project.dataFolder = QDir(QStringLiteral(QV_BUILD_DIR)).filePath(QStringLiteral("data"));
        window = std::make_unique<ViewHostWindow>(std::move(project));
        ASSERT_TRUE(window->create(QStringLiteral("Quorvel 2"), QPoint(0, 0), QSize(1280, 860)));
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(testing_support::waitUntil(
            [this] { return application() != nullptr && application()->isVisible(); }, 30000));
        testing_support::settle();
    }

    // Closes the window as its close button does, then ends what the process would have ended.
    void quit()
    {
        window->close();
        testing_support::waitUntil([this] { return !window->isVisible(); }, 10000);
        EXPECT_FALSE(window->isVisible());
        window.reset();
        // The process would end here; the state holders end once their running reads have. (The
        // holders asked to go outside any event loop are deleted here, as no loop returns to.)
        EXPECT_TRUE(testing_support::waitUntil(
            [this] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return BlocBase::liveCount() <= holdersBefore;
            },
            10000));
        if (ServiceLocator::instance().isRegistered<DataSource>())
            testing_support::await(locate<DataSource>()->close());
        qDeleteAll(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>());
        qDeleteAll(QCoreApplication::instance()->findChildren<DeepLinkServer *>());
        ServiceLocator::instance().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A key pressed while the window is in front. The window system keeps the focus on the window
    // a person works in; the offscreen platform drops it whenever a window of the program hides.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = inFront();
        window_input::key(target, key, modifiers);
    }

    void type(const QString &text) { window_input::type(inFront(), text); }

    // The window that takes the keys now: a modal dialog in front of the main window, or the main
    // window, made the active window as the window system would.
    QWidget *inFront()
    {
        QWidget *target =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window.get();
        if (!target->isActiveWindow()) {
            target->activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(target);
        }
        return target;
    }

    // The visible widget that shows `text` (its text, title, tool tip or accessible name) inside
    // the window's area; the last one in creation order, which is the one in front.
    QWidget *shown(const QString &text) const
    {
        QWidget *found = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QWidget *widget : top->findChildren<QWidget *>()) {
                if (!widget->isVisible() || !inFrontAt(widget))
                    continue;
                if (textsOf(widget).contains(text))
                    found = widget;
            }
        }
        return found;
    }

    // What a widget shows or is called: its text, title, tool tip, accessible name, placeholder or
    // object name.
    static QStringList textsOf(QWidget *widget)
    {
        QStringList texts;
        if (auto *label = dynamic_cast<ShrinkingLabel *>(widget))
            texts.append(label->text());
        for (const char *property :
             { "text", "title", "toolTip", "accessibleName", "placeholderText", "objectName" })
            texts.append(widget->property(property).toString());
        texts.removeAll(QString());
        return texts;
    }

    // Whether a click at `widget`'s centre reaches it (or what it holds, or what holds it): inside
    // its window and not covered by anything else.
    static bool inFrontAt(QWidget *widget)
    {
        QWidget *top = widget->window();
        const QPoint centre = window_input::pointInWindow(widget);
        if (!top->rect().contains(centre))
            return false;
        QWidget *hit = top->childAt(centre);
        return hit && (hit == widget || widget->isAncestorOf(hit) || hit->isAncestorOf(widget));
    }

    // Waits until the keyboard focus is in the field that shows `text` (its placeholder, say), as a
    // person waits for the caret before typing.
    bool waitForFocusIn(const QString &text, int timeoutMs = 5000)
    {
        const bool focused = testing_support::waitUntil(
            [&] {
                for (QWidget *w = inFront()->focusWidget(); w; w = w->parentWidget()) {
                    for (const char *property : { "text", "placeholderText", "accessibleName", "toolTip" })
                        if (w->property(property).toString() == text)
                            return true;
                }
                return false;
            },
            timeoutMs);
        if (!focused)
            dump(QStringLiteral("focus"));
        return focused;
    }

    // Waits until what shows `text` is in front. A one-time hint over the list that covers it is
    // closed on the way, as a person closes it to reach what lies under it.
    QWidget *waitShown(const QString &text, int timeoutMs = 10000) const
    {
        const QString hintClose = QStringLiteral("tooltipClose");
        QWidget *found = nullptr;
        const bool shownInTime = testing_support::waitUntil(
            [&] {
                if ((found = shown(text)) != nullptr)
                    return true;
                if (text != hintClose)
                    if (QWidget *close = shown(hintClose))
                        window_input::click(close);
                return false;
            },
            timeoutMs);
        if (!shownInTime)
            const_cast<JourneyTest *>(this)->dump(QStringLiteral("missing"));
        return found;
    }

    // Waits until `widget` has stopped moving (a sliding card, say), as a person waits before
    // aiming at it.
    static void waitStill(QWidget *widget)
    {
        QPointer<QWidget> watched(widget);
        QPoint last(-100000, -100000);
        QElapsedTimer since;
        since.start();
        testing_support::waitUntil(
            [&] {
                if (!watched)
                    return true;
                const QPoint now = watched->mapToGlobal(QPoint(0, 0));
                if (now != last) {
                    last = now;
                    since.restart();
                }
                return since.elapsed() >= 80;
            },
            3000);
    }

    // Waits until the lists in the window have ended their row transitions: a row that changes its
    // place shrinks away at the old one while it grows at the new one, and a person aims at a row
    // once the rows stand.
    void waitListsStill() const
    {
        testing_support::waitUntil([this] {
            const QList<SliverScrollView *> lists = window->findChildren<SliverScrollView *>();
            return std::ranges::none_of(lists, [](SliverScrollView *list) {
                return list->isVisible() && list->transitionCount() > 0;
            });
        });
    }

    // Clicks what shows `text`, as a person clicks a label or a button, and lets the program react.
    bool clickOn(const QString &text)
    {
        waitListsStill();
        QWidget *target = waitShown(text);
        if (!target) {
            dump(QStringLiteral("missing"));
            return false;
        }
        waitStill(target);
        if (!inFrontAt(target))
            target = waitShown(text);
        if (!target)
            return false;
        window_input::click(target);
        testing_support::settle();
        return true;
    }

    // The first start's onboarding as a person goes through it: one statement of the poll, then
    // each page's button until the application shows its main screen.
    void passOnboarding()
    {
        QWidget *statement = nullptr;
        ASSERT_TRUE(testing_support::waitUntil([&] {
            const QList<QWidget *> all = window->findChildren<QWidget *>();
            auto it = std::find_if(all.begin(), all.end(), [](QWidget *w) {
                return w->isVisible() && QByteArray(w->metaObject()->className()) == "PollSwitch";
            });
            statement = it == all.end() ? nullptr : *it;
            return statement != nullptr;
        }));
        window_input::click(statement);
        for (int page = 0; page < 8 && onboarding(); ++page) {
            QWidget *button = nullptr;
            testing_support::waitUntil([&] { return (button = currentPageButton()) != nullptr; });
            if (!button)
                dump(QStringLiteral("onboarding"));
            ASSERT_NE(button, nullptr) << "no button on page " << page;
            window_input::click(button);
            // The next page slides in.
            testing_support::waitUntil([&] { return !onboarding() || currentPageButton() != button; }, 3000);
        }
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return !onboarding() && shown(QStringLiteral("CreateButton")); }));
        testing_support::settle();
    }

    QWidget *onboarding() const
    {
        auto *screen = window->findChild<QWidget *>(QStringLiteral("OnBoardingScreen"));
        return screen && screen->isVisible() ? screen : nullptr;
    }

    // The enabled page button that lies inside the window (the other pages lie beside it).
    QWidget *currentPageButton() const
    {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (QByteArray(w->metaObject()->className()) != "PageButton" || !w->isVisible() ||
                !w->isEnabled())
                continue;
            if (window->rect().contains(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size())))
                return w;
        }
        return nullptr;
    }

    // The scrolling area that holds `widget`.
    static QWidget *scrollAreaOf(QWidget *widget)
    {
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (qobject_cast<QAbstractScrollArea *>(w))
                return w;
        return widget;
    }

    // Pages down the scrolling area `area` by clicking its scroll bar below the handle until what
    // shows `text` comes into view; returns it.
    QWidget *scrollTo(QWidget *area, const QString &text)
    {
        auto *scrolling = qobject_cast<QAbstractScrollArea *>(area);
        waitStill(area);
        for (int page = 0; page < 20; ++page) {
            if (QWidget *found = shown(text))
                return found;
            QScrollBar *bar = scrolling ? scrolling->verticalScrollBar() : nullptr;
            if (!bar || !testing_support::waitUntil([&] { return bar->isVisible(); }, 2000))
                break;
            waitStill(bar);
            window_input::click(bar, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
            testing_support::waitUntil([&] { return shown(text) != nullptr; }, 150);
        }
        return waitShown(text, 100);
    }

    // The smallest visible widget in front that shows `text`: a row's check box rather than the row.
    QWidget *smallestShown(const QString &text) const
    {
        QWidget *found = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QWidget *widget : top->findChildren<QWidget *>()) {
                if (!widget->isVisible() || !inFrontAt(widget) || !textsOf(widget).contains(text))
                    continue;
                if (!found || widget->width() * widget->height() < found->width() * found->height())
                    found = widget;
            }
        }
        return found;
    }

    // The smallest widget in front that shows `text` (a row's check box) once the lists stand still
    // and it stays where it is.
    QWidget *stillSmallestShown(const QString &text)
    {
        waitListsStill();
        QWidget *found = nullptr;
        if (!testing_support::waitUntil([&] { return (found = smallestShown(text)) != nullptr; })) {
            dump(QStringLiteral("missing"));
            return nullptr;
        }
        waitStill(found);
        return inFrontAt(found) ? found : smallestShown(text);
    }

    // A task made from the keyboard alone: Ctrl+N, the first entry of the creation menu (Task),
    // the title, Ctrl+S.
    void createTaskByKeyboard(const QString &title)
    {
        press(Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(openMenu());
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        ASSERT_TRUE(waitForFocusIn(QStringLiteral("Task name")));
        type(title);
        press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(waitForRows(QStringLiteral("SELECT 1 FROM Task WHERE title = ?"),
                                [](const QList<QVariantMap> &found) { return found.size() == 1; },
                                { title }));
    }

    // Closes the one-time hint over a list ("Quick navigation") with its close button when it
    // shows, as a person does before going on. Once closed, it stays away while the program runs.
    void closeHintIfShown(int waitMs = 1500)
    {
        if (hintClosed)
            return;
        QWidget *close = nullptr;
        if (!testing_support::waitUntil(
                [&] { return (close = shown(QStringLiteral("tooltipClose"))) != nullptr; }, waitMs))
            return;
        window_input::click(close);
        hintClosed =
            testing_support::waitUntil([&] { return shown(QStringLiteral("tooltipClose")) == nullptr; });
        testing_support::settle();
    }

    // The context menu that is open, once it shows.
    ContextMenuView *openMenu() const
    {
        ContextMenuView *menu = nullptr;
        testing_support::waitUntil([&] {
            menu = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                for (ContextMenuView *view : top->findChildren<ContextMenuView *>())
                    if (view->isVisible())
                        menu = view;
            return menu != nullptr;
        });
        return menu;
    }

    // Chooses the entry titled `title` in the open context menu with the mouse.
    bool chooseFromMenu(const QString &title)
    {
        ContextMenuView *menu = openMenu();
        if (!menu) {
            dump(QStringLiteral("missing"));
            return false;
        }
        for (int i = 0; i < menu->entries().size(); ++i) {
            if (menu->entries()[i].title == title) {
                window_input::click(menu, menu->entryRect(i).center());
                testing_support::settle();
                return true;
            }
        }
        dump(QStringLiteral("missing"));
        return false;
    }

    Application *application() const
    {
        return window && window->content() ? window->content()->findChild<Application *>() : nullptr;
    }

    // The rows that `sql` reads from the program's database now.
    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
    {
        return testing_support::await(locate<DataSource>()->executor().rawQuery({ sql, values }));
    }

    // Waits until the rows that `sql` reads satisfy `condition` (writes are stored in the background).
    bool waitForRows(const QString &sql, const std::function<bool(const QList<QVariantMap> &)> &condition,
                     const QVariantList &values = {}, int timeoutMs = 10000)
    {
        return testing_support::waitUntil([&] { return condition(rows(sql, values)); }, timeoutMs);
    }

    // What the window shows when a step cannot go on: the visible widgets with their texts and
    // places, and a picture, in the screenshot folder.
    void dump(const QString &name)
    {
        const QDir shots(testing_support::screenshotFolder());
        shots.mkpath(QStringLiteral("."));
        QFile file(shots.filePath(QStringLiteral("journey_%1.txt").arg(name)));
        if (!file.open(QIODevice::WriteOnly))
            return;
        QTextStream out(&file);
        std::function<void(QWidget *, int)> walk = [&](QWidget *w, int depth) {
            if (!w->isVisible())
                return;
            const QString text = textsOf(w).value(0);
            const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
            out << QString(depth * 2, QLatin1Char(' ')) << w->metaObject()->className() << " '"
                << w->objectName() << "' " << text.left(60) << " " << at.x() << "," << at.y() << " "
                << w->width() << "x" << w->height() << (w->hasFocus() ? " FOCUS" : "") << "\n";
            for (QObject *child : w->children())
                if (auto *cw = qobject_cast<QWidget *>(child); cw && !cw->isWindow())
                    walk(cw, depth + 1);
        };
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible()) {
                out << "=== " << top->metaObject()->className() << "\n";
                walk(top, 0);
            }
        window->grab().save(shots.filePath(QStringLiteral("journey_%1.png").arg(name)));
    }

    testing_support::TempFolder folder;
    QString home;
    std::unique_ptr<ViewHostWindow> window;
    bool hintClosed = false; // the hint was closed since the program started
    int holdersBefore = 0;
};
