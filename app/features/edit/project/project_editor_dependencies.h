#pragma once

#include "features/edit/context/object_editor_dependencies.h"

#include <memory>

class DeviceSettings;
class ReminderRepository;
struct DateTimePickers;

// What the project editor works with, handed in by the shell: the transactions and usage events,
// the object picker (folders, contexts) and the settings (the save sounds, a date row's starting
// time), the date-time picker of the date rows, the device's date and time patterns, and the
// reminders it shows. A picker without its dialog leaves its row inert.
struct ProjectEditorDependencies
{
    ObjectEditorDependencies objects;
    Required<DateTimePickers> dateTimePickers;
    Required<const DeviceSettings> deviceSettings;
    // The stored reminders the editor lists.
    Required<ReminderRepository> reminders;
};
