/*
 * Builds the inbox's list page and feeds it from the state holder. The constructor describes the
 * page by callbacks, hands them over, then listens to the holder and passes each state's rows to
 * the page. Rows get their actions from the holder, and a reload goes back to it as a data
 * request.
 */
#include "features/lists/vorn_box/vorn_box_body.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_builder.h"
#include "features/lists/common/method_links.h"
#include "features/lists/vorn_box/vorn_box_bloc.h"

#include <QtWidgets/QVBoxLayout>

VornBoxBody::VornBoxBody(VornBoxBloc *bloc, AppBloc *appBloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    // The options must be complete before ListPage is made, since they are moved into it.
    ListPage::Options options;
    options.appBloc = appBloc;
    options.orderSaver = bloc ? bloc->orderSaver() : nullptr;
    options.sortingListType = QVSortingListType::project;
    options.listId = QString::fromLatin1(VornBoxBloc::projectUuid);
    options.isReorderable = true;
    options.headerBuilder = [] { return new ListHeader(translate(QStringLiteral("vorn_box_title"))); };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [this] { return buildPlaceholder(); };
    // The holder is held weakly, so a reload after its end does nothing.
    options.onReload = [this] {
        if (m_bloc)
            m_bloc->add(VornBoxRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    const auto render = [this](const VornBoxState &state) {
        m_page->setContent(state.isLoading, state.sections, state.items);
    };
    // Listening reports later states; the direct call shows the one the holder already has.
    bloc->listen(this, render);
    render(bloc->state());
}

ListPlaceholder *VornBoxBody::placeholder() const
{
    return m_placeholder;
}

// An item that is not a task is logged and gets an empty widget, so the builder still returns a
// row. Once the holder is gone, task rows are built with default handlers.
QWidget *VornBoxBody::buildRow(const ListItemRef &item)
{
    auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item);
    if (!task) {
        qWarning("The inbox shows only tasks");
        return new QWidget;
    }
    const ListRowHandlers handlers = m_bloc ? m_bloc->rowHandlers() : ListRowHandlers {};
    return ListRowBuilder::task(this, task, handlers,
                                { .hideParent = true, .completeOpenRowsOnEndDate = true });
}

// The pointer kept here is a QPointer, so placeholder() gives null before the first build and
// again after the widget is destroyed.
QWidget *VornBoxBody::buildPlaceholder()
{
    // The article's name depends on the locale: "vorn_box" for Russian, "vorn-box" otherwise.
    m_placeholder = new ListPlaceholder(
        translate(QStringLiteral("vorn_box_title")), translate(QStringLiteral("vorn_box_placeholder")),
        MethodLinks::article(LocalizationHelper::isRuLocale() ? QStringLiteral("vorn_box")
                                                              : QStringLiteral("vorn-box")),
        DesktopIcon::ofGlyph(DesktopIcons::inboxGlyph));
    return m_placeholder;
}
