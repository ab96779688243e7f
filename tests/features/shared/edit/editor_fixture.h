/*
 * Builds an EditDialogScaffold inside a top-level window so that a test can check where the
 * keyboard focus goes. For each tab the constructor makes one RoundedTextEditor on a page of its
 * own and keeps the editor's field; the options then become tabs and focus nodes, which must exist
 * before the frame is made. The window is shown and activated last, and a test then asks
 * focusedField() where the focus landed.
 */
#pragma once

#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/scroll_tab_view.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>

#include <functional>
#include <memory>

// A shown, active window holding an editor frame with one name field per tab ("t0", "t1", ...).
class FrameHarness
{
public:
    struct Options
    {
        int tabs = 3;
        QList<int> openAtStart;
        // (tab, predicate) per descriptor; an empty predicate means none.
        QList<std::pair<int, std::function<bool()>>> descriptors;
        EditDialogScaffold::SaveAction save;
    };

    explicit FrameHarness(Options options)
        : window(std::make_unique<QWidget>())
    {
        window->resize(1000, 700);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        QList<EditTab> tabs;
        for (int i = 0; i < options.tabs; ++i) {
            auto *editor = new RoundedTextEditor(QStringLiteral("Name %1").arg(i), QString(),
                                                 QStringLiteral("t%1").arg(i), {});
            fields.append(editor->field());
            auto *page = new ScrollTabView([editor] { return QList<QWidget *> { editor }; });
            tabs.append({ .title = QStringLiteral("Tab %1").arg(i),
                          .glyph = QChar(0xE842),
                          .content = page,
                          .openAtStart = options.openAtStart.contains(i) });
        }
        QList<EditorFocusNode> nodes;
        // fields.value() gives a null focus node instead of failing when a descriptor names a tab
        // that was not built, such as tab 3 of three.
        for (const auto &[tab, predicate] : options.descriptors)
            nodes.append({ .tabIndex = tab, .focusNode = fields.value(tab), .predicate = predicate });
        frame = new EditDialogScaffold(QStringLiteral("Editor"), tabs, nodes, options.save);
        layout->addWidget(frame);
        window->show();
        QApplication::setActiveWindow(window.get());
        // A timeout here does not stop the construction, as the result is dropped.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window.get());
    }

    // The field that has the keyboard focus, or none.
    RoundedTextField *focusedField() const
    {
        for (RoundedTextField *field : fields)
            if (field->hasFocus())
                return field;
        return nullptr;
    }

    // Owns the frame through its layout, so the raw frame pointer must not be used after the
    // window is gone.
    std::unique_ptr<QWidget> window;
    EditDialogScaffold *frame = nullptr;
    QList<RoundedTextField *> fields;
};
