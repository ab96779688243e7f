/*
 * Presents an audio note through the shared file row, passing 0 as the size and the duration as
 * separate text.
 */
#include "features/edit/task/audio_note_edit_list_item.h"

AudioNoteEditListItem::AudioNoteEditListItem(const AudioNoteDisplayData &note, std::function<void()> onRemove,
                                             QWidget *parent)
    : FileEditListItem(FileDisplayData { note.title, 0 }, std::move(onRemove), parent, QChar(microphoneGlyph),
                       note.durationString())
{ }
