/*
 * Maps AiDialogData to its database row by pairing members with columns. The whole list of
 * exchanges shares one text column, which the Conversation codec passes through AiDialogMapper.
 * The title can be replaced only after the row is read, because it comes from the decoded
 * exchanges.
 */
#pragma once

#include "core/data/mapper/ai_dialog_mapper.h"
#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/ai_dialog_data.h"

namespace field_codecs {

// A conversation's exchanges (see AiDialogMapper).
struct Conversation
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, QList<AiResponseData> &out)
    {
        // The assignment happens only after decoding has succeeded, so an exception leaves the
        // list in out as it was.
        out = AiDialogMapper::decodeResponses(row_values::text(row, key));
    }
    static QVariant toRow(const QList<AiResponseData> &value)
    {
        return AiDialogMapper::encodeResponses(value);
    }
};

} // namespace field_codecs

// "AiDialog". Reading ignores the stored title: a conversation's title is its first request.
template<> struct FieldTable<AiDialogData> : FieldTableBase
{
    // The single empty exchange gives the list the first element that afterRowRead takes without
    // checking.
    static AiDialogData blank() { return AiDialogData({ AiResponseData() }, QDateTime()); }

    // clang-format off
    static constexpr auto fields = std::tuple(
        rowField<Integer>(&AiDialogData::internalId, "internal_id"),
        rowField<Text>(&AiDialogData::uuid, "uuid"),
        rowField<Text>(&AiDialogData::title, "title"),
        rowField<field_codecs::Conversation>(&AiDialogData::responses, "dialog_data"),
        rowField<Instant>(&AiDialogData::creationDate, "creation_date"),
        rowField<Instant>(&AiDialogData::changedDate, "changed_date"),
        rowField<Flag>(&AiDialogData::isSynced, "is_synced"));
    // clang-format on

    static void afterRowRead(AiDialogData &dialog) { dialog.title = dialog.responses.first().requestString; }
};
