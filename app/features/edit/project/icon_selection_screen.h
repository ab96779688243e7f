#pragma once

#include "core/presentation/icons/icon_helper.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class IconItem;
class IconSelectionBloc;
class QLayout;
class TapArea;
struct IconSelectionState;

// The project icon picker's page: a bar titled "select_icon" with the back control over every icon
// of the project icon table in rows that wrap at the page width. A tap on an icon (or Enter on the
// focused one; the arrows move between them) chooses it.
class IconSelectionBody : public QWidget
{
    Q_OBJECT

public:
    using OnChosen = std::function<void(std::optional<ProjectIconItem>)>;

    IconSelectionBody(IconSelectionBloc *bloc, OnChosen onChosen, QWidget *parent = nullptr);

    QList<IconItem *> iconItems() const { return m_items; }
    TapArea *backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render(const IconSelectionState &state);
    void moveFocus(int from, int step);

    QPointer<IconSelectionBloc> m_bloc;
    OnChosen m_onChosen;
    TapArea *m_back;
    QWidget *m_grid;
    QLayout *m_gridLayout;
    QList<IconItem *> m_items;
};

// Creates the picker's state holder, asks it for the icons at once and shows `IconSelectionBody`.
// Closing it hands the chosen item (or none) to the page stack it was pushed on.
class IconSelectionScreen : public QWidget
{
    Q_OBJECT

public:
    explicit IconSelectionScreen(QWidget *parent = nullptr);
    ~IconSelectionScreen() override;

    IconSelectionBody *body() const { return m_body; }

private:
    void close(std::optional<ProjectIconItem> item);

    QPointer<IconSelectionBloc> m_bloc;
    IconSelectionBody *m_body;
};

// Shows the icon picker on the page stack of the editor holding `context`, in place of the editor
// page; completes with the tapped icon, or none when the picker was left by its back control (or
// the editor went away).
QCoro::Task<std::optional<ProjectIconItem>> navigateToIconSelection(QWidget *context);
