#pragma once

#include "features/task_view/presentation/task_view_screen_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <memory>
#include <optional>

class AppSettings;
class QScrollArea;
class QTimer;
class QVBoxLayout;
struct TaskInfo;
class TaskActionItem;
class TaskViewBloc;

// The card of one task: the drop frame with the close button, the head, the two columns of
// sections and the action boxes. It owns its state holder; the body is rebuilt only when a new
// task info arrives, the frame follows the drag state and the complete and favourite actions their
// own flags.
class DContentView : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kButtonBadgeSize = 24;
    // How long a card shows a task just completed or skipped before it closes.
    static constexpr int closeDelayMs = 300;

    DContentView(std::shared_ptr<const TaskViewScreenDependencies> services, std::optional<QDateTime> date,
                 QString taskUuid, QWidget *parent = nullptr);
    ~DContentView() override;

    TaskViewBloc *bloc() const { return m_bloc; }
    QWidget *body() const { return m_body; }
    // The action rows shown now, by their label key.
    QWidget *action(const QString &key) const;
    QStringList actionKeys() const;
    // The section frames shown now, by their title key.
    QStringList sectionKeys() const { return m_sectionKeys; }
    int bodyBuilds() const { return m_bodyBuilds; }

    // Closes the dialog the card is in (or hides the card without one).
    void closeCard();

Q_SIGNALS:
    void closed();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onState();
    // The close button keeps to the top right corner.
    void placeCloseButton();
    void acceptFileDrops();
    void buildBody();
    QWidget *buildLeftColumn();
    QWidget *buildRightColumn();
    QWidget *section(const QString &key, QChar icon, QWidget *content, std::function<void()> onTap = {},
                     bool locked = false);
    bool isLocked() const;
    // Locked sections take no pointer input and no keyboard focus while the task is cancelled or
    // archived.
    static void lockInput(QWidget *content);
    // The status action on the application's status holder; none without one.
    std::function<void()> statusChange(ObjectStatusChangeEvent event) const;
    TaskActionItem *addAction(QVBoxLayout *box, const QString &key, QChar icon, std::function<void()> onTap,
                              bool enabled = true);
    void closeLater();
    // The buttons of the audio notes or of the files, wrapping onto further lines.
    QWidget *resourceButtons(const QList<ResourceFileContainer> &containers, bool audioNotes);
    static QCoro::Task<> pressFile(std::shared_ptr<const TaskViewScreenDependencies> services,
                                   QPointer<QWidget> context, ResourceFileContainer container,
                                   QList<ResourceFileContainer> files);
    // The "convert_to_project" action: closes the card and hands the task to the project editor
    // the window's row actions give; it does nothing without one.
    std::function<void()> conversion(const TaskInfo &info);
    // Whether the window the card is in now converts tasks.
    bool convertible(const TaskInfo &info) const;
    // The conversion shows enabled only while the card's window converts tasks. The card may be
    // built before it is placed in its window, so this follows each placing and showing.
    void refreshConversion();
    // Closes the card and opens a project or context list; going back from it reopens the card.
    void openFromCard(const QString &route, const QString &uuid);
    void deleteTask();
    // After the edit and delete flows: the hint on the fast actions, while the settings ask for it.
    static QCoro::Task<> fastActionsHint(std::shared_ptr<AppSettings> settings, QPointer<QWidget> context);

    std::shared_ptr<const TaskViewScreenDependencies> m_services;
    std::optional<QDateTime> m_date;
    QString m_taskUuid;
    TaskViewBloc *m_bloc;
    QScrollArea *m_scroll;
    QWidget *m_body = nullptr;
    // Ends with the card, so that a card gone before its close runs nothing.
    QTimer *m_closeTimer = nullptr;
    const void *m_shownInfo = nullptr;
    bool m_dragOver = false;
    bool m_shownComplete = false;
    bool m_shownFavorite = false;
    int m_bodyBuilds = 0;
    QHash<QString, QPointer<QWidget>> m_actions;
    QStringList m_sectionKeys;
};

// Opens the card of a task (for the occurrence of `date`) in the large dialog, replacing an open
// one; returns at once.
void showTaskViewDialog(QWidget *context, std::shared_ptr<const TaskViewScreenDependencies> services,
                        std::optional<QDateTime> date, QString taskUuid);
