#pragma once

#include "features/edit/domain/audio_note_display_data.h"
#include "features/shared/edit/file_edit_list_item.h"

// The row of an audio note in the task editor's files tab: the microphone glyph, the note's title
// in bold on one line and its duration ("hh:mm:ss") below it, and the close button that runs the
// remove action (the row itself removes nothing).
class AudioNoteEditListItem : public FileEditListItem
{
    Q_OBJECT

public:
    static constexpr char16_t microphoneGlyph = 0xE870;

    AudioNoteEditListItem(const AudioNoteDisplayData &note, std::function<void()> onRemove,
                          QWidget *parent = nullptr);
};
