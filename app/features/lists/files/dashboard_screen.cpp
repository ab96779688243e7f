/*
 * Shows the stored files as a card of three rows, for pictures and videos, audio, and other files,
 * with four add buttons beneath. Counts and sizes flow from the state holder through render() into
 * the rows' subtitles, and picked or recorded files flow back to it as attach events. The order of
 * the rows is shared between the constructor and render(), which matches them by index. Optional
 * callbacks in the services replace the built-in navigation and picker, and recording depends on
 * one.
 */
#include "features/lists/files/dashboard_screen.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/file_size_formatter.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/listeners/app_event_listener.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/add_resource_button.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/row_palette.h"
#include "features/lists/files/resources_bloc.h"
#include "features/shared/files/file_system_actions.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

// A card row that is tappable as a whole: the icon tile, the title over the subtitle.
QPushButton *dashboardButton(QChar glyph, const QString &title, QLabel *&subtitle, QWidget *parent)
{
    // The subtitle label is handed back through the reference parameter, because its text changes
    // later while the rest of the row stays fixed. The button is the parent of all the labels and
    // deletes them with itself.
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("DashboardButton"));
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(72);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    auto *tile = new QLabel(button);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    layout->addWidget(tile);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, button);
    titleLabel->setFont(ui::font(15, 700));
    subtitle = new QLabel(button);
    subtitle->setObjectName(QStringLiteral("Subtitle"));
    // Colours are set in a callback so that they can follow a theme change. The subtitle pointer
    // is captured by copy: the reference itself names a local variable of the caller, which is
    // gone by the time a later change arrives.
    ThemeHolder::follow(button, [button, tile, glyph, titleLabel, subtitle] {
        const QColor accent = ui::appColors(button).accentColor;
        // The id selector keeps the border and background on the button; a bare rule would also
        // reach the labels inside it.
        button->setStyleSheet(
            QStringLiteral("#DashboardButton { border: none; border-radius: 12px; text-align: left; }"
                           "#DashboardButton:hover { background: %1; }")
                .arg(ui::withAlpha(accent, 24).name(QColor::HexArgb)));
        tile->setPixmap(glyphIcon(glyph, accent, 28).pixmap(28, 28));
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                                .arg(ui::withAlpha(accent, 36).name(QColor::HexArgb)));
        titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
        subtitle->setStyleSheet(
            QStringLiteral("color: %1;").arg(ui::themed(button, 0xFFB0B3B8, 0xFF5F6368).name()));
    });
    texts->addWidget(titleLabel);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    // The labels let mouse events through, so a click or hover over the text or the tile counts
    // for the whole button.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

} // namespace

DashboardScreen::DashboardScreen(ResourcesBloc *bloc, ResourceScreenDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("DashboardScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the viewport, which gives the card room to be centred
    // in.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setSpacing(8);
    // The header and the add buttons tint their icons in the theme's colours: the icons' colour only
    // shapes them.
    const QColor iconMask = QColor::fromRgba(RowPalette::accent);
    column->addWidget(new ListHeader(translate(QStringLiteral("files")),
                                     QIcon(DesktopIcons::pixmap(DesktopIcons::cloud, iconMask, 32))));

    auto *card = new QWidget(content);
    card->setObjectName(QStringLiteral("DashboardCard"));
    card->setMinimumWidth(minCardWidth);
    card->setMaximumWidth(maxCardWidth);
    ThemeHolder::follow(card, [card] {
        card->setStyleSheet(QStringLiteral("#DashboardCard { background: %1; border-radius: 16px; }")
                                .arg(ui::themed(card, 0xFF2B2D31, 0xFFFFFFFF).name()));
    });
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    cardLayout->setSpacing(4);
    struct Row
    {
        QChar glyph;
        const char *title;
        const RoutePath *route;
        const char *root;
    };
    // The order is fixed by render(), whose arrays use the same positions: 0 for pictures and
    // videos, 1 for audio, 2 for other files. A new row needs an entry in both of those arrays.
    const Row rows[] = { { QChar(0xE869), "photo_and_video", &RoutePaths::resourceImages, "media_root" },
                         { QChar(0xE870), "audio_recordings", &RoutePaths::resourceAudioRecordings,
                           "audio_root" },
                         { QChar(0xE86D), "other_files", &RoutePaths::resourceFiles, "file_root" } };
    for (const Row &row : rows) {
        QLabel *subtitle = nullptr;
        QPushButton *button =
            dashboardButton(row.glyph, translate(QString::fromLatin1(row.title)), subtitle, card);
        // Built once and captured by value, since the row table is local to the constructor and
        // the click comes later.
        const QString location = row.route->locationWith({ QString::fromLatin1(row.root) });
        connect(button, &QPushButton::clicked, this, [this, location] {
            if (m_services.openLocation)
                m_services.openLocation(location);
            else
                ListRowActions::openLocation(this, location);
        });
        cardLayout->addWidget(button);
        m_rows.append(button);
        m_subtitles.append(subtitle);
    }

    // The four add buttons, equally wide, 16 apart.
    auto *adds = new QHBoxLayout;
    adds->setSpacing(16);
    struct Add
    {
        QChar glyph;
        const char *tooltip;
        std::function<void()> action;
    };
    const QList<Add> addList = {
        { QChar(0xE86D), "file", [this] { addOfType(PickerFileType::any); } },
        { QChar(0xE870), "audio", [this] { addAudioNote(); } },
        { QChar(0xE869), "photo", [this] { addOfType(PickerFileType::image); } },
        { QChar(0xE8F5), "video", [this] { addOfType(PickerFileType::video); } },
    };
    for (const Add &add : addList) {
        // The action is copied into the callback because addList ends with the constructor. The
        // widget handed to the callback is not needed.
        auto *button = new AddResourceButton(glyphIcon(add.glyph, iconMask, 24),
                                             [action = add.action](QWidget *) { action(); });
        button->setToolTip(translate(QString::fromLatin1(add.tooltip)));
        button->setAccessibleName(translate(QString::fromLatin1(add.tooltip)));
        adds->addWidget(button, 1);
        m_addButtons.append(button);
    }
    cardLayout->addSpacing(8);
    cardLayout->addLayout(adds);
    cardLayout->addSpacing(8);
    // Centred instead of stretched, so the card keeps within its minimum and maximum width while
    // the column grows.
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch();
    // The scroll area takes ownership here. Qt wants the content's layout in place before this
    // call, which is why it comes after the column is filled.
    scroll->setWidget(content);

    // After a logout the data is requested again, so the numbers are not left standing from before
    // it. Without an app state holder there is no event to listen to and the step is left out.
    if (m_services.appBloc) {
        if (AppBloc *app = m_services.appBloc())
            new AppEventListener(
                app, { QVAppEvent::logout }, [this] { m_bloc->requestData(); }, this);
    }
    m_bloc->listen(this, [this](const ResourcesState &) { render(); });
    // Draws the state the holder already has, so the subtitles are filled without waiting for the
    // next change.
    render();
}

QString DashboardScreen::subtitleOf(int row) const
{
    // QList::value gives a null pointer for an index out of range, so a row such as -1 or 3 yields
    // an empty string.
    return m_subtitles.value(row) ? m_subtitles.value(row)->text() : QString();
}

void DashboardScreen::render()
{
    const ResourcesState &state = m_bloc->state();
    // A result that has not arrived counts as zeros, so the rows can be drawn before any reading
    // is finished.
    const ResourceCountResult counts = state.resourceCountResult.value_or(ResourceCountResult {});
    const ResourceSizeResult sizes = state.resourceSizeResult.value_or(ResourceSizeResult {});
    // Pictures and videos share the first row: 3 images and 2 videos show as 5, and their bytes
    // are added the same way below.
    const qint64 rowCounts[] = { counts.imageCount + counts.videoCount, counts.audioCount, counts.fileCount };
    const qint64 rowBytes[] = { sizes.imageBytes + sizes.videoBytes, sizes.audioBytes, sizes.fileBytes };
    for (int i = 0; i < m_subtitles.size(); ++i) {
        const QString count = QString::number(rowCounts[i]);
        QString text;
        // Until the sizes are known the text gives the count alone, with the same wording for all
        // rows; showing the zero defaults would claim that the files take no space.
        if (!state.resourceSizeResult) {
            text = translatePlural(QStringLiteral("created_files_format"), rowCounts[i],
                                   { { QStringLiteral("count"), count } });
        } else {
            // Index 1 is the audio row, which has its own wording once sizes are shown.
            const QString key = i == 1 ? QStringLiteral("created_audio_records_space_format")
                                       : QStringLiteral("created_files_space_format");
            text = translatePlural(
                key, rowCounts[i],
                { { QStringLiteral("count"), count },
                  { QStringLiteral("space"), FileSizeFormatter::formatFileSize(rowBytes[i]) } });
        }
        m_subtitles.at(i)->setText(text);
    }
}

void DashboardScreen::addOfType(PickerFileType type)
{
    QPointer<DashboardScreen> self(this);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary closure, which is destroyed while
    // the coroutine is still waiting for the picker.
    AppErrorZone::runDetached([](QPointer<DashboardScreen> self, PickerFileType type) -> QCoro::Task<> {
        if (!self)
            co_return;
        // A copy of the callback, held in the coroutine's frame, so it remains valid if the screen
        // is destroyed while the picker is open.
        const auto pick = self->m_services.pickFiles;
        const QList<PlatformFileData> picked =
            pick ? co_await pick(self, type) : co_await FileSystemActions::pickFiles(self, type);
        // A cancelled picker adds nothing; the files lie outside every folder.
        if (!self || picked.isEmpty())
            co_return;
        // The type follows the button pressed, not the files' contents: a picture chosen through
        // the general file button is attached as a plain file.
        const AttachedFileType fileType = type == PickerFileType::image ? AttachedFileType::image
            : type == PickerFileType::video                             ? AttachedFileType::video
                                                                        : AttachedFileType::file;
        self->m_bloc->add(ResourcesAttachFiles { picked, std::nullopt, fileType });
    }(self, type));
}

void DashboardScreen::addAudioNote()
{
    // Without a recorder there is no fallback, so the audio button does nothing.
    if (!m_services.recordAudioNote)
        return;
    QPointer<DashboardScreen> self(this);
    AppErrorZone::runDetached([](QPointer<DashboardScreen> self) -> QCoro::Task<> {
        const auto record = self->m_services.recordAudioNote;
        const std::optional<PlatformFileData> note = co_await record(self);
        // Both can be missing after the wait: the note when nothing was recorded, and the screen
        // when it was closed meanwhile.
        if (note && self)
            self->m_bloc->add(
                ResourcesAttachFiles { { *note }, std::nullopt, AttachedFileType::audio, true });
    }(self));
}
