#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class AppBloc;
class QVGridView;

// The picture and video attachments as a sectioned grid of tiles (at most 165 wide, 16 from the
// sides), the grid counterpart of the list page: the header and, without rows, the placeholder;
// a finished sync calls the refresh callback; over the grid, the paste button of the in-app
// clipboard when something can be pasted at the current location.
class GridPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxTileWidth = 165;
    static constexpr int pasteSideMargin = 32;
    static constexpr int pasteBottomMargin = 48;

    struct Options
    {
        bool isLoading = false;
        std::function<QWidget *()> placeholderBuilder;
        std::function<QWidget *()> headerBuilder;
        QList<ListSection> sections;
        std::function<QWidget *(const ListSection &section)> sectionHeaderBuilder;
        std::function<void()> onRefresh;
        QList<ListItemRef> items;
        std::function<QWidget *(const ListItemRef &item)> itemBuilder;
        // The paste layer: whether the app state asks for it and the clipboard can paste at the
        // current location, and the button to show.
        std::function<bool()> canPaste;
        std::function<QWidget *()> pasteButtonBuilder;
        AppBloc *appBloc = nullptr;
    };

    explicit GridPage(Options options, QWidget *parent = nullptr);
    ~GridPage() override;

    void setContent(bool isLoading, const QList<ListSection> &sections, const QList<ListItemRef> &items);
    // Asks the paste layer again (the location or the clipboard changed).
    void refreshPasteLayer();

    QVGridView *gridView() const { return m_grid; }
    QWidget *pasteButton() const { return m_paste; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A page whose options leave out the paste layer takes its window's (the in-app clipboard's)
    // when it first shows.
    void showEvent(QShowEvent *event) override;

private:
    void placePaste();

    Options m_options;
    QVGridView *m_grid;
    QPointer<QWidget> m_paste;
    bool m_pasteLayerAsked = false;
};
