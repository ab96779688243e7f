#pragma once

#include "core/domain/model/qv_enum_traits.h"

#include <QtCore/QtGlobal>

// The closed value sets of the domain.
//
// Stored enumerations: the code of a value is its position in the declaration, and that code is
// what the database and the server keep. The order is a stored format: values may only be
// appended, never inserted, removed or reordered.

// The kind of a stored object; also the key of every per-kind lookup.
enum class QVObjectType {
    folder,
    context,
    project,
    task,
    event,
    reminder,
    sorting,
    timing,
    checklist,
    resource,
    aiDialog,
    fileFolder
};

template<> struct QVEnumTraits<QVObjectType>
{
    static constexpr std::string_view typeName = "QVObjectType";
    static constexpr std::array<std::string_view, 12> names = { "folder",   "context",  "project",
                                                                "task",     "event",    "reminder",
                                                                "sorting",  "timing",   "checklist",
                                                                "resource", "aiDialog", "fileFolder" };
};
static_assert(enumCode(QVObjectType::fileFolder) + 1 == enumCount<QVObjectType>());

// Life state of an object. Deleted objects stay in their table (soft deletion).
enum class QVObjectState { active, deleted, completed, archived, hidden };

template<> struct QVEnumTraits<QVObjectState>
{
    static constexpr std::string_view typeName = "QVObjectState";
    static constexpr std::array<std::string_view, 5> names = { "active", "deleted", "completed", "archived",
                                                               "hidden" };
};
static_assert(enumCode(QVObjectState::hidden) + 1 == enumCount<QVObjectState>());

// Extra status of tasks, projects and folders, independent of the state.
enum class QVObjectStatus { defaultStatus, archived, cancelled };

template<> struct QVEnumTraits<QVObjectStatus>
{
    static constexpr std::string_view typeName = "QVObjectStatus";
    static constexpr std::array<std::string_view, 3> names = { "defaultStatus", "archived", "cancelled" };
};
static_assert(enumCode(QVObjectStatus::cancelled) + 1 == enumCount<QVObjectStatus>());

// The user's contexts and the built-in priority and colour contexts.
enum class QVContextType { standard, priority, color };

template<> struct QVEnumTraits<QVContextType>
{
    static constexpr std::string_view typeName = "QVContextType";
    static constexpr std::array<std::string_view, 3> names = { "standard", "priority", "color" };
};
static_assert(enumCode(QVContextType::color) + 1 == enumCount<QVContextType>());

// The three families of attachment folders.
enum class QVFileFolderType { file, media, audio };

template<> struct QVEnumTraits<QVFileFolderType>
{
    static constexpr std::string_view typeName = "QVFileFolderType";
    static constexpr std::array<std::string_view, 3> names = { "file", "media", "audio" };
};
static_assert(enumCode(QVFileFolderType::audio) + 1 == enumCount<QVFileFolderType>());

enum class QVShareType { personal, teamwork };

template<> struct QVEnumTraits<QVShareType>
{
    static constexpr std::string_view typeName = "QVShareType";
    static constexpr std::array<std::string_view, 2> names = { "personal", "teamwork" };
};
static_assert(enumCode(QVShareType::teamwork) + 1 == enumCount<QVShareType>());

// What happened to one occurrence of a recurring task; cancelled undoes a skip or a completion.
enum class QVEventType { completed, skipped, cancelled };

template<> struct QVEnumTraits<QVEventType>
{
    static constexpr std::string_view typeName = "QVEventType";
    static constexpr std::array<std::string_view, 3> names = { "completed", "skipped", "cancelled" };
};
static_assert(enumCode(QVEventType::cancelled) + 1 == enumCount<QVEventType>());

// Offset reminders fire before a date of their object, custom ones at a fixed moment; standalone ones are
// never active.
enum class QVReminderType { offset, custom, standalone };

template<> struct QVEnumTraits<QVReminderType>
{
    static constexpr std::string_view typeName = "QVReminderType";
    static constexpr std::array<std::string_view, 3> names = { "offset", "custom", "standalone" };
};
static_assert(enumCode(QVReminderType::standalone) + 1 == enumCount<QVReminderType>());

// Which date of an object an offset reminder refers to.
enum class QVDateType { start, end };

template<> struct QVEnumTraits<QVDateType>
{
    static constexpr std::string_view typeName = "QVDateType";
    static constexpr std::array<std::string_view, 2> names = { "start", "end" };
};
static_assert(enumCode(QVDateType::end) + 1 == enumCount<QVDateType>());

// Kind of an attachment.
enum class QVResourceType { file, image, audio, pdf, video, text };

template<> struct QVEnumTraits<QVResourceType>
{
    static constexpr std::string_view typeName = "QVResourceType";
    static constexpr std::array<std::string_view, 6> names = { "file", "image", "audio",
                                                               "pdf",  "video", "text" };
};
static_assert(enumCode(QVResourceType::text) + 1 == enumCount<QVResourceType>());

// Order of a list; creationDateAsc is the default and stores no order.
enum class QVSortingType { creationDateAsc, creationDateDesc, alphabetically, manually };

template<> struct QVEnumTraits<QVSortingType>
{
    static constexpr std::string_view typeName = "QVSortingType";
    static constexpr std::array<std::string_view, 4> names = { "creationDateAsc", "creationDateDesc",
                                                               "alphabetically", "manually" };
};
static_assert(enumCode(QVSortingType::manually) + 1 == enumCount<QVSortingType>());

// The kind of list a stored order belongs to.
enum class QVSortingListType { project, context, folder, dailyPlan, favorites, checklist };

template<> struct QVEnumTraits<QVSortingListType>
{
    static constexpr std::string_view typeName = "QVSortingListType";
    static constexpr std::array<std::string_view, 6> names = { "project",   "context",   "folder",
                                                               "dailyPlan", "favorites", "checklist" };
};
static_assert(enumCode(QVSortingListType::checklist) + 1 == enumCount<QVSortingListType>());

// In-memory enumerations: their codes are never stored.

// The second argument of a data-change broadcast.
enum class EventType {
    none,
    createFolder,
    createContext,
    createProject,
    completedTask,
    completedProject,
    clipboardChanged
};

template<> struct QVEnumTraits<EventType>
{
    static constexpr std::string_view typeName = "EventType";
    static constexpr std::array<std::string_view, 7> names = {
        "none",          "createFolder",     "createContext",   "createProject",
        "completedTask", "completedProject", "clipboardChanged"
    };
};
static_assert(enumCode(EventType::clipboardChanged) + 1 == enumCount<EventType>());

// Kind of an import or of a picked file.
enum class AttachedFileType { file, audio, image, video };

template<> struct QVEnumTraits<AttachedFileType>
{
    static constexpr std::string_view typeName = "AttachedFileType";
    static constexpr std::array<std::string_view, 4> names = { "file", "audio", "image", "video" };
};
static_assert(enumCode(AttachedFileType::video) + 1 == enumCount<AttachedFileType>());

// Filter of the system file picker.
enum class PickerFileType { any, media, image, video };

template<> struct QVEnumTraits<PickerFileType>
{
    static constexpr std::string_view typeName = "PickerFileType";
    static constexpr std::array<std::string_view, 4> names = { "any", "media", "image", "video" };
};
static_assert(enumCode(PickerFileType::video) + 1 == enumCount<PickerFileType>());

// Progress of the logout action.
enum class LogoutStatus { none, inProgress, success, failed };

template<> struct QVEnumTraits<LogoutStatus>
{
    static constexpr std::string_view typeName = "LogoutStatus";
    static constexpr std::array<std::string_view, 4> names = { "none", "inProgress", "success", "failed" };
};
static_assert(enumCode(LogoutStatus::failed) + 1 == enumCount<LogoutStatus>());

// Lower-case file extensions that count as pictures.
enum class ImageFile { jpg, jpeg, png, gif, bmp, tiff, svg, webp, heif, heic, icon, wbmp };

template<> struct QVEnumTraits<ImageFile>
{
    static constexpr std::string_view typeName = "ImageFile";
    static constexpr std::array<std::string_view, 12> names = {
        "jpg", "jpeg", "png", "gif", "bmp", "tiff", "svg", "webp", "heif", "heic", "icon", "wbmp"
    };
};
static_assert(enumCode(ImageFile::wbmp) + 1 == enumCount<ImageFile>());

// Extensions that count as playable videos.
enum class VideoFile { mp4, mov };

template<> struct QVEnumTraits<VideoFile>
{
    static constexpr std::string_view typeName = "VideoFile";
    static constexpr std::array<std::string_view, 2> names = { "mp4", "mov" };
};
static_assert(enumCode(VideoFile::mov) + 1 == enumCount<VideoFile>());

// Extensions that count as audio.
enum class AudioFile { wav, mp3, ogg, flac, aac, wma, m4a, alac, amr };

template<> struct QVEnumTraits<AudioFile>
{
    static constexpr std::string_view typeName = "AudioFile";
    static constexpr std::array<std::string_view, 9> names = { "wav", "mp3", "ogg",  "flac", "aac",
                                                               "wma", "m4a", "alac", "amr" };
};
static_assert(enumCode(AudioFile::amr) + 1 == enumCount<AudioFile>());
