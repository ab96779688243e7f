#pragma once

#include "features/popup/object_selection/desktop_object_selection_state.h"
#include "features/popup/object_selection/object_selection_dependencies.h"

#include <QtWidgets/QWidget>

#include <functional>

class DesktopObjectSelectionBloc;
class ObjectSelectionRow;
class QLabel;
class QVBoxLayout;
class RoundedPopup;
class SearchField;
class TreeView;
class TreeViewController;

// The object picker's popup: a search field (not for attachment folders), the tree or the search
// result, or "no_data_to_display". It stays empty until the first tree arrives and shows itself at
// once, or 400 ms later when the caller handed over chosen uuids; it then opens the branches down
// to the chosen rows and scrolls to the first one.
class ObjectSelectionPopup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int revealDelayMs = 400;
    static constexpr int scrollDelayMs = 50;

    using Close = std::function<void(std::optional<SelectionListItem>)>;

    ObjectSelectionPopup(ObjectSelectionDependencies services, SelectionType type,
                         ObjectSelectionOptions options, Close close, QWidget *parent = nullptr);
    ~ObjectSelectionPopup() override;

    DesktopObjectSelectionBloc *bloc() const { return m_bloc; }
    bool isRevealed() const;
    SearchField *searchField() const { return m_search; }
    TreeView *treeView() const { return m_tree; }
    QLabel *message() const { return m_message; }
    // The rows shown now: the tree's built rows or the search result's.
    QList<ObjectSelectionRow *> rows() const;
    ObjectSelectionRow *row(const QString &uuid) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render(const DesktopObjectSelectionState &state);
    void showTree(const DesktopObjectSelectionState &state);
    void showFound(const DesktopObjectSelectionState &state);
    QWidget *buildRow(const SelectionListItem &item, bool inTree);
    bool isEnabledInTree(const SelectionListItem &item) const;
    void tapped(const SelectionListItem &item, bool enabled);
    void pickAndClose(const SelectionListItem &item);
    void openCreation();
    void treeReady(const TreeViewController &controller);
    void reveal();

    ObjectSelectionDependencies m_services;
    SelectionType m_type;
    ObjectSelectionOptions m_options;
    Close m_close;
    DesktopObjectSelectionBloc *m_bloc;
    RoundedPopup *m_frame;
    QVBoxLayout *m_body;
    SearchField *m_search = nullptr;
    TreeView *m_tree = nullptr;
    SelectionNodePtr m_shownTree;
    // The search result.
    TreeView *m_found = nullptr;
    QLabel *m_message;
    bool m_closing = false;
};
