/*
 * Builds an object editor from a config of texts and callbacks and decides when its save callback
 * runs. Edits flow out through the change callbacks, and the current title and memo are read back
 * through the config's getters, so the state lives with the holder. The frame's save action and
 * its back-close action both end in one guarded save, and `saveEnded` either opens that guard
 * again or closes the route.
 */
#include "features/shared/edit/edit_object_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/overlay_route.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/empty_object_title_error.h"
#include "features/shared/edit/memo_tab_view.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/scroll_tab_view.h"
#include "features/shared/edit/switch_row.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QBoxLayout>

namespace {

constexpr QChar generalGlyph(0xE80A);
constexpr QChar memoGlyph(0xE80B);

} // namespace

EditObjectBody::EditObjectBody(Config config, QWidget *parent)
    : QWidget(parent)
    , m_config(std::move(config))
{
    m_name = new RoundedTextEditor(m_config.nameCaption, m_config.nameHint, m_config.initialTitle,
                                   [this](const QString &text) {
                                       if (m_config.onTitleChanged)
                                           m_config.onTitleChanged(text);
                                   });
    if (m_config.showParentRow)
        m_parentRow = new ObjectItem(m_config.parentCaption, QChar(), QString(), [this] {
            // `m_frame` is assigned only later in the constructor, hence the check.
            if (m_frame)
                m_frame->editorPage()->releaseFieldFocus();
            parentTapped(m_parentRow);
        });
    auto *optionsHeader = new EditHeader(translate(QStringLiteral("additional_options_title")));
    m_favorite = new FavoriteSwitcher(m_config.initialFavorite, [this](bool value) {
        if (m_config.onFavoriteChanged)
            m_config.onFavoriteChanged(value);
    });
    // The order is name, parent row if one was created, options header, favourite switch.
    auto *general = new ScrollTabView([this, optionsHeader] {
        QList<QWidget *> views { m_name };
        if (m_parentRow)
            views.append(m_parentRow);
        views << optionsHeader << m_favorite;
        return views;
    });
    // Copied out so that the memo tab's callback holds its own string and does not depend on
    // `m_config`.
    const QString initialMemo = m_config.initialMemo;
    m_memo = new MemoTabView(
        m_config.memoCaption, [initialMemo] { return initialMemo; },
        [this](const QString &text) {
            if (m_config.onMemoChanged)
                m_config.onMemoChanged(text);
        });

    const QList<EditTab> tabs {
        { .title = translate(QStringLiteral("general_tab_title")),
          .glyph = generalGlyph,
          .content = general },
        { .title = translate(QStringLiteral("memo_title")),
          .glyph = memoGlyph,
          .content = m_memo,
          .openAtStart = m_config.showMemo },
    };
    // A missing getter counts as empty, so the field may take the focus. Unlike `titled`, these
    // tests do not trim: a title of two spaces is not empty here.
    const auto titleEmpty = [this] { return !m_config.title || m_config.title().isEmpty(); };
    const auto memoEmpty = [this] { return !m_config.memo || m_config.memo().isEmpty(); };
    // The indices refer to positions in `tabs`, 0 for general and 1 for memo, so reordering the
    // tabs means changing them here too.
    const QList<EditorFocusNode> focus {
        { .tabIndex = 0, .focusNode = m_name->field(), .predicate = titleEmpty },
        { .tabIndex = 1, .focusNode = m_memo->field(), .predicate = memoEmpty },
    };
    // The save step gets a guarded pointer instead of `this`, so a step started after the body is
    // gone sees null and ends.
    QPointer<EditObjectBody> self(this);
    m_frame = new EditDialogScaffold(m_config.frameTitle, tabs, focus, [self] { return saveStep(self); });
    // After a save has been asked for, `saveOnce` makes this a no-op, so the panel closing on a
    // stored object does not save it twice.
    m_frame->setBackCloseAction([this] {
        if (titled())
            saveOnce();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    auto *saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The shortcut works only while the focus is on this body or inside it, which is why focus
    // taken from a field has to stay within the editor.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, m_frame, &EditDialogScaffold::requestSave);
}

EditObjectBody::~EditObjectBody() = default;

void EditObjectBody::setParentRow(QChar glyph, const QString &title)
{
    if (!m_parentRow)
        return;
    m_parentRow->setGlyph(glyph);
    m_parentRow->setValue(title);
}

// A missing getter counts as blank, and so does a title of white space only.
bool EditObjectBody::titled() const
{
    return m_config.title && !m_config.title().trimmed().isEmpty();
}

void EditObjectBody::saveOnce()
{
    if (m_saved)
        return;
    // Set before the callback runs, so a holder that answers at once with `saveEnded(true)` can
    // clear it; set afterwards, it would block the next save.
    m_saved = true;
    if (m_config.save)
        m_config.save();
}

// Static, with the pointer taken by value: the coroutine keeps its own copy and does not rely on
// `this`. A request made while a save is pending ends at the first check.
QCoro::Task<> EditObjectBody::saveStep(QPointer<EditObjectBody> self)
{
    if (!self || self->m_saved)
        co_return;
    if (!self->titled()) {
        co_await showEmptyObjectTitleError(self);
        co_return;
    }
    // The panel closes once the object is stored (`saveEnded`).
    self->saveOnce();
}

void EditObjectBody::saveEnded(bool keepEditing)
{
    if (keepEditing) {
        m_saved = false; // the holder takes the next save
        return;
    }
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}
