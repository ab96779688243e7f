/*
 * Runs the complete application window and checks that the search page's loading indicator turns
 * during a search and at no other settled moment. The page is reached either by a click into the
 * app bar's field or by its address. Both ways lead through the same idle check before a text is
 * typed, and end with a search that finds nothing. The checks combine the state of the search bloc
 * with the widgets found in the window, because a finished bloc does not prove that an animation
 * has stopped.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "features/search/search_bloc.h"
#include "internal/application_fixture.h"
#include "internal/desktop/app_bar_search_field.h"
#include "internal/root_view.h"
#include "support/standing_still.h"
#include "support/window_input.h"

#include <QtCore/QAbstractAnimation>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <algorithm>

using testing_support::waitUntil;

namespace {

class SearchPageTest : public ApplicationTest
{
protected:
    // The language and the two settings are in place before the window is built, so neither the
    // onboarding nor the hint gets in the way. The tests then start from a window at rest.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Localization::setLocale(QStringLiteral("en"));
        testing_support::await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
        testing_support::await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
        showRootApplication();
        ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    }

    QString location() const { return application->providers().read<NavigationBloc>()->state().location; }
    SearchBloc *bloc() const { return application->providers().read<SearchBloc>(); }

    // The loading indicator a person sees: shown and turning.
    bool indicatorShown() const
    {
        // Looks for an indicator that is both visible and has a running animation somewhere below
        // it; a visible one standing still does not count.
        const QList<LoadingIndicator *> indicators = window->findChildren<LoadingIndicator *>();
        return std::ranges::any_of(indicators, [](const LoadingIndicator *indicator) {
            const QList<QAbstractAnimation *> animations = indicator->findChildren<QAbstractAnimation *>();
            return indicator->isVisible() &&
                std::ranges::any_of(animations, [](const QAbstractAnimation *animation) {
                       return animation->state() == QAbstractAnimation::Running;
                   });
        });
    }
    // Ignores visibility, unlike indicatorShown: an indicator that is hidden but still animating
    // is found here. It counts animations whose direct parent is a loading indicator.
    bool indicatorTurns() const
    {
        return std::ranges::any_of(window->findChildren<QAbstractAnimation *>(),
                                   [](const QAbstractAnimation *a) {
                                       return a->state() == QAbstractAnimation::Running &&
                                           qobject_cast<const LoadingIndicator *>(a->parent()) != nullptr;
                                   });
    }
    bool placeholderShown() const
    {
        // Compared in the current language, so the label and this lookup need the same locale.
        const QString text = translate(QStringLiteral("no_data_to_display"));
        const QList<QLabel *> labels = window->findChildren<QLabel *>();
        return std::ranges::any_of(
            labels, [&](const QLabel *label) { return label->isVisible() && label->text() == text; });
    }

    // The search page before anything is typed: read, still, and without a busy indicator.
    void expectIdleWithoutText()
    {
        EXPECT_TRUE(testing_support::waitStandingStill(window.get()));
        EXPECT_FALSE(indicatorShown());
        EXPECT_FALSE(indicatorTurns());
        EXPECT_FALSE(bloc()->state().isLoading);
    }

    // Types `text` into the app bar's field; the indicator turns while the search runs and stops
    // when its answer shows.
    void searchFor(const QString &text)
    {
        // The keys go to the window and reach whichever widget has the focus, so the caller has to
        // focus the search field first.
        window_input::type(window.get(), text);
        // Has to come before the wait for standstill. Right after typing the window may still be
        // at rest, and the checks would then see the state before the search.
        ASSERT_TRUE(waitUntil([&] { return bloc()->state().isLoading; }));
        EXPECT_TRUE(indicatorShown());
        ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
        EXPECT_EQ(bloc()->state().searchText, std::optional(text));
        EXPECT_FALSE(indicatorShown());
        EXPECT_FALSE(indicatorTurns());
    }
};

} // namespace

TEST_F(SearchPageTest, OpenedFromTheAppBarNoIndicatorTurnsUntilATextIsSearched)
{
    auto *field = window->findChild<AppBarSearchField *>();
    ASSERT_TRUE(field);
    window_input::click(field);
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/search"); }));
    expectIdleWithoutText();
    // Opening the page must not take the focus from the field, or the text typed next would miss
    // it.
    ASSERT_TRUE(field->hasFocus());
    searchFor(QStringLiteral("qzx"));
    EXPECT_TRUE(placeholderShown());
}

TEST_F(SearchPageTest, OpenedByItsAddressThePageReadsAndStopsTurning)
{
    application->router()->go(QStringLiteral("/search"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/search"); }));
    expectIdleWithoutText();
    // An empty search text lists the existing objects, so the page is filled before anything is
    // typed.
    EXPECT_FALSE(bloc()->state().items.isEmpty());

    // Away and back again: still nothing turns.
    application->router()->go(QStringLiteral("/projects"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/projects"); }));
    // Lets the projects page settle first, so the return to the search starts from a page that was
    // really left.
    ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    application->router()->go(QStringLiteral("/search"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/search"); }));
    expectIdleWithoutText();

    // The page was opened without touching the field, so a click gives it the focus that searchFor
    // relies on.
    window_input::click(window->findChild<AppBarSearchField *>());
    searchFor(QStringLiteral("qzx"));
    EXPECT_TRUE(placeholderShown());
}
