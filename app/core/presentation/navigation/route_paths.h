/*
 * Defines the application's routes as shared constants, grouped by the shell branch they belong
 * to. Each constant holds the name that starts its locations and the parameter names in the order
 * in which the values follow. Several constants may share one name; they then differ in their
 * parameter lists, which also take part in comparison and in the path pattern. Where a list has a
 * "routeId", it comes last, so a caller can append the id to what locationWith returns.
 */
#pragma once

#include "core/presentation/navigation/route_path.h"

// Every route of the application, by name and parameter names.
namespace RoutePaths {
// Main branch.
inline const RoutePath login { QStringLiteral("login") };
inline const RoutePath registration { QStringLiteral("registration") };
// Shares its name with the route above, so the first segment of a location cannot tell the two
// apart; a second segment, the email, does.
inline const RoutePath registrationWithEmail { QStringLiteral("registration"), { QStringLiteral("email") } };
inline const RoutePath yourAccount { QStringLiteral("your_account") };
inline const RoutePath changePassword { QStringLiteral("change_password") };
inline const RoutePath changeEmail { QStringLiteral("change_email") };
inline const RoutePath deleteAccount { QStringLiteral("delete_account") };
inline const RoutePath account { QStringLiteral("account") };
inline const RoutePath dailyPlan { QStringLiteral("daily_plan") };
inline const RoutePath vornBox { QStringLiteral("vorn_box") };
inline const RoutePath favorites { QStringLiteral("favorites") };
inline const RoutePath comingSoon { QStringLiteral("coming_soon") };
inline const RoutePath importData { QStringLiteral("import_data") };
inline const RoutePath settings { QStringLiteral("settings") };
inline const RoutePath generalSettings { QStringLiteral("general_settings") };
inline const RoutePath syncSettings { QStringLiteral("sync_settings") };
inline const RoutePath dataDisplayOptionsSettings { QStringLiteral("data_display_options_settings") };
inline const RoutePath colorThemeSettings { QStringLiteral("color_theme_settings") };
inline const RoutePath contacts { QStringLiteral("contacts") };
inline const RoutePath activities { QStringLiteral("activities") };
inline const RoutePath resetPassword { QStringLiteral("reset_password") };
inline const RoutePath search { QStringLiteral("search") };
inline const RoutePath trashBin { QStringLiteral("trash_bin") };
inline const RoutePath onboarding { QStringLiteral("onboarding") };
// The five "pdf_preview" routes share their first segment and their first parameter. This one, the
// project one and the context one also take two values each, so their locations have the same
// shape and the number of segments does not tell them apart; their patterns differ only in the
// name of the second parameter.
inline const RoutePath pdfPreviewByDate { QStringLiteral("pdf_preview"),
                                          { QStringLiteral("pdfListType"), QStringLiteral("selectedDate") } };
inline const RoutePath pdfPreviewByProject {
    QStringLiteral("pdf_preview"), { QStringLiteral("pdfListType"), QStringLiteral("projectUuid") }
};
inline const RoutePath pdfPreviewByContext {
    QStringLiteral("pdf_preview"), { QStringLiteral("pdfListType"), QStringLiteral("contextUuid") }
};
// The list type is the sole value here, which leaves the remaining arguments of PdfRouteArguments
// empty.
inline const RoutePath pdfPreview { QStringLiteral("pdf_preview"), { QStringLiteral("pdfListType") } };
// The one preview route with three values: the type of the tracker follows the date, in the order
// in which PdfRouteArguments lists them.
inline const RoutePath pdfPreviewTimeTracker {
    QStringLiteral("pdf_preview"),
    { QStringLiteral("pdfListType"), QStringLiteral("selectedDate"), QStringLiteral("timeTrackerType") }
};
inline const RoutePath timeTracker { QStringLiteral("time_tracker") };
inline const RoutePath appLanguage { QStringLiteral("app_language") };
inline const RoutePath archive { QStringLiteral("archive") };
inline const RoutePath ai { QStringLiteral("ai") };
// One parameter carries the whole JSON object as a single segment, so a slash in its text must be
// encoded or it would split the location; AiDialogRouteArguments builds and reads that text.
inline const RoutePath aiDialog { QStringLiteral("ai_dialog"), { QStringLiteral("aiDialogData") } };
inline const RoutePath aiDialogHistory { QStringLiteral("ai_dialog_history") };

// Projects branch.
inline const RoutePath projects { QStringLiteral("projects") };
// locationWith given only the folder's uuid "abc" returns "/folder/abc"; the caller then appends
// an id such as "/3" to fill the last parameter.
inline const RoutePath folder { QStringLiteral("folder"),
                                { QStringLiteral("folderUuid"), QStringLiteral("routeId") } };
inline const RoutePath project { QStringLiteral("project"),
                                 { QStringLiteral("projectUuid"), QStringLiteral("routeId") } };

// Contexts branch.
inline const RoutePath contexts { QStringLiteral("contexts") };
inline const RoutePath context { QStringLiteral("context"),
                                 { QStringLiteral("contextUuid"), QStringLiteral("routeId") } };
// There is no object to name here, so the route id is the only parameter: locationWith() gives
// "/no_context", and an opened page is "/no_context/3".
inline const RoutePath noContext { QStringLiteral("no_context"), { QStringLiteral("routeId") } };
inline const RoutePath priorityContext { QStringLiteral("priority_context"), { QStringLiteral("routeId") } };

// Files branch.
inline const RoutePath resourceDashboard { QStringLiteral("resource_dashboard") };
// The three file routes take the same parameters and differ by name alone, so the same folder uuid
// can appear under each of them.
inline const RoutePath resourceFiles { QStringLiteral("resource_files"),
                                       { QStringLiteral("fileFolderUuid"), QStringLiteral("routeId") } };
inline const RoutePath resourceImages { QStringLiteral("resource_images"),
                                        { QStringLiteral("fileFolderUuid"), QStringLiteral("routeId") } };
inline const RoutePath resourceAudioRecordings { QStringLiteral("resource_audio_recordings"),
                                                 { QStringLiteral("fileFolderUuid"),
                                                   QStringLiteral("routeId") } };
} // namespace RoutePaths
