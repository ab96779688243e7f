#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class EditDialogScaffold;
class FavoriteSwitcher;
class MemoTabView;
class ObjectItem;
class RoundedTextEditor;

// The body of the small object editors (contexts, folders): the editor frame with a general tab
// (name, parent row, favourite switch) and a memo tab, and the editors' closing rules:
// - the save step (save button, Ctrl+S) saves a titled object once and closes the panel when the
//   holder reports the save ended (`saveEnded`); a save that the database refused leaves the editor
//   open with everything in it, to be saved again; with a blank title it shows the empty-title
//   error and stays;
// - Escape and the cancel button close without saving;
// - any other close of the panel (another panel replacing it, the window going away) saves a
//   titled object silently and closes without a message otherwise.
// The body writes nothing itself: it reports through the callbacks and asks `save` to save.
class EditObjectBody : public QWidget
{
    Q_OBJECT

public:
    struct Config
    {
        QString frameTitle;
        QString nameCaption;
        QString nameHint;
        QString parentCaption;
        QString memoCaption;
        bool showParentRow = true;
        bool showMemo = false; // the memo tab opens at start
        QString initialTitle;
        QString initialMemo;
        bool initialFavorite = false;
        // The state's current texts (the save step and the focus rules read them).
        std::function<QString()> title;
        std::function<QString()> memo;
        std::function<void(const QString &)> onTitleChanged;
        std::function<void(const QString &)> onMemoChanged;
        std::function<void(bool)> onFavoriteChanged;
        // Raises the holder's save; called at most once.
        std::function<void()> save;
    };

    explicit EditObjectBody(Config config, QWidget *parent = nullptr);
    ~EditObjectBody() override;

    // What the parent row shows.
    void setParentRow(QChar glyph, const QString &title);

    EditDialogScaffold *frame() const { return m_frame; }
    RoundedTextEditor *nameEditor() const { return m_name; }
    ObjectItem *parentRow() const { return m_parentRow; }
    FavoriteSwitcher *favoriteSwitcher() const { return m_favorite; }
    MemoTabView *memoTab() const { return m_memo; }
    bool hasSaved() const { return m_saved; }

    // The save asked for has ended: stored (the panel closes), or refused by the database
    // (`keepEditing`: the editor stays as it is and takes another save).
    void saveEnded(bool keepEditing);

protected:
    // A tap on the parent row, after the keyboard focus has been taken away; the row is the anchor
    // of the picker it opens.
    virtual void parentTapped(ObjectItem *row) = 0;

private:
    static QCoro::Task<> saveStep(QPointer<EditObjectBody> self);
    bool titled() const;
    void saveOnce();

    Config m_config;
    EditDialogScaffold *m_frame = nullptr;
    RoundedTextEditor *m_name = nullptr;
    ObjectItem *m_parentRow = nullptr;
    FavoriteSwitcher *m_favorite = nullptr;
    MemoTabView *m_memo = nullptr;
    bool m_saved = false;
};
