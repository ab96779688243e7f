#pragma once

#include "core/presentation/navigation/navigation_event.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class AiButton;
class AppBarSearchField;
class ChromeIconButton;
class CreateButton;
class NavigationBloc;

// The top bar of the desktop frame, 56 high: the tree or filter toggle, back and forward, the
// create button centred between the two groups, the assistant button, the search field and the
// slot of the "more" button.
class DAppBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 56;
    static constexpr int searchFieldWidth = 180;

    explicit DAppBar(NavigationBloc *navigation, QWidget *parent = nullptr);

    // The event the tree or filter toggle sends at a location without parameters, if any.
    static std::optional<NavigationEvent> treeToggleEventFor(const QString &locationWithoutParams);

    ChromeIconButton *treeButton() const { return m_treeButton; }
    ChromeIconButton *backButton() const { return m_backButton; }
    ChromeIconButton *forwardButton() const { return m_forwardButton; }
    CreateButton *createButton() const { return m_createButton; }
    AiButton *aiButton() const { return m_aiButton; }
    AppBarSearchField *searchField() const { return m_searchField; }
    QWidget *menuButtonSlot() const { return m_menuSlot; }

Q_SIGNALS:
    // For the app-wide search: the text to search for ("" when the field was reset) ...
    void searchTextChanged(const QString &text);
    // ... and a request to load the search data when the field opens the search screen.
    void searchDataRequested();

private:
    void onState(const NavigationState &state);
    void onSearchTapped();

    QPointer<NavigationBloc> m_navigation;
    QWidget *m_treeSlot;
    ChromeIconButton *m_treeButton;
    ChromeIconButton *m_backButton;
    ChromeIconButton *m_forwardButton;
    CreateButton *m_createButton;
    AiButton *m_aiButton;
    AppBarSearchField *m_searchField;
    QWidget *m_menuSlot;
    QString m_location;
};
