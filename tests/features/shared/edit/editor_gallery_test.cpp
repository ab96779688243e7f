// Renders a sample three-tab editor with every kind of row in the light and the dark theme for
// people to look at (build/screenshots/editor_frame_<theme>_tab<n>.png).
#include "core/common/localization/localization.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/dialog_text_button.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/icon_item.h"
#include "features/shared/edit/memo_tab_view.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/scroll_tab_view.h"
#include "features/shared/edit/switch_row.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

// Keys are Latin-1 literals, widened here before translate() looks them up.
QString galleryText(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// The panel the editors open in: 870 wide, rounded, over the dialog background.
std::unique_ptr<QWidget> sampleEditor(EditDialogScaffold *&frame, bool openOnNotes)
{
    // The caller owns the panel. The frame handed out through the reference becomes its child
    // below and is deleted with it.
    auto panel = std::make_unique<QWidget>();
    panel->resize(870, 640);
    panel->setAutoFillBackground(true);

    // The value holds a line break, so the sample covers a title of two lines.
    auto *title =
        new RoundedTextEditor(QStringLiteral("Task"), QStringLiteral("Name"),
                              QStringLiteral("Prepare the quarterly report\nwith the figures of March"), {});
    auto *parent = new ObjectItem(QStringLiteral("Project"), QChar(0xE842), QStringLiteral("Finance"), [] {});
    auto *start =
        new DateDisplayItem(galleryText("project_dates_title"), galleryText("project_start_at_title"),
                            QStringLiteral("5 Mar 2024, 08:00"), [] {});
    // Neither the first title nor the date is given, which covers a row whose optional values are
    // both empty.
    auto *end =
        new DateDisplayItem(std::nullopt, galleryText("project_finish_before_title"), std::nullopt, [] {});
    auto *status = new StatusSwitcher(galleryText("task_status_active_title"),
                                      galleryText("task_status_complete_title"), true, {});
    auto *favorite = new FavoriteSwitcher(true, {});
    // Capturing by value keeps the pointers usable whenever the view calls this, even after the
    // function has returned. The header is made inside, so a second call would make another one.
    auto *general = new ScrollTabView([=] {
        return QList<QWidget *> { title,  parent,  start, end, new EditHeader(QStringLiteral("State")),
                                  status, favorite };
    });

    auto *notes = new MemoTabView(galleryText("memo_title"),
                                  [] { return QStringLiteral("Ask Dana for the travel costs."); }, {});

    auto *icons = new QWidget;
    auto *grid = new QGridLayout(icons);
    // i / 6 is the row and i % 6 the column: icon 7 lands in row 1, column 1, and the twelve icons
    // fill two rows.
    for (int i = 0; i < 12; ++i)
        grid->addWidget(new IconItem(QChar(0xE800 + i), [] {}), i / 6, i % 6);
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->addWidget(new DialogTextButton(galleryText("cancel_title"), true, [] {}));
    // Takes up the free width, which keeps cancel at the left edge and save at the right.
    buttonRow->addStretch(1);
    buttonRow->addWidget(new DialogTextButton(galleryText("save_title"), false, [] {}));
    auto *iconPage = new ScrollTabView([=] {
        return QList<QWidget *> { new EditHeader(QStringLiteral("Icon")), icons, buttons };
    });

    // The icon page has no text field and so gets no focus node. openOnNotes marks the memo tab,
    // letting the frame start on a tab other than the first.
    frame = new EditDialogScaffold(
        QStringLiteral("Edit task"),
        { EditTab { .title = QStringLiteral("General"), .glyph = QChar(0xE84A), .content = general },
          EditTab { .title = galleryText("memo_title"),
                    .glyph = QChar(0xE801),
                    .content = notes,
                    .openAtStart = openOnNotes },
          EditTab { .title = QStringLiteral("Icon"), .glyph = QChar(0xE800), .content = iconPage } },
        { EditorFocusNode { .tabIndex = 0, .focusNode = title->field() },
          EditorFocusNode { .tabIndex = 1, .focusNode = notes->field() } },
        [] { return QCoro::Task<>([]() -> QCoro::Task<> { co_return; }()); });
    auto *layout = new QVBoxLayout(panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return panel;
}

// The light run starts on the first tab and the dark run on the notes, so the two themes also
// cover two ways of opening.
TEST(EditorGalleryTest, RendersASampleEditorInBothThemes)
{
    for (const bool dark : { false, true }) {
        // Declared before the panel and therefore destroyed after it, so the panel does not
        // outlive the theme it carries.
        ThemeHolder holder;
        holder.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        EditDialogScaffold *frame = nullptr;
        auto panel = sampleEditor(frame, dark);
        holder.carry(panel.get());
        // The panel fills its background with the palette's Window role; without this change the
        // pictures would show the default window colour behind the editor.
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, holder.theme().dialogBackgroundColor);
        panel->setPalette(palette);
        panel->show();
        QApplication::setActiveWindow(panel.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // Waits until a text field has the focus. inherits() compares class names at run time and
        // accepts subclasses too.
        ASSERT_TRUE(waitUntil([&] {
            return QApplication::focusWidget() && QApplication::focusWidget()->inherits("RoundedTextField");
        }));
        QTest::qWait(350); // the switch rows' fade and the caret settle
        EXPECT_EQ(frame->currentIndex(), dark ? 1 : 0);
        for (int tab = 0; tab < frame->tabCount(); ++tab) {
            frame->selectTab(tab);
            // Lets the newly selected page be laid out before it is grabbed.
            QTest::qWait(50);
            const QImage image = panel->grab().toImage();
            EXPECT_FALSE(image.isNull());
            // File names count tabs from 1: the first tab of the light run goes to
            // editor_frame_light_tab1.png.
            const QString name = QStringLiteral("editor_frame_%1_tab%2.png")
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                     .arg(tab + 1);
            // save() returns false when the file cannot be written; EXPECT lets the remaining tabs
            // be drawn all the same.
            EXPECT_TRUE(image.save(QDir(testing_support::screenshotFolder()).filePath(name)));
        }
    }
}

} // namespace
